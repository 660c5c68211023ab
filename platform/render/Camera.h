#pragma once
// An orthographic camera looking at the 2D stage: it shows orthographicSize world units above
// and below its position, so one world unit is screenHeight / (2 * orthographicSize) pixels.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5;
    // What the screen is cleared to before drawing.
    Color backgroundColor = Color::black();

    // The first active, enabled camera in creation order, or null.
    static Camera* main();

    float pixelsPerWorldUnit() const;
    // Screen pixels, origin bottom-left, y up.
    Vector2 WorldToScreenPoint(Vector3 world) const;
    // z is the camera's own depth.
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
};

}  // namespace engine

#pragma once
// Draws a sprite on the 2D stage, centred on its transform, sized region / pixelsPerUnit world
// units, seen through the main camera; lower sortingOrder draws first.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace engine {

class Camera;
class DrawList;
class Material;
class Sprite;

class SpriteRenderer : public Behaviour {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    std::shared_ptr<const Sprite> sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    std::shared_ptr<Material> material;

    // Appends the sprite's quad as `camera` sees it on a screen `screenHeight` pixels tall.
    void Populate(DrawList& list, const Camera& camera, float screenHeight) const;

    // Active, enabled renderers with a sprite, by sortingOrder then creation order.
    static std::vector<SpriteRenderer*> AllVisible();

private:
    long long creationOrder_;
};

}  // namespace engine

/*
 * Keeps a list of existing cameras, filled by the constructor and emptied by the destructor, from
 * which the main one is picked, and converts between world units and view pixels around a camera's
 * position at one shared scale.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> all;
    return all;
}

Vector2 ScreenSize() {
    Vector2Int s = Engine::current().viewSize();
    return {static_cast<float>(s.x), static_cast<float>(s.y)};
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() { std::erase(Registry(), this); }

Camera* Camera::main() {
    // A camera stays registered until its destructor runs, so one already marked for destruction
    // has to be passed over here.
    for (Camera* c : Registry()) {
        if (c->gameObject() && !c->IsDestroying() && !c->gameObject()->IsDestroying() &&
            c->isActiveAndEnabled())
            return c;
    }
    return nullptr;
}

float Camera::pixelsPerWorldUnit() const {
    return orthographicSize > 0 ? ScreenSize().y / (2 * orthographicSize) : 0;
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 eye = transform()->position();
    float ppu = pixelsPerWorldUnit();
    Vector2 screen = ScreenSize();
    return {(world.x - eye.x) * ppu + screen.x / 2, (world.y - eye.y) * ppu + screen.y / 2};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 point) const {
    Vector3 eye = transform()->position();
    float ppu = pixelsPerWorldUnit();
    // The scale is 0 when orthographicSize is not positive or the view has no height; returning
    // the position avoids dividing by it.
    if (ppu == 0) return eye;
    Vector2 screen = ScreenSize();
    return {(point.x - screen.x / 2) / ppu + eye.x, (point.y - screen.y / 2) / ppu + eye.y, eye.z};
}

}  // namespace engine

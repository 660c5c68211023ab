#pragma once
// One element under a screen point, as EventSystem::RaycastAll reports it (topmost first).
// Pointers are valid for the length of the call that filled the list.
#include "platform/math/Vector2.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    // The canvas it sorts with (its root, or the nearest nested canvas that sorts on its own).
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    Vector2 screenPosition;
};

}  // namespace engine

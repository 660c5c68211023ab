#pragma once
// What a pointer handler is told about the pointer: where it is, which button, what it pressed,
// what it hovers and whether it is dragging. Pointers are valid for the length of the call only.
#include "platform/math/Vector2.h"

namespace engine {

class GameObject;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    // Screen pixels, origin bottom-left, y up.
    Vector2 position;
    // Movement since the previous frame.
    Vector2 delta;
    // Where the current press began.
    Vector2 pressPosition;
    PointerButton button = PointerButton::Left;
    // The object that took the press (its down handler, or its click handler when it has none).
    GameObject* pointerPress = nullptr;
    // The object hovered now (the raycast's topmost hit).
    GameObject* pointerEnter = nullptr;
    // The object receiving drag events, once a drag has begun or may begin.
    GameObject* pointerDrag = nullptr;
    // The object the raycast hit this frame (the element itself, not the handler above it).
    GameObject* raycastHit = nullptr;
    // Wheel movement this frame; positive y is the wheel turned away from the user.
    Vector2 scrollDelta;
    bool dragging = false;
    // A down handler may clear it so drags start at once (sliders follow the pointer from the press).
    bool useDragThreshold = true;
    // False once a drag began: the release is then no click.
    bool eligibleForClick = false;
};

}  // namespace engine

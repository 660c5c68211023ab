/*
 * Turns input reported at arbitrary moments into a state that stays fixed for a whole frame. Host
 * calls write only the pending fields and pressedNow_, BeginFrame moves those into the fields the
 * queries read, and the static Input functions forward to the current engine's InputState.
 * BeginFrame must run once per frame: a second run would already drop the down and up flags.
 */
#include "platform/app/Input.h"

#include "platform/core/Engine.h"

namespace engine {

void InputState::PressMouse(int button) {
    if (!valid(button)) return;
    pendingDown_[button] = true;
    pressedNow_[button] = true;
}

void InputState::ReleaseMouse(int button) {
    if (!valid(button)) return;
    pendingUp_[button] = true;
    pressedNow_[button] = false;
}

void InputState::BeginFrame() {
    // A press and release between two frames still count as a down and an up this frame.
    for (int b = 0; b < kButtons; ++b) {
        down_[b] = pendingDown_[b];
        up_[b] = pendingUp_[b];
        // With a press and release between two frames pressedNow_ is already false, yet down_
        // keeps the button held for this one frame; the next frame reports it neither down nor
        // held.
        held_[b] = pressedNow_[b] || down_[b];
        pendingDown_[b] = pendingUp_[b] = false;
    }
    position_ = pendingPosition_;
    scroll_ = pendingScroll_;
    // Scroll adds up between frames and restarts from zero, while the pointer position simply
    // persists until the next move.
    pendingScroll_ = Vector2::zero();
    anyKeyDown_ = pendingAnyKey_;
    pendingAnyKey_ = false;
    // Copied before the phases are changed and finished touches erased, so an Ended touch is still
    // seen for one frame.
    touches_ = pendingTouches_;
    // Began and Ended are reported once; afterwards a finger rests until the host says otherwise.
    for (auto& t : pendingTouches_) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    std::erase_if(pendingTouches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
}

bool Input::GetMouseButtonDown(int b) { return Engine::current().input().buttonDown(b); }
bool Input::GetMouseButton(int b) { return Engine::current().input().buttonHeld(b); }
bool Input::GetMouseButtonUp(int b) { return Engine::current().input().buttonUp(b); }
Vector2 Input::mousePosition() { return Engine::current().input().mousePosition(); }
Vector2 Input::mouseScrollDelta() { return Engine::current().input().scrollDelta(); }
bool Input::anyKeyDown() { return Engine::current().input().anyKeyDown(); }
int Input::touchCount() { return static_cast<int>(Engine::current().input().touches().size()); }
Touch Input::GetTouch(int index) {
    const auto& t = Engine::current().input().touches();
    // An index outside the list gives a default Touch, whose phase is Began, so check touchCount
    // first.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

}  // namespace engine

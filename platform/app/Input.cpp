/*
 * Collects what the host reports between frames in pending fields, and BeginFrame turns them once
 * into the state that the queries return for the whole frame. It sets the view's origin and bars
 * first, because TakeButtons and TakeTouches both ask OnBar where a press or touch began. The
 * static Input functions read the state of the current engine, so one must be running.
 */
#include "platform/app/Input.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

void InputState::PressMouse(int button) {
    if (!valid(button)) return;
    pendingDown_[button] = true;
    pressedNow_[button] = true;
    pressedAt_[button] = pendingPosition_;
}

void InputState::ReleaseMouse(int button) {
    if (!valid(button)) return;
    pendingUp_[button] = true;
    pressedNow_[button] = false;
}

void InputState::BeginFrame(RectInt view, Vector2Int screen) {
    view_ = view;
    // The view counts y downwards and the pointer upwards, so the bottom edge is flipped: with a
    // screen 600 high and yMax at 550, the origin's y is 50.
    viewOrigin_ = {static_cast<float>(view.x), static_cast<float>(screen.y - view.yMax())};
    bars_ = view.width < screen.x || view.height < screen.y;
    TakeButtons();
    position_ = pendingPosition_ - viewOrigin_;
    scroll_ = pendingScroll_;
    pendingScroll_ = Vector2::zero();
    anyKeyDown_ = pendingAnyKey_;
    pendingAnyKey_ = false;
    TakeTouches();
}

bool InputState::OnBar(Vector2 p) const {
    if (!bars_) return false;
    const Vector2 v = p - viewOrigin_;
    return v.x < 0 || v.y < 0 || v.x >= static_cast<float>(view_.width) || v.y >= static_cast<float>(view_.height);
}

void InputState::TakeButtons() {
    // A press and release between two frames still count as a down and an up this frame.
    for (int b = 0; b < kButtons; ++b) {
        // Judged by where the press happened, not by where the pointer is now. The answer is kept
        // for later frames, so dragging from a bar into the view does not turn into a held button.
        if (pendingDown_[b]) pressOnBar_[b] = OnBar(pressedAt_[b]);
        down_[b] = pendingDown_[b] && !pressOnBar_[b];
        up_[b] = pendingUp_[b] && !pressOnBar_[b];
        held_[b] = (pressedNow_[b] && !pressOnBar_[b]) || down_[b];
        // Cleared only after up_ and held_ have used it. If the button is already down again, the
        // flag belongs to the new press and stays.
        if (pendingUp_[b] && !pressedNow_[b]) pressOnBar_[b] = false;
        pendingDown_[b] = pendingUp_[b] = false;
    }
}

bool InputState::FingerOnBar(const Touch& t) {
    const auto has = [](const std::vector<int>& fingers, int id) {
        return std::find(fingers.begin(), fingers.end(), id) != fingers.end();
    };
    const int id = t.fingerId;
    if (t.phase == TouchPhase::Began) {
        // A new touch may reuse an id, so where an earlier finger with that id began is forgotten.
        std::erase(fingersOnBar_, id);
        std::erase(fingersInView_, id);
    }
    bool onBar = has(fingersOnBar_, id);
    if (!onBar && !has(fingersInView_, id)) {
        // First seen: where it is now (a tap between two frames is first seen ended).
        onBar = OnBar(t.position);
        (onBar ? fingersOnBar_ : fingersInView_).push_back(id);
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        std::erase(fingersOnBar_, id);
        std::erase(fingersInView_, id);
    }
    return onBar;
}

void InputState::TakeTouches() {
    touches_.clear();
    for (const Touch& t : pendingTouches_) {
        if (FingerOnBar(t)) continue;
        Touch seen = t;
        seen.position = t.position - viewOrigin_;
        touches_.push_back(seen);
    }
    // Began and Ended are reported once; afterwards a finger rests until the host says otherwise.
    for (auto& t : pendingTouches_) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    // Removed only after the copy into touches_, so the game still sees an ended touch for one
    // frame.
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
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

}  // namespace engine

#pragma once
// Pointer and key input of the current frame. The host (or a test) reports presses, releases,
// moves and touches as they happen; the engine turns them into this frame's state once per frame.
// Positions are screen pixels with the origin at the bottom left, y up.
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// What the host reports between frames, and what the engine derives from it.
class InputState {
public:
    static constexpr int kButtons = 3;  // left, right, middle

    // Host side.
    void PressMouse(int button);
    void ReleaseMouse(int button);
    void MoveMouse(Vector2 position) { pendingPosition_ = position; }
    void Scroll(Vector2 delta) { pendingScroll_ += delta; }
    void PressKey() { pendingAnyKey_ = true; }
    // Touches as they stand now (phases as reported); the engine keeps them for the frame.
    void SetTouches(std::vector<Touch> touches) { pendingTouches_ = std::move(touches); }

    // Engine side: once per frame.
    void BeginFrame();

    // Queries.
    bool buttonDown(int b) const { return valid(b) && down_[b]; }
    bool buttonHeld(int b) const { return valid(b) && held_[b]; }
    bool buttonUp(int b) const { return valid(b) && up_[b]; }
    Vector2 mousePosition() const { return position_; }
    Vector2 scrollDelta() const { return scroll_; }
    bool anyKeyDown() const { return anyKeyDown_; }
    const std::vector<Touch>& touches() const { return touches_; }

private:
    static bool valid(int b) { return b >= 0 && b < kButtons; }
    bool pendingDown_[kButtons] = {};
    bool pendingUp_[kButtons] = {};
    bool pressedNow_[kButtons] = {};
    Vector2 pendingPosition_;
    Vector2 pendingScroll_;
    bool pendingAnyKey_ = false;
    std::vector<Touch> pendingTouches_;

    bool down_[kButtons] = {};
    bool held_[kButtons] = {};
    bool up_[kButtons] = {};
    Vector2 position_;
    Vector2 scroll_;
    bool anyKeyDown_ = false;
    std::vector<Touch> touches_;
};

class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool anyKeyDown();
    static int touchCount();
    static Touch GetTouch(int index);
};

}  // namespace engine

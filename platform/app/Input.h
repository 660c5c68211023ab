#pragma once
// Pointer and key input of the current frame. The host (or a test) reports presses, releases,
// moves and touches as they happen; the engine turns them into this frame's state once per frame.
// The host reports positions in screen pixels with the origin at the bottom left, y up; the
// engine hands them on measured in the game's view (see Engine::view), and drops presses and
// touches that begin in the bars beside it.
#include <vector>

#include "platform/math/RectInt.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector2Int.h"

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

    // Engine side: once per frame, with the view (pixels, y down) within the screen.
    void BeginFrame(RectInt view, Vector2Int screen);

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
    // A press or touch that begins outside the view, on a bar, is not the game's.
    bool OnBar(Vector2 screenPoint) const;
    // Whether the finger went down on a bar; keeps the lists of fingers by where they began.
    bool FingerOnBar(const Touch& t);
    void TakeButtons();
    void TakeTouches();

    RectInt view_;
    Vector2 viewOrigin_;  // the view's bottom-left corner, y up
    bool bars_ = false;   // the view is smaller than the screen
    bool pendingDown_[kButtons] = {};
    Vector2 pressedAt_[kButtons];
    bool pressOnBar_[kButtons] = {};  // until its release
    bool pendingUp_[kButtons] = {};
    bool pressedNow_[kButtons] = {};
    Vector2 pendingPosition_;
    Vector2 pendingScroll_;
    bool pendingAnyKey_ = false;
    std::vector<Touch> pendingTouches_;
    std::vector<int> fingersOnBar_;   // until they lift
    std::vector<int> fingersInView_;  // likewise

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

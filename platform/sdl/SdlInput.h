#pragma once
// Turns SDL's pointer, key and finger events into the engine's input state, with positions in
// drawable pixels, origin bottom-left, y up (window points are scaled on high-DPI displays).
#include <SDL.h>

#include <vector>

#include "platform/app/Input.h"

namespace engine {

class SdlInput {
public:
    // Around each batch of events (once per frame): finger phases merge within a batch (a finger
    // that goes down and moves is still Began) and reach the input state at its end.
    void BeginEvents();
    void EndEvents(InputState& input);
    // True when the event was an input event (and was reported).
    bool Handle(const SDL_Event& event, SDL_Window* window, InputState& input);

private:
    // Window points (y down) to drawable pixels (y up).
    static Vector2 ToPixels(SDL_Window* window, float x, float y);
    // Normalised finger coordinates (0..1 of the window, y down) to drawable pixels (y up).
    static Vector2 FingerToPixels(SDL_Window* window, float x, float y);
    void Finger(const SDL_TouchFingerEvent& e, SDL_Window* window);

    std::vector<Touch> touches_;  // the fingers down, as last reported
    bool touchesChanged_ = false;
};

}  // namespace engine

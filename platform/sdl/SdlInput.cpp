/*
 * Translates SDL pointer, wheel, key and finger events into calls on an InputState. Mouse, wheel
 * and key events pass straight through Handle, while fingers gather in touches_ until EndEvents
 * hands them over as one list. A batch therefore runs BeginEvents, then Handle for its events,
 * then EndEvents. Positions are rescaled from window points to renderer pixels and flipped to y
 * up.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

namespace engine {

namespace {

// SDL's left, middle, right to the engine's 0 left, 1 right, 2 middle; -1 for other buttons.
int EngineButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The scale is renderer output over window size: 2560 pixels across 1280 points gives sx = 2.
// drawH is also returned, because flipping y needs the height in pixels.
void DrawableScale(SDL_Window* window, float& sx, float& sy, int& drawH, int& winW, int& winH) {
    int drawW = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    // Without a readable output size, points count as pixels and both scales come out as 1.
    if (!renderer || SDL_GetRendererOutputSize(renderer, &drawW, &drawH) != 0) {
        drawW = winW;
        drawH = winH;
    }
    sx = winW > 0 ? static_cast<float>(drawW) / static_cast<float>(winW) : 1.0f;
    sy = winH > 0 ? static_cast<float>(drawH) / static_cast<float>(winH) : 1.0f;
}

}  // namespace

Vector2 SdlInput::ToPixels(SDL_Window* window, float x, float y) {
    float sx, sy;
    int drawH, winW, winH;
    DrawableScale(window, sx, sy, drawH, winW, winH);
    // With drawH 1440 and sy 2, y = 100 from the top becomes 1440 - 200 = 1240 from the bottom.
    return {x * sx, static_cast<float>(drawH) - y * sy};
}

Vector2 SdlInput::FingerToPixels(SDL_Window* window, float x, float y) {
    float sx, sy;
    int drawH, winW, winH;
    DrawableScale(window, sx, sy, drawH, winW, winH);
    return ToPixels(window, x * static_cast<float>(winW), y * static_cast<float>(winH));
}

bool SdlInput::Handle(const SDL_Event& event, SDL_Window* window, InputState& input) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            input.MoveMouse(
                ToPixels(window, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The position is updated first, so the press or release happens where this event
            // says, even if no motion event preceded it.
            input.MoveMouse(
                ToPixels(window, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            int button = EngineButton(event.button.button);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.PressMouse(button);
            } else {
                input.ReleaseMouse(button);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // SDL negates the amounts when the direction is flipped; -1 turns them back.
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.Scroll(Vector2(event.wheel.preciseX, event.wheel.preciseY) * flip);
            return true;
        }
        case SDL_KEYDOWN:
            if (!event.key.repeat) input.PressKey();
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(event.tfinger, window);
            return true;
        default:
            return false;
    }
}

void SdlInput::BeginEvents() {
    // Lifted fingers stay listed through the batch that ended them, so that EndEvents can still
    // report them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    touchesChanged_ = false;
}

void SdlInput::EndEvents(InputState& input) {
    if (touchesChanged_) input.SetTouches(touches_);
}

void SdlInput::Finger(const SDL_TouchFingerEvent& e, SDL_Window* window) {
    int id = static_cast<int>(e.fingerId);
    Vector2 position = FingerToPixels(window, e.x, e.y);
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (e.type == SDL_FINGERDOWN) {
        // An id still listed, such as a finger lifted and put down again within one batch,
        // restarts its entry instead of adding a second.
        if (it == touches_.end()) it = touches_.insert(touches_.end(), Touch{});
        *it = Touch{id, position, Vector2::zero(), TouchPhase::Began};
    } else if (it != touches_.end()) {
        // Movement adds up over the batch: from 10 to 14 to 20 gives 4 + 6 = 10.
        it->deltaPosition += position - it->position;
        it->position = position;
        if (e.type == SDL_FINGERUP) {
            it->phase = TouchPhase::Ended;
        } else if (it->phase == TouchPhase::Stationary) {
            it->phase = TouchPhase::Moved;
        }
    } else {
        return;  // a finger we never saw go down
    }
    touchesChanged_ = true;
}

}  // namespace engine

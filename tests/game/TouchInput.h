#pragma once
// Taps and long presses as a phone reports them to the headless host: a finger goes down and
// comes up with no hover before it, and a long press is a finger held still for a while. Points
// are in the game's view, as the host's screen shows it.
#include "platform/app/Input.h"
#include "platform/headless/HeadlessGame.h"

namespace touch {

inline void Down(engine::HeadlessGame& game, engine::Vector2 at) {
    game.engine().input().SetTouches({engine::Touch{0, game.OnScreen(at), {}, engine::TouchPhase::Began}});
    game.Step();
}

inline void Up(engine::HeadlessGame& game, engine::Vector2 at) {
    game.engine().input().SetTouches({engine::Touch{0, game.OnScreen(at), {}, engine::TouchPhase::Ended}});
    game.Step();
}

// A finger down and up on `at`, one frame apart.
inline void Tap(engine::HeadlessGame& game, engine::Vector2 at) {
    Down(game, at);
    Up(game, at);
}

// A finger held still on `at` for `seconds`; `during` runs while it is still down.
template <class During>
void Hold(engine::HeadlessGame& game, engine::Vector2 at, float seconds, During during) {
    Down(game, at);
    game.StepSeconds(seconds);
    during();
    Up(game, at);
}

}  // namespace touch

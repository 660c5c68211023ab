/*
 * Keeps the frame clock and gives static access to the current engine's copy of it. Advance must
 * run before the frame's readers.
 */
#include "platform/app/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

void TimeState::Advance(float realDelta) {
    ++frameCount;
    // A 0.5 s stall counts as 1/3 s; at timeScale 0.5 game time then moves about 0.167 s.
    unscaledDeltaTime = std::clamp(realDelta, 0.0f, maximumDeltaTime);
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
}

float Time::deltaTime() { return Engine::current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::current().time().unscaledDeltaTime; }
float Time::time() { return Engine::current().time().time; }
float Time::unscaledTime() { return Engine::current().time().unscaledTime; }
float Time::timeScale() { return Engine::current().time().timeScale; }
void Time::setTimeScale(float scale) { Engine::current().time().timeScale = std::max(0.0f, scale); }
int Time::frameCount() { return Engine::current().time().frameCount; }

}  // namespace engine

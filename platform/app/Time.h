#pragma once
// Frame time of the running engine: game time (scaled) and real time (unscaled).

namespace engine {

// The clock the engine advances once per frame.
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float time = 0;
    float unscaledTime = 0;
    float timeScale = 1;
    // Longer frames (a stall, a window drag) count as this long.
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;

    void Advance(float realDelta);
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static int frameCount();
};

}  // namespace engine

#pragma once
// The hit-freeze: game time stops (time scale 0) for a moment of real time. The scale comes
// back to 1 however the freeze ends: at its end, when its routine is stopped, or when its
// object is destroyed by a scene change (the routine's frame, and the guard in it, go with it).
#include "platform/routine/Routine.h"

class HitFreeze {
public:
    // Sets the time scale to 0 for `seconds` of real time, then back to 1.
    static engine::Routine Hitlag(float seconds);
    // Freezes still holding the time scale (0 when none is).
    static int active();

private:
    // The routine is a member of one lasting instance: clang 14 with the fuzzer and
    // undefined-behaviour instrumentation cannot emit debug info for a coroutine without an
    // object parameter.
    engine::Routine Freeze(float seconds);
    // Restores the time scale when the last live freeze goes.
    class Guard {
    public:
        Guard();
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    };
};

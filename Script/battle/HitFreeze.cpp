/*
 * Stops game time through a counted guard held in the routine's frame, so when freezes overlap the
 * first to end leaves time stopped and the last one restores it.
 */
#include "Script/battle/HitFreeze.h"

#include "platform/app/Time.h"
#include "platform/routine/Waits.h"

namespace {
int liveFreezes = 0;
}  // namespace

HitFreeze::Guard::Guard() {
    ++liveFreezes;
    engine::Time::setTimeScale(0);
}

HitFreeze::Guard::~Guard() {
    if (--liveFreezes == 0) engine::Time::setTimeScale(1);
}

int HitFreeze::active() { return liveFreezes; }

engine::Routine HitFreeze::Hitlag(float seconds) {
    static HitFreeze runner;
    return runner.Freeze(seconds);
}

engine::Routine HitFreeze::Freeze(float seconds) {
    Guard guard;
    // The wait must run on real time, since game time stands still meanwhile.
    co_await engine::WaitRealtime(seconds);
}

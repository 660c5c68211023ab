#include "Script/battle/HitFreeze.h"

#include "platform/app/Time.h"

namespace {
int liveFreezes = 0;
}  // namespace

HitFreeze::HitFreeze() {
    ++liveFreezes;
    engine::Time::setTimeScale(0);
}

HitFreeze::~HitFreeze() {
    if (--liveFreezes == 0) engine::Time::setTimeScale(1);
}

int HitFreeze::active() { return liveFreezes; }

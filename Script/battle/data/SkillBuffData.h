#pragma once
// A buff an enemy skill applies, as authored: an index into one of the two buff enumerations
// and whether it goes to the player (applyToTarget) or stays with the enemy.
#include "Script/battle/data/BattleEnums.h"
#include "platform/io/Json.h"

struct SkillBuffData {
    BuffType buffType = BuffType::Positive;
    int buffId = 0;
    int duration = 1;
    bool applyToTarget = true;
};
JSON_RECORD(SkillBuffData, buffType, buffId, duration, applyToTarget)

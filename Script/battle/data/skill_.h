#pragma once
// One enemy skill in battle, built from EnemySkillData; currentCD counts down to readiness.
#include <string>
#include <vector>

#include "Script/battle/data/BattleEnums.h"
#include "Script/battle/data/skillbuff.h"

struct skill_ {
    int priority = 0;
    std::string skillname;
    int basicdamage = 0;
    int cdtime = 0;
    std::vector<skillbuff> theskillbuff_;
    UseCondition useCondition = UseCondition::Always;
    // Ready at 0 or below; run-time only.
    int currentCD = 0;
};

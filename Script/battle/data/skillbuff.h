#pragma once
// One buff a skill applies: which buff (and to which side), for how many rounds.
#include "Script/battle/data/BattleEnums.h"
#include "platform/io/Json.h"

struct skillbuff {
    allskillbuff skillbuff_ = allskillbuff::none;
    int skillbuff_time_ = 0;
};
JSON_RECORD(skillbuff, skillbuff_, skillbuff_time_)

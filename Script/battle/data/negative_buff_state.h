#pragma once
// One debuff on a fighter: its kind, rounds left and stacks (always 1 in play).
#include "Script/battle/data/BattleEnums.h"

struct negative_buff_state {
    negativebuff buffstate = negativebuff::b_050破綻;
    int buffround = 0;
    int stacks = 1;
};

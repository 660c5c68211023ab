#pragma once
// One positive buff on a fighter: its kind, rounds left and stacks (always 1 in play).
#include "Script/battle/data/BattleEnums.h"

struct positive_buff_state {
    positivebuff buffstate = positivebuff::b_001連擊;
    int buffround = 0;
    int stacks = 1;
};

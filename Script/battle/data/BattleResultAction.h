#pragma once
// What the end of a battle does: load a story position and scene, stop (game over), or go back.
#include <string>

#include "Script/battle/data/BattleEnums.h"
#include "platform/io/Json.h"

struct BattleResultAction {
    BattleResultType resultType = BattleResultType::LoadScene;
    int targetChapterIndex = 0;
    int targetGroupId = 0;
    // Build index of the scene LoadScene loads, in decimal digits; empty stays in the battle.
    std::string targetScene;
    // Whether the result waits resultDelay seconds more before acting.
    bool showResultScreen = true;
    float resultDelay = 2;
};
JSON_RECORD(BattleResultAction, resultType, targetChapterIndex, targetGroupId, targetScene, showResultScreen,
            resultDelay)

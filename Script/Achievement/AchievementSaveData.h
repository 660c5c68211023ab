#pragma once
// The achievement file's record: the unlocked ids, in the order they were unlocked.
#include <string>
#include <vector>

#include "platform/io/Json.h"

struct AchievementSaveData {
    std::vector<std::string> unlockedIds;
};
JSON_RECORD(AchievementSaveData, unlockedIds)

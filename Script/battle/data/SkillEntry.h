#pragma once
// One skill of a skill book as authored.
#include <string>
#include <vector>

#include "Script/battle/data/BattleEnums.h"
#include "Script/battle/data/skillbuff.h"
#include "platform/io/Json.h"

struct SkillEntry {
    std::string skillId;  // unique over all books
    std::string skillName_tc;
    std::string skillName_cn;
    int diceCost = 0;  // dice, for skills without a face cost
    int mpCost = 0;
    float powerPercent = 0;  // 1.2 is 120 %
    std::string description_tc;
    std::string description_cn;
    std::vector<skillbuff> buffsToSelf;
    std::vector<skillbuff> buffsToEnemy;
    // One die of each listed face; ANY is a die of any face.
    std::vector<DieFace> diceCostFaces;
    StatType skillStatType = StatType::None;
    float statBonusRate = 0;  // 0.01 is +1 % per attribute point
    StatType skillStatType2 = StatType::None;
    float statBonusRate2 = 0;
    SkillType skillType = SkillType::Attack;
    SpecialEffect specialEffect = SpecialEffect::None;
    float effectParam = 0;
    CastCondition castCondition = CastCondition::None;
};
JSON_RECORD(SkillEntry, skillId, skillName_tc, skillName_cn, diceCost, mpCost, powerPercent, description_tc,
            description_cn, buffsToSelf, buffsToEnemy, diceCostFaces, skillStatType, statBonusRate,
            skillStatType2, statBonusRate2, skillType, specialEffect, effectParam, castCondition)

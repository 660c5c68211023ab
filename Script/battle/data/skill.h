#pragma once
// One player skill in battle, copied from a skill book (or the legacy table) at set-up; the
// battle changes its copy, never the asset.
#include <string>
#include <vector>

#include "Script/battle/data/BattleEnums.h"
#include "Script/battle/data/skillbuff.h"

struct skill {
    std::string skillid;
    std::string skillname_tc, skillname_cn;
    std::string skillbookid;
    std::string skillbook_tc, skillbook_cn;
    skillState skill_state = skillState::none;
    std::string skilldescription_tc, skilldescription_cn;
    // Number of dice, for skills without a face cost.
    int skill_dicecost = 0;
    int skill_mpcost = 0;
    // Damage factor: 1.2 is 120 % (legacy skills: the table value times 100).
    float skill_power = 0;
    std::vector<skillbuff> buffs_to_self;
    std::vector<skillbuff> buffs_to_enemy;
    // Face cost; empty sends the skill down the count-based path.
    std::vector<DieFace> diceCostFaces;
    StatType skillStatType = StatType::None;
    float statBonusRate = 0;
    StatType skillStatType2 = StatType::None;
    float statBonusRate2 = 0;
    SkillType skillType = SkillType::Attack;
    SpecialEffect specialEffect = SpecialEffect::None;
    float effectParam = 0;
    CastCondition castCondition = CastCondition::None;
};

#pragma once
// One skill of an enemy as authored.
#include <string>
#include <vector>

#include "Script/battle/data/BattleEnums.h"
#include "Script/battle/data/LocalizedText.h"
#include "Script/battle/data/SkillBuffData.h"
#include "platform/io/Json.h"

struct EnemySkillData {
    std::string skillName;
    std::string skillName_cn;
    // Higher is chosen first.
    int priority = 1;
    int baseDamage = 10;
    // Turns before the skill is ready again.
    int cooldown = 0;
    std::string description;
    std::string description_cn;
    std::vector<SkillBuffData> buffs;
    UseCondition useCondition = UseCondition::Always;

    const std::string& GetSkillName() const { return LocalizedText::Pick(skillName, skillName_cn); }
    const std::string& GetDescription() const { return LocalizedText::Pick(description, description_cn); }
};
JSON_RECORD(EnemySkillData, skillName, skillName_cn, priority, baseDamage, cooldown, description,
            description_cn, buffs, useCondition)

#pragma once
// A passive talent: when it fires (trigger), what it does (effect) with its two parameters.
#include <string>

#include "Script/battle/data/BattleEnums.h"
#include "platform/io/DataAsset.h"
#include "platform/render/Sprite.h"

struct PassiveTalent {
    std::string talentId;  // "t_001"
    std::string talentName_tc;
    std::string talentName_cn;
    std::string description_tc;
    std::string description_cn;
    engine::AssetRef<engine::Sprite> icon;
    TalentTrigger trigger = TalentTrigger::BattleStart;
    TalentEffect effect = TalentEffect::DamageReduction;
    float param1 = 0;
    float param2 = 0;
    // Fires at most once per battle.
    bool oneTimeOnly = false;
    // Run-time mark of a fired one-time talent; not stored.
    bool hasTriggered = false;
};
JSON_RECORD(PassiveTalent, talentId, talentName_tc, talentName_cn, description_tc, description_cn, icon,
            trigger, effect, param1, param2, oneTimeOnly)

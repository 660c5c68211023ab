#pragma once
// One skill book: its names, tier, weapon, passive die and skills in button order.
#include <string>
#include <vector>

#include "Script/battle/data/BattleEnums.h"
#include "Script/battle/data/SkillEntry.h"
#include "Script/battle/data/skill.h"
#include "platform/io/Json.h"

struct SkillBookData {
    std::string bookId;  // "i0101"; ownership is the player-record field of the same name
    std::string bookName_tc;
    std::string bookName_cn;
    int tier = 1;  // 1 entry, 2 middle, 3 high
    std::string schoolStyle;
    skillState weaponType = skillState::none;
    // Added to every dice pool while the book is equipped.
    DieFace passiveDie = DieFace::JIN;
    std::string passive_description_tc;
    std::string passive_description_cn;
    std::vector<SkillEntry> skills;

    // A new battle skill per entry, in order; nothing in it is shared with the asset.
    std::vector<skill> ToLegacySkillList() const;
};
JSON_RECORD(SkillBookData, bookId, bookName_tc, bookName_cn, tier, schoolStyle, weaponType, passiveDie,
            passive_description_tc, passive_description_cn, skills)

/*
 * Flattens an authored book into stand-alone battle skills, one per entry and in book order, so
 * position i in the result matches position i in skills. Each copy also carries the book's id and
 * names, which an entry does not hold itself.
 */
#include "Script/battle/data/SkillBookData.h"

std::vector<skill> SkillBookData::ToLegacySkillList() const {
    std::vector<skill> list;
    list.reserve(skills.size());
    for (const SkillEntry& e : skills) {
        skill s;
        s.skillid = e.skillId;
        s.skillname_tc = e.skillName_tc;
        s.skillname_cn = e.skillName_cn;
        s.skilldescription_tc = e.description_tc;
        s.skilldescription_cn = e.description_cn;
        s.skillbookid = bookId;
        s.skillbook_tc = bookName_tc;
        s.skillbook_cn = bookName_cn;
        // The weapon belongs to the book, so its skills all get the same skill_state.
        s.skill_state = weaponType;
        s.skill_dicecost = e.diceCost;
        s.skill_mpcost = e.mpCost;
        s.skill_power = e.powerPercent;
        s.buffs_to_self = e.buffsToSelf;
        s.buffs_to_enemy = e.buffsToEnemy;
        s.diceCostFaces = e.diceCostFaces;
        s.skillStatType = e.skillStatType;
        s.statBonusRate = e.statBonusRate;
        s.skillStatType2 = e.skillStatType2;
        s.statBonusRate2 = e.statBonusRate2;
        s.skillType = e.skillType;
        s.specialEffect = e.specialEffect;
        s.effectParam = e.effectParam;
        s.castCondition = e.castCondition;
        list.push_back(std::move(s));
    }
    return list;
}

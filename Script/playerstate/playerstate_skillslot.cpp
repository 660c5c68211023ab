/*
 * Formats one skill and its book into the texts of a row. SetSkill is the entry point: it sets the
 * icon and writes the labels, using the static functions for cost, power and bonuses. Those
 * functions touch no row state and can be called without a row.
 */
#include "Script/playerstate/playerstate_skillslot.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "Script/battle/data/LocalizedText.h"

using namespace engine;

namespace {
void Write(const Ref<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}
}  // namespace

std::string playerstate_skillslot::GetFaceName(DieFace face) {
    switch (face) {
        case DieFace::JIN:
            return "勁";
        case DieFace::QI:
            return "氣";
        case DieFace::DING:
            return "定";
        case DieFace::BIAN:
            return "變";
        case DieFace::ANY:
            return "全";
    }
    // Reached by a value outside the named faces, which then shows as its number.
    return std::to_string(static_cast<int>(face));
}

std::string playerstate_skillslot::CostText(const SkillEntry& entry) {
    std::string text;
    if (entry.mpCost > 0) text = fmt::format("消耗 {0} MP", entry.mpCost);
    if (entry.diceCostFaces.empty()) return text;
    // The gap is added only between two present parts: 20 MP with faces JIN and QI gives "消耗 20 MP
    // 勁|氣", without an MP cost just "勁|氣".
    if (!text.empty()) text += "  ";
    for (size_t i = 0; i < entry.diceCostFaces.size(); ++i) {
        if (i > 0) text += "|";
        text += GetFaceName(entry.diceCostFaces[i]);
    }
    return text;
}

std::string playerstate_skillslot::PowerText(const SkillEntry& entry) {
    return fmt::format("基本威力({0})", entry.powerPercent);
}

std::string playerstate_skillslot::BonusText(const SkillEntry& entry) {
    std::vector<std::string> parts;
    for (auto [type, rate] : {std::pair{entry.skillStatType, entry.statBonusRate},
                              std::pair{entry.skillStatType2, entry.statBonusRate2}}) {
        // Only an exact zero rate is dropped; rates of 0.5 and 0.25 print as 0.50 and 0.25, joined
        // by a plus sign.
        if (type == StatType::None || rate == 0) continue;
        parts.push_back(fmt::format("{0}加成({1:.2f})", engine::EnumName(type), rate));
    }
    if (parts.empty()) return "—";
    std::string text = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) text += " + " + parts[i];
    return text;
}

void playerstate_skillslot::SetSkill(const SkillBookData& book, const SkillEntry& entry,
                                     std::shared_ptr<const Sprite> weaponSprite) {
    // Rows are reused for different books, so each element is overwritten even when its new text
    // is empty; otherwise the previous skill's text would remain.
    if (skill_image) skill_image->sprite = std::move(weaponSprite);
    Write(skillname, LocalizedText::Strict(entry.skillName_tc, entry.skillName_cn));
    Write(skilldecrease, CostText(entry));
    Write(skilldiceeffect, LocalizedText::Strict(book.passive_description_tc, book.passive_description_cn));
    Write(skillbasicpower, PowerText(entry));
    Write(skillextrabuff, BonusText(entry));
    Write(skilldescription, LocalizedText::Strict(entry.description_tc, entry.description_cn));
}

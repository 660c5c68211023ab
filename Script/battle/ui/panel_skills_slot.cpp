/*
 * Handles clicks on the book switch panel's rows. A book row passes its ID to battlemag; a skill
 * row toggles its tooltip, whose text is built from slotSkillData and current stat values and
 * handed to battlemag together with the dice faces to highlight. The static currentlyShowing lets
 * one row close another, and the row it points to clears it on being disabled or destroyed, so it
 * does not outlive that row.
 */
#include "Script/battle/ui/panel_skills_slot.h"

#include <fmt/format.h>

#include "Script/SettingPanel.h"
#include "Script/battle/LegacySkillSource.h"
#include "Script/battle/battlemag.h"
#include "platform/app/EnumNames.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"
#include "platform/core/Find.h"

panel_skills_slot* panel_skills_slot::currentlyShowing = nullptr;

void panel_skills_slot::Start() {
    // Book rows look battlemag up at the click, so only skill rows fetch their references here.
    if (mystate != skillslotstate::childskill) return;
    bmm = engine::FindObjectOfType<battlemag>();
    skillLib = engine::FindObjectOfType<LegacySkillSource>();
    if (!bmm || !skillLib) engine::Log::Warning("找不到 skilllibrary_ 跟 battlemag");
}

void panel_skills_slot::OnDisable() {
    if (currentlyShowing == this) currentlyShowing = nullptr;
}

void panel_skills_slot::OnDestroy() {
    if (currentlyShowing == this) currentlyShowing = nullptr;
}

void panel_skills_slot::OnPointerClick(engine::PointerEventData& /*eventData*/) {
    if (mystate == skillslotstate::parentskill) {
        if (秘籍ID.empty()) return;
        if (auto* battle = engine::FindObjectOfType<battlemag>()) battle->SwitchSkillBook(秘籍ID);
        return;
    }
    if (currentlyShowing == this) {
        HideSkillTooltip();
        currentlyShowing = nullptr;
        return;
    }
    // The old row must close before the new one opens: both use the same battlemag, and clearing
    // afterwards would wipe the new row's highlight.
    if (currentlyShowing) currentlyShowing->HideSkillTooltip();
    ShowSkillTooltip();
    currentlyShowing = this;
}

void panel_skills_slot::ShowSkillTooltip() {
    // Looked up again in case Start has not run yet or found no battlemag.
    if (!bmm) bmm = engine::FindObjectOfType<battlemag>();
    if (!hasSkill || !bmm) return;
    const skill& s = slotSkillData;
    const bool tc = SettingPanel::CurrentLanguage() == "tc";
    const std::string& name = tc ? s.skillname_tc : s.skillname_cn;
    const std::string& desc = tc ? s.skilldescription_tc : s.skilldescription_cn;
    const float b = s.skill_power;
    // A bonus is a share of the base power: a stat of 20 at a rate of 0.01 gives 0.2. An unset
    // stat or a rate of 0 or below gives nothing.
    const float c = s.skillStatType != StatType::None && s.statBonusRate > 0
                        ? bmm->GetStatValue(s.skillStatType) * s.statBonusRate
                        : 0;
    const float d = s.skillStatType2 != StatType::None && s.statBonusRate2 > 0
                        ? bmm->GetStatValue(s.skillStatType2) * s.statBonusRate2
                        : 0;
    // Shows the total, then base and bonus: b = 50, c = 0.2 and d = 0.1 give 65.00, made of 50 and
    // 15.00. With no bonus only the base appears.
    std::string text = c + d > 0 ? fmt::format("威力 {0:.2f} ({1}+{2:.2f})", b * (1 + c + d),
                                               engine::Parse::FloatText(b), (c + d) * b)
                                 : "威力 " + engine::Parse::FloatText(b);
    const std::string stats = bmm->StatLines(s);
    if (!stats.empty()) text += "\n" + stats;
    text += "\n" + desc;
    const std::string cost = fmt::format("{0} 內力 + {1} ", s.skill_mpcost, getDice());
    bmm->ShowSkillInfo(name, text, cost);
    bmm->HighlightDiceForSkill(s.diceCostFaces);
}

void panel_skills_slot::HideSkillTooltip() {
    if (!bmm) bmm = engine::FindObjectOfType<battlemag>();
    if (bmm) bmm->ClearDiceHighlight();
}

std::string panel_skills_slot::getdicename(const std::string& name) {
    const bool tc = SettingPanel::CurrentLanguage() == "tc";
    if (name == "QI") return tc ? "氣" : "气";
    if (name == "DING") return "定";
    if (name == "BIAN") return tc ? "變" : "变";
    if (name == "ANY") return "全";
    // JIN lands here, and so does any name not matched above.
    return tc ? "勁" : "劲";
}

// Builds the dice part of the cost line, in angle brackets: the faces QI and DING read 氣|定 in
// Traditional Chinese, while an empty face list with a count of 2 reads 2d.
std::string panel_skills_slot::getDice() const {
    const std::vector<DieFace>& faces = slotSkillData.diceCostFaces;
    // The guard is needed because front() on an empty vector is undefined.
    if (!faces.empty())
        engine::Log::Info("dice長度 = {0}    {1}", faces.size(), engine::EnumName(faces.front()));
    // A count-based skill names how many dice of any face it takes.
    if (faces.empty()) return "<" + std::to_string(slotSkillData.skill_dicecost) + "d>";
    std::string names;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (i > 0) names += "|";
        names += getdicename(std::string(engine::EnumName(faces[i])));
    }
    return "<" + names + ">";
}

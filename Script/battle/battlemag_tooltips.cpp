// The command panel's tooltips: the skill tooltip with its power and attribute lines, the rest
// and switch tooltips, and the attribute names and weapon icons they use.
#include <fmt/format.h>

#include <algorithm>

#include "Script/SettingPanel.h"
#include "Script/battle/battlemag.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"
#include "platform/math/Mathf.h"

namespace {
const engine::Color kPreviewedSkill{0.54509807f, 1, 0, 1};

bool Traditional() { return SettingPanel::CurrentLanguage() == "tc"; }

// The animation is started only when the panel is being shown and the animator has that state, so
// a panel without it still appears, just without motion.
void ShowTips(battlemag& b, bool tipsactive) {
    if (!b.tipspanel) return;
    b.tipspanel->SetActive(tipsactive);
    if (tipsactive && b.tipspanel_animator && b.tipspanel_animator->HasState("buttontipsanimation_"))
        b.tipspanel_animator->Play("buttontipsanimation_");
}

void HideTips(battlemag& b) {
    if (b.tipspanel) b.tipspanel->SetActive(false);
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->setText(text);
}
}  // namespace

// Maps the enum values 1 to 5 to table entries 0 to 4, so both tables must follow the enum's
// order. Any value outside that range gives an empty string instead of reading past the table.
std::string battlemag::GetStatName(StatType statType) const {
    static const char* tc[] = {"體魄", "神識", "勁道", "氣脈", "悟性"};
    static const char* cn[] = {"体魄", "神识", "劲道", "气脉", "悟性"};
    const int i = static_cast<int>(statType);
    if (i < 1 || i > 5) return {};
    return SettingPanel::IsTraditional() ? tc[i - 1] : cn[i - 1];
}

std::shared_ptr<const engine::Sprite> battlemag::GetSkillStateSprite(skillState state) const {
    return ByWeapon(state, quan, jian, dao, gun);
}

// Fills the skill tooltip: name, power line, then attribute lines and description. Outside the
// player's turn it hides the panel instead, so a tooltip doesn't linger into another phase.
void battlemag::call指令(battlemag_button* /*bb*/, engine::Image* butimage, engine::Label* /*uguitext*/,
                         const std::string& skillid, bool active, bool tipsactive) {
    if (currentPhase != BattlePhase::PlayerTurn) {
        HideTips(*this);
        return;
    }
    ShowTips(*this, tipsactive);
    SetText(提示名稱, "");
    SetText(提示內容, "");
    if (const skill* s = FindSkill(skillid)) {
        if (butimage) butimage->color = kPreviewedSkill;
        const bool tc = Traditional();
        SetText(提示名稱, "<" + (tc ? s->skillname_tc : s->skillname_cn) + ">");
        const float b = s->skill_power;
        // An attribute counts only when it is named and its rate is above zero; otherwise its
        // share below is 0.
        const bool first = s->skillStatType != StatType::None && s->statBonusRate > 0;
        const bool second = s->skillStatType2 != StatType::None && s->statBonusRate2 > 0;
        // Each share is a fraction of the base power, and the two are added, not multiplied. With
        // power 10, an attribute of 8 and a rate of 0.05, c is 0.4, and the total is 10 * (1 +
        // 0.4) = 14.00.
        const float c = first ? GetStatValue(s->skillStatType) * s->statBonusRate : 0;
        const float d = second ? GetStatValue(s->skillStatType2) * s->statBonusRate2 : 0;
        std::string power;
        switch (s->skillType) {
            case SkillType::DiceControl:
                power = "【骰面操控】";
                break;
            case SkillType::BuffOnly:
                power = "【功能型】";
                break;
            case SkillType::Conditional: {
                // The colour shows whether the cast condition holds right now, green for met and
                // red for unmet. The power figure is the same either way.
                const char* colour = CheckCastCondition(s->castCondition) ? "#00FF00" : "#FF4444";
                const std::string cond = GetCastConditionName(s->castCondition);
                power = c + d <= 0 ? fmt::format("威力 {0}  <color={1}>條件：{2}</color>",
                                                 engine::Parse::FloatText(b), colour, cond)
                                   : fmt::format("威力 {0:.2f}  <color={1}>條件：{2}</color>",
                                                 b * (1 + c + d), colour, cond);
                break;
            }
            default:
                // Without a bonus only the base is printed. Otherwise the total is followed by its
                // split, so the example above gives 14.00 with 10 and 4.00 in brackets.
                power = c + d <= 0 ? "威力 " + engine::Parse::FloatText(b)
                                   : fmt::format("威力 {0:.2f} ({1}+{2:.2f})", b * (1 + c + d),
                                                 engine::Parse::FloatText(b), (c + d) * b);
                break;
        }
        SetText(提示威力, power);
        std::string body = StatLines(*s);
        // The line break is added only after attribute lines, so a skill without them starts
        // directly with its description.
        if (!body.empty()) body += "\n";
        body += tc ? s->skilldescription_tc : s->skilldescription_cn;
        SetText(提示內容, body);
    }
    if (!active) checkdice();
}

// Writes one entry per attribute that adds to the power, using the same tests as call指令 so that
// the lines match the total. An attribute of 8 at a rate of 0.05 reads +40.0%, with 5.0% per
// point.
std::string battlemag::StatLines(const skill& s) const {
    auto line = [this](StatType type, float rate) {
        const float value = GetStatValue(type);
        return fmt::format("【{0} {1}】+{2:.1f}% ({3:.1f}%/點)", GetStatName(type),
                           engine::Parse::FloatText(value), value * rate * 100, rate * 100);
    };
    std::string lines;
    if (s.skillStatType != StatType::None && s.statBonusRate > 0)
        lines = line(s.skillStatType, s.statBonusRate);
    if (s.skillStatType2 != StatType::None && s.statBonusRate2 > 0) {
        // The gap is needed only when the first attribute produced an entry; a skill that uses
        // just the second one starts without leading spaces.
        if (!lines.empty()) lines += "  ";
        lines += line(s.skillStatType2, s.statBonusRate2);
    }
    return lines;
}

// Tooltip for the switch and rest commands. The active flag governs only the button's colours,
// with isin choosing between highlighted and normal; the texts are set whether or not it is
// active.
void battlemag::call基礎指令(buttonstate bs, engine::Image* butimage, engine::Label* uguitext, bool active,
                             bool tipsactive, bool isin) {
    if (currentPhase != BattlePhase::PlayerTurn) {
        HideTips(*this);
        return;
    }
    engine::Log::Info("call基礎提示 1");
    ShowTips(*this, tipsactive);
    if (active) {
        if (butimage) butimage->color = isin ? basic_highlightbutton_color : basic_normalbutton_color;
        if (uguitext) uguitext->color = isin ? basic_highlightUGUI_color : basic_normalUGUI_color;
    }
    const bool cn = !SettingPanel::IsTraditional();
    if (bs == buttonstate::切換武功) {
        SetText(提示威力, "");
        SetText(提示名稱, cn ? "<切换武功>" : "<切換武功>");
        SetText(提示內容, cn ? "消耗1颗骰子更换当前武功，每回合仅能切换一次。"
                             : "消耗1顆骰子更換當前武功，每回合僅能切換一次。");
    } else if (bs == buttonstate::休息) {
        SetText(提示威力, "");
        // Without player data the preview counts 悟性 as 1.
        const float w = pdata ? pdata->悟性 : 1.0f;
        // Both amounts are worked out from the maximum values and are only shown here; neither HP
        // nor MP changes.
        const int hp = BattleStats::RestAmount(w, player->maxHP, REST_HP_RATE);
        const int mp = BattleStats::RestAmount(w, player->maxMp, REST_MP_RATE);
        SetText(提示名稱, "<休息>");
        const char* format =
            cn ? "作废所有骰子，依悟性({0})回复生命+{1} 内力+{2}，移除1层负面状态，立刻结束回合。"
               : "作廢所有骰子，依悟性({0})回復生命+{1} 內力+{2}，移除1層負面狀態，立刻結束回合。";
        // The template is picked at run time, so fmt can't check it during compilation. Both
        // language versions must keep {0} for 悟性, {1} for HP and {2} for MP, and a placeholder
        // without an argument would throw.
        SetText(提示內容, fmt::format(fmt::runtime(format), engine::Parse::FloatText(w), hp, mp));
    }
}

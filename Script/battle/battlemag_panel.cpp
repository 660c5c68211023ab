// The command panel's rules: the skill buttons' labels, the usability pass that colours every
// button and ends the turn when the pool is spent, and the dice label.
#include <algorithm>

#include "Script/SettingPanel.h"
#include "Script/battle/battlemag.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"

using engine::Color;

namespace {
const Color kUsableSkill = Color::white();
const Color kUnusableSkill{0.19215687f, 0.19215687f, 0.19215687f, 1};

// Shared by the cost labels and the pool label, so that a cost and the dice that pay it show the
// same symbols.
std::string FaceSymbols(const std::vector<DieFace>& faces) {
    std::string text;
    for (DieFace f : faces) text += battlemag::DieFaceToText(f);
    return text;
}
}  // namespace

// Button i shows skill i, and checkdice relies on the same pairing, so the skill buttons must
// stand first in all_button. Call this after replacing `skills`: the buttons keep their own copies
// of id, name and costs, which would otherwise belong to the earlier book.
void battlemag::checkbutton() {
    const bool tc = SettingPanel::CurrentLanguage() == "tc";
    for (size_t i = 0; i < all_button.size(); ++i) {
        battlemag_button* b = all_button[i].get();
        if (!b || !b->IsSkillSlot()) continue;
        // A book of fewer than four skills leaves the other buttons with nothing to do: hidden,
        // they cannot be confirmed for a free attack with costs left from an earlier book.
        b->gameObject()->SetActive(i < skills.size());
        if (i >= skills.size()) continue;
        const skill& s = skills[i];
        const std::string& name = tc ? s.skillname_tc : s.skillname_cn;
        if (b->skillnameTMP) b->skillnameTMP->setText(name);
        if (b->consumeTMP) {
            std::string cost =
                "<color=#84C1FF>" + std::to_string(s.skill_mpcost) + "</color>內力/<color=#E1E100>";
            // A skill with listed faces shows their symbols; one without shows a plain count, so a
            // dice cost of 2 reads "2d". IsSkillUsable makes the same distinction.
            cost += s.diceCostFaces.empty() ? std::to_string(s.skill_dicecost) + "d"
                                            : FaceSymbols(s.diceCostFaces);
            b->consumeTMP->setText(cost + "</color>");
        }
        b->skillName = name;
        b->skillID = s.skillid;
        b->diceamount = s.skill_dicecost;
        b->mpamount = s.skill_mpcost;
        if (b->powerTMP) b->powerTMP->setText("強度" + engine::Parse::FloatText(s.skill_power));
        if (b->skillicon_img) b->skillicon_img->sprite = GetSkillStateSprite(s.skill_state);
    }
}

// There are two ways to pay. Without listed faces the number of dice is enough; with them the pool
// must hold those very faces. A cast condition is looked at only for a face-cost skill of type
// Conditional. An index outside the book gives false.
bool battlemag::IsSkillUsable(int index) const {
    if (index < 0 || index >= static_cast<int>(skills.size())) return false;
    const skill& s = skills[static_cast<size_t>(index)];
    if (s.diceCostFaces.empty())
        return player->currentDice >= s.skill_dicecost && player->curMp >= s.skill_mpcost;
    if (!HasRequiredFaces(player->dicePool, s.diceCostFaces) || player->curMp < s.skill_mpcost) return false;
    return s.skillType != SkillType::Conditional || s.castCondition == CastCondition::None ||
           CheckCastCondition(s.castCondition);
}

// Besides colouring the buttons this can end the player's turn, so callers finish payment and
// buffs before calling it. It sets canuse, which the pointer handling reads.
void battlemag::checkdice() {
    for (size_t i = 0; i < all_button.size(); ++i) {
        battlemag_button* b = all_button[i].get();
        if (!b) continue;
        bool usable;
        const bool skillEntry = b->IsSkillSlot() && i < skills.size();
        if (skillEntry) {
            usable = IsSkillUsable(static_cast<int>(i));  // the button was filled from this skill
            if (b->myimage) b->myimage->color = usable ? kUsableSkill : kUnusableSkill;
        } else if (b->IsSkillSlot()) {
            usable = false;  // no skill behind the button
            if (b->myimage) b->myimage->color = kUnusableSkill;
        } else {
            // Basic commands have no skill behind them and are paid from the button's own amounts,
            // by number of dice whatever their faces.
            usable = player->currentDice >= b->diceamount && player->curMp >= b->mpamount;
            if (b->myimage) b->myimage->color = usable ? aphla_full_color : aphla_half_color;
        }
        b->canuse = usable;
        if (b->shadow) b->shadow->SetActive(!usable);
        // Runs after the general rule and overrides it: affordable or not, switching needs a
        // player record with at least two owned books and is allowed once a turn.
        if (b->mystate == buttonstate::切換武功 &&
            (!pdata || pdata->GetOwnedBookIds().size() < 2 || hasSwitchedThisTurn)) {
            b->canuse = false;
            if (b->myimage) b->myimage->color = aphla_half_color;
            if (b->shadow) b->shadow->SetActive(true);
        }
        if (b->mystate == buttonstate::休息) {
            // A rest already taken this turn disables the button even if dice are left.
            if (restbutton_clicked) {
                b->canuse = false;
                if (b->myimage) b->myimage->color = aphla_half_color;
            }
            if (b->tmpugui) b->tmpugui->color = basic_normalUGUI_color;
        }
    }
    // Rewrites the dice label from the current pool, so every call of this pass also brings the
    // label up to date after a payment or a reroll.
    ClearDiceHighlight();
    // An empty pool ends the turn only when nothing else is in progress. While an action resolves
    // or turns change over, the pool may be empty for a moment, and ending the turn then would
    // hand over too early.
    if (player->dicePool.empty() && !isResolvingPlayerAction && !isTurnTransitioning) {
        engine::Log::Info("骰子用完，進入下個回合。");
        player_endTurn();
    }
}

std::string battlemag::GetDicePoolDisplay() const { return FaceSymbols(player->dicePool); }

// Writes the plain label: the symbols of the pool and its size, so five dice end in " (5)".
void battlemag::ClearDiceHighlight() {
    if (剩餘DiceTMP)
        剩餘DiceTMP->setText(GetDicePoolDisplay() + " (" + std::to_string(player->dicePool.size()) + ")");
}

void battlemag::HighlightDiceForSkill(const std::vector<DieFace>& costFaces) {
    if (costFaces.empty()) {
        ClearDiceHighlight();
        return;
    }
    // Dice are marked by position, not by face: if a cost needs one of two equal dice, only the
    // one at the index taken lights up.
    const std::vector<int> taken = GetConsumeIndices(costFaces);
    std::string text;
    for (size_t i = 0; i < player->dicePool.size(); ++i) {
        const std::string symbol = DieFaceToText(player->dicePool[i]);
        const bool lit = std::find(taken.begin(), taken.end(), static_cast<int>(i)) != taken.end();
        text += lit ? "<color=#33FF66>" + symbol + "</color>" : symbol;
    }
    if (剩餘DiceTMP) 剩餘DiceTMP->setText(text + " (" + std::to_string(player->dicePool.size()) + ")");
}

void battlemag::RequestBookSwitchPanel() {
    if (presentation) presentation->OpenBookSwitchPanel();
}

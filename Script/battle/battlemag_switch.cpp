// The book switch: the panel of owned books and the previewed book's skills, and paying one die
// of the pool to equip the previewed book in the middle of a player turn.
#include "Script/SettingPanel.h"
#include "Script/battle/LegacySkillSource.h"
#include "Script/battle/battlemag.h"
#include "Script/battle/ui/DiceSelectSlot.h"
#include "Script/battle/ui/panel_skills_slot.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"

using engine::Log;

namespace {
// Gold marks the book recorded as equipped. update秘笈UI tests for it before the preview tint, so a
// book that is both equipped and previewed shows gold.
const engine::Color kEquippedLabel{1, 0.92156863f, 0.015686275f, 1};
const engine::Color kEquippedRow{1, 0.9f, 0.6f, 1};
// The book being previewed, when it is not the equipped one: a cool tint, apart from the gold.
const engine::Color kPreviewedLabel{0.55f, 0.95f, 1, 1};
const engine::Color kPreviewedRow{0.55f, 0.8f, 1, 1};

// Only the language code "tc" selects the Traditional texts; every other code falls through to the
// _cn fields.
bool Traditional() { return SettingPanel::CurrentLanguage() == "tc"; }

void ShowRow(panel_skills_slot* row, bool shown) { row->gameObject()->SetActive(shown); }

void SetRowLook(panel_skills_slot* row, engine::Color label, engine::Color image) {
    if (row->contentTMP) row->contentTMP->color = label;
    if (auto* bg = row->gameObject()->GetComponent<engine::Image>()) bg->color = image;
}
}  // namespace

// The gate for opening the panel and, again, for paying in confirmDiceSelect, because the turn can
// end while a panel is up. It ignores hasSwitchedThisTurn, which submitSwitchSkillPanel checks, so
// the books can still be browsed after a switch. The player must be set, since the pool is read
// without a null check.
bool battlemag::CanSwitchBookNow() const {
    return currentPhase == BattlePhase::PlayerTurn && !isTurnTransitioning && !isDiceRevealing &&
           !battleResultStarted && !player->dicePool.empty();
}

void battlemag::callSwitchskillPanel() {
    playerdata_* record = engine::FindObjectOfType<playerdata_>();
    if (!record || record->GetOwnedBookIds().empty()) {
        Log::Info("沒有可切換的秘笈");
        return;
    }
    // A switch is paid with a die of this turn: outside the turn, or with the pool spent, the
    // panel would open onto a payment that can never be made.
    if (!CanSwitchBookNow()) {
        // The empty pool is tested first, so with no dice left the message is about dice even when
        // it is also not the player's turn.
        Log::Info(player->dicePool.empty() ? "骰子不足，無法切換武功" : "現在不是玩家回合，無法切換武功");
        return;
    }
    update秘笈UI();
    update招式UI();
    checkbutton();
    if (switchskillpanel) switchskillpanel->SetActive(true);
}

// Fills the fixed set of book rows from the owned list by position, then refreshes the skill rows.
// With 3 owned books and 5 rows, rows 0 to 2 are filled and rows 3 and 4 are blanked and hidden;
// an owned book beyond the last row is not listed.
void battlemag::update秘笈UI() {
    playerdata_* record = engine::FindObjectOfType<playerdata_>();
    if (!record) {
        Log::Error("找不到 playerdata_！");
        return;
    }
    const std::vector<std::string> owned = record->GetOwnedBookIds();
    for (size_t i = 0; i < 秘笈button.size(); ++i) {
        panel_skills_slot* row = 秘笈button[i].get();
        if (!row) continue;
        if (i >= owned.size()) {
            row->秘籍ID.clear();
            if (row->contentTMP) row->contentTMP->setText("");
            ShowRow(row, false);
            continue;
        }
        row->秘籍ID = owned[i];
        const std::string name = GetBookName(owned[i]);
        // An owned ID that neither skill source can name still gets a row, with a placeholder as
        // its label.
        if (row->contentTMP) row->contentTMP->setText(name.empty() ? "無此秘笈" : name);
        ShowRow(row, true);
        if (owned[i] == record->player秘籍)
            SetRowLook(row, kEquippedLabel, kEquippedRow);
        else if (owned[i] == current裝備秘笈ID)
            SetRowLook(row, kPreviewedLabel, kPreviewedRow);
        else
            SetRowLook(row, engine::Color::white(), engine::Color::white());
    }
    // Paying a die for the book already equipped would only reset the enemy's cooldowns.
    if (switchSubmitButton) switchSubmitButton->setInteractable(current裝備秘笈ID != player裝備秘笈ID);
    update招式UI();
}

// Shows the skills of the previewed book, current裝備秘笈ID, which need not be the one the player
// fights with. When no source knows the book, it returns early and the rows keep what they showed
// before.
void battlemag::update招式UI() {
    const std::optional<std::vector<skill>> list = GetSkillListForBook(current裝備秘笈ID);
    if (!list) {
        Log::Warning("找不到秘笈 {0} 的技能表", current裝備秘笈ID);
        return;
    }
    const bool tc = Traditional();
    for (size_t i = 0; i < 招式button.size(); ++i) {
        panel_skills_slot* row = 招式button[i].get();
        if (!row) continue;
        if (i >= list->size()) {
            row->招式ID.clear();
            // slotSkillData is not cleared here, so hasSkill is what tells that the row's stored
            // skill no longer counts.
            row->hasSkill = false;
            if (row->contentTMP) row->contentTMP->setText("");
            ShowRow(row, false);
            continue;
        }
        const skill& s = (*list)[i];
        row->招式ID = s.skillid;
        if (row->contentTMP) row->contentTMP->setText(tc ? s.skillname_tc : s.skillname_cn);
        row->slotSkillData = s;
        row->hasSkill = true;
        ShowRow(row, true);
    }
    if (skillNameTMP) skillNameTMP->setText("");
    if (skillDescTMP) skillDescTMP->setText("");
    if (skillCostTMP) skillCostTMP->setText("");
    if (skillPassiveTMP) skillPassiveTMP->setText(GetBookPassive(current裝備秘笈ID));
    // The labels were just cleared, so no row's tooltip is open any more: the next tap on the
    // row that was open must show its skill, not close it.
    if (panel_skills_slot::currentlyShowing) panel_skills_slot::currentlyShowing->HideSkillTooltip();
    panel_skills_slot::currentlyShowing = nullptr;
}

// Changes the preview only. player裝備秘笈ID and the player record stay as they are until
// confirmDiceSelect, which is why cancelSwitchSkillPanel can undo it by copying the equipped ID
// back.
void battlemag::SwitchSkillBook(const std::string& newBookID) {
    current裝備秘笈ID = newBookID;
    update秘笈UI();
    update招式UI();
    checkbutton();
}

void battlemag::ShowSkillInfo(const std::string& name, const std::string& desc, const std::string& cost) {
    if (skillNameTMP) skillNameTMP->setText(name);
    if (skillDescTMP) skillDescTMP->setText(desc);
    if (skillCostTMP) skillCostTMP->setText(cost);
}

// Puts the previewed book's name back in place of a skill's, in title brackets, or leaves it blank
// when the name is unknown so that no empty brackets appear. The passive text belongs to the book
// and is left alone.
void battlemag::ClearSkillInfo() {
    const std::string name = GetBookName(current裝備秘笈ID);
    if (skillNameTMP) skillNameTMP->setText(name.empty() ? std::string() : "《" + name + "》");
    if (skillDescTMP) skillDescTMP->setText("");
    if (skillCostTMP) skillCostTMP->setText("");
    ClearDiceHighlight();
}

// Moves from choosing a book to choosing the die that pays for it. A refused request returns
// before anything is hidden, so the book panel stays open. Nothing is spent or equipped here; that
// happens in confirmDiceSelect.
void battlemag::submitSwitchSkillPanel() {
    if (hasSwitchedThisTurn) {
        Log::Info("本回合已切換過武功");
        return;
    }
    if (player->dicePool.empty()) {
        Log::Info("骰子不足，無法切換武功");
        return;
    }
    if (current裝備秘笈ID == player裝備秘笈ID) {
        Log::Info("已裝備此秘笈，無需切換");
        return;
    }
    if (switchskillpanel) switchskillpanel->SetActive(false);
    if (diceSelectSummitButton) diceSelectSummitButton->setInteractable(false);
    // A skill row's highlight belongs to the panel just closed.
    ClearDiceHighlight();
    OpenDiceSelectPanel();
}

void battlemag::OpenDiceSelectPanel() {
    // Dropped before the old slots are destroyed, so the selection can't refer to a slot of an
    // earlier opening.
    selectedDiceSlot = nullptr;
    if (diceSelectParent) {
        // Counting down keeps the remaining indices valid even if a destroyed child leaves its
        // parent at once.
        for (int i = diceSelectParent->childCount() - 1; i >= 0; --i)
            engine::Destroy(diceSelectParent->GetChild(i)->gameObject());
        for (size_t i = 0; i < player->dicePool.size() && diceSelectPrefab.valid(); ++i) {
            engine::GameObject* made = diceSelectPrefab.Instantiate(diceSelectParent.get());
            // Each slot is given its die's position in the pool, and confirmDiceSelect erases by
            // that position. The pool must therefore keep its order while the panel is open.
            if (auto* slot = made ? made->GetComponent<DiceSelectSlot>() : nullptr)
                slot->Init(static_cast<int>(i), player->dicePool[i], this);
        }
    }
    if (diceSelectSummitButton) diceSelectSummitButton->setInteractable(false);
    if (diceSelectPanel) diceSelectPanel->SetActive(true);
}

// Keeps at most one slot selected. Tapping the selected slot again leaves it selected rather than
// toggling it off, so the confirm button can stay enabled once a die has been picked.
void battlemag::OnDiceSelectSlotClicked(DiceSelectSlot* clickedSlot) {
    if (!clickedSlot) return;
    if (selectedDiceSlot && selectedDiceSlot.get() != clickedSlot) selectedDiceSlot->SetSelected(false);
    clickedSlot->SetSelected(true);
    selectedDiceSlot = clickedSlot;
    if (diceSelectSummitButton) diceSelectSummitButton->setInteractable(true);
}

// Goes one step back, to the book panel, with the previewed book kept and no die spent.
void battlemag::cancelDiceSelect() {
    if (selectedDiceSlot) selectedDiceSlot->SetSelected(false);
    selectedDiceSlot = nullptr;
    if (diceSelectPanel) diceSelectPanel->SetActive(false);
    if (switchskillpanel) switchskillpanel->SetActive(true);
}

// The only step here that pays and equips. It checks the turn again, removes the die, and then
// moves the equipped book over to the previewed one before the skills are loaded.
void battlemag::confirmDiceSelect() {
    if (!selectedDiceSlot) {
        Log::Info("請先選擇要消除的骰子");
        return;
    }
    if (!CanSwitchBookNow() || current裝備秘笈ID == player裝備秘笈ID) {
        // The turn ended under the panel, or the book is already equipped: nothing is paid and
        // the equipped book stays.
        CloseBookSwitchPanels();
        return;
    }
    const int index = selectedDiceSlot->poolIndex;
    std::vector<DieFace>& pool = player->dicePool;
    // With four dice and poolIndex 2, the third die goes, the last one moves to index 2, and
    // currentDice becomes 3 below.
    if (index >= 0 && index < static_cast<int>(pool.size())) pool.erase(pool.begin() + index);
    player->currentDice = static_cast<int>(pool.size());
    hasSwitchedThisTurn = true;
    selectedDiceSlot = nullptr;
    if (diceSelectPanel) diceSelectPanel->SetActive(false);
    // The record's 秘籍 decides which row is gold, while player裝備秘笈ID decides whether a switch is
    // needed, so the two have to change together.
    if (pdata) pdata->player秘籍 = current裝備秘笈ID;
    player裝備秘笈ID = current裝備秘笈ID;
    loadPlayerSkillsFromBook();
    checkbutton();
    checkdice();
    InitSkillCD();
    if (diceSelectSummitButton) diceSelectSummitButton->setInteractable(false);
}

// Also resets the preview to the equipped book, so the next opening starts from what the player
// really has.
void battlemag::cancelSwitchSkillPanel() {
    current裝備秘笈ID = player裝備秘笈ID;
    if (switchskillpanel) switchskillpanel->SetActive(false);
    ClearDiceHighlight();
}

// The order matters: cancelDiceSelect shows the book panel again, and cancelSwitchSkillPanel then
// hides it. Reversed, the book panel would be left open.
void battlemag::CloseBookSwitchPanels() {
    cancelDiceSelect();
    cancelSwitchSkillPanel();
    if (diceSelectSummitButton) diceSelectSummitButton->setInteractable(false);
}

// Asks the skill library first and then the legacy source, where the name is taken from the book's
// first skill, so a legacy book with no skills has no name. An empty result means unknown, and
// callers supply their own fallback.
std::string battlemag::GetBookName(const std::string& bookId) const {
    const bool tc = Traditional();
    if (skillLibrary) {
        if (const SkillBookData* book = skillLibrary->GetBookById(bookId))
            return tc ? book->bookName_tc : book->bookName_cn;
    }
    if (auto* legacy = engine::FindObjectOfType<LegacySkillSource>()) {
        const std::vector<skill>* list = legacy->FindBookSkills(bookId);
        if (list && !list->empty()) return tc ? list->front().skillbook_tc : list->front().skillbook_cn;
    }
    return {};
}

// Passives come from the skill library alone; a book found only in the legacy source yields an
// empty text.
std::string battlemag::GetBookPassive(const std::string& bookId) const {
    if (!skillLibrary) return {};
    const SkillBookData* book = skillLibrary->GetBookById(bookId);
    if (!book) return {};
    return Traditional() ? book->passive_description_tc : book->passive_description_cn;
}

// Uses the same order of sources as GetBookName. An empty optional means that no source knows the
// book, which differs from a known book whose list is empty. The legacy list is copied, so callers
// don't hold a pointer into the source.
std::optional<std::vector<skill>> battlemag::GetSkillListForBook(const std::string& bookId) const {
    if (skillLibrary && skillLibrary->HasBook(bookId)) return skillLibrary->GetSkillsAsLegacyList(bookId);
    if (auto* legacy = engine::FindObjectOfType<LegacySkillSource>()) {
        if (const std::vector<skill>* list = legacy->FindBookSkills(bookId)) return *list;
    }
    return std::nullopt;
}

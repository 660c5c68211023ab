/*
 * Runs the save/load panel on top of SaveManager. Opening stores the mode, wires the buttons and
 * builds the rows the first time, then redraws the rows from the slot index. A row click comes
 * back through OnSlotClicked, which sends it down the save or the load path by that mode. A save
 * over a used or damaged slot waits in pendingSlotIndex until the yes or no button answers. A
 * successful load closes the panel and switches the scene.
 */
#include "Script/SaveSystem/SavePanelUI.h"

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SaveSystem/SaveSlotUI.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"

using namespace engine;

namespace {

// A button that is not set is skipped, so a panel laid out without one of them still opens.
void Bind(const Ref<Button>& button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

}  // namespace

void SavePanelUI::Awake() { SetActive(panelRoot, false); }

// Without a store nothing opens, since every action of the panel needs one. CreateSlots has to
// come before RefreshAllSlots, which only walks the rows already in slotUIs. A question or notice
// left from an earlier opening is hidden here too.
void SavePanelUI::OpenPanel(SavePanelMode mode) {
    if (!SaveManager::instance) {
        Log::Error("[SavePanelUI] SaveManager.instance 為 null");
        return;
    }
    currentMode = mode;
    SetActive(panelRoot, true);
    BindButtons();
    CreateSlots();
    RefreshAllSlots();
    if (titleText) titleText->setText(mode == SavePanelMode::Save ? "存檔" : "讀檔");
    SetActive(confirmPanel, false);
    ShowNotice(nullptr);
}

// The waiting slot is dropped with the question, so a later yes cannot save into a slot picked
// before the panel was closed.
void SavePanelUI::ClosePanel() {
    SetActive(panelRoot, false);
    SetActive(confirmPanel, false);
    pendingSlotIndex = -1;
}

// Callers pass one of the three members or null. Each member is switched by comparing it with the
// argument, so the previous notice goes away in the same pass that shows the new one.
void SavePanelUI::ShowNotice(const Ref<GameObject>& notice) {
    for (const Ref<GameObject>* each : {&saveFailedNotice, &loadFailedNotice, &damagedSlotNotice}) {
        SetActive(*each, *each == notice);
    }
}

// Listeners add up: without the flag, each reopening would bind again and one click would run its
// action several times.
void SavePanelUI::BindButtons() {
    if (buttonsBound) return;
    buttonsBound = true;
    Bind(closeButton, [this] { ClosePanel(); });
    Bind(confirmYesButton, [this] { OnConfirmYes(); });
    Bind(confirmNoButton, [this] { OnConfirmNo(); });
}

void SavePanelUI::CreateSlots() {
    if (initialized) return;
    initialized = true;
    for (int i = 0; i < SaveManager::SLOT_COUNT; ++i) {
        GameObject* row = slotPrefab.valid() ? slotPrefab.Instantiate(slotContainer.get()) : nullptr;
        if (!row) {
            Log::Error("[SavePanelUI] slotPrefab 未設定");
            return;
        }
        row->SetActive(true);
        auto* slot = row->GetComponent<SaveSlotUI>();
        // A copy without the component stays out of slotUIs while the loop goes on, so a row's
        // place in that list need not equal its slot. Code that walks the list has to read
        // slotIndex from the row.
        if (!slot) {
            Log::Error("[SavePanelUI] slotPrefab 沒有 SaveSlotUI");
            continue;
        }
        slot->Init(i, this);
        slotUIs.push_back(slot);
    }
}

void SavePanelUI::RefreshAllSlots() {
    const SaveManager* saves = SaveManager::instance;
    for (const Ref<SaveSlotUI>& slot : slotUIs) {
        if (slot) {
            const int i = slot->slotIndex;
            // With the store gone the row gets null and false, which it shows as an empty slot.
            slot->Refresh(saves ? saves->GetSlotMeta(i) : nullptr, saves && saves->IsDamaged(i));
        }
    }
}

void SavePanelUI::OnSlotClicked(int slotIndex) {
    // The question is answered by its own buttons; a press that reaches a row beneath is stray.
    if (confirmPanel && confirmPanel->activeSelf()) return;
    if (currentMode == SavePanelMode::Load) {
        HandleLoadClick(slotIndex);
    } else {
        HandleSaveClick(slotIndex);
    }
}

void SavePanelUI::HandleSaveClick(int slot) {
    SaveManager* saves = SaveManager::instance;
    if (!saves) return;
    // A damaged file may still be the player's only copy of a save: ask before replacing it too.
    const bool damaged = saves->IsDamaged(slot);
    if (!saves->HasSave(slot) && !damaged) {
        DoSave(slot);
        return;
    }
    pendingSlotIndex = slot;
    // Slots count from 0 in the code and from 1 in the texts: slot 0 is asked about as "Slot 1".
    ShowConfirm(Log::Format(damaged ? "Slot {0} 的存檔已損壞\n是否覆蓋？" : "Slot {0} 已有存檔\n是否覆蓋？",
                            slot + 1));
}

void SavePanelUI::ShowConfirm(const std::string& text) {
    if (!confirmPanel) return;
    if (confirmText) confirmText->setText(text);
    confirmPanel->SetActive(true);
}

void SavePanelUI::OnConfirmYes() {
    SetActive(confirmPanel, false);
    if (pendingSlotIndex < 0) return;
    // Copied and cleared before saving, so a second yes finds -1 and returns instead of writing
    // the slot again.
    const int slot = pendingSlotIndex;
    pendingSlotIndex = -1;
    DoSave(slot);
}

void SavePanelUI::OnConfirmNo() {
    SetActive(confirmPanel, false);
    pendingSlotIndex = -1;
}

// Reached directly for an empty slot and through OnConfirmYes for the others. The label is the
// current chapter's display name; with no story in the scene, or no current chapter, it is passed
// on empty.
void SavePanelUI::DoSave(int slot) {
    SaveManager* saves = SaveManager::instance;
    if (!saves) return;
    std::string label;
    if (dialogue_system* story = FindObjectOfType<dialogue_system>()) {
        if (ChapterData* chapter = story->GetCurrentChapter()) label = chapter->GetDisplayName();
    }
    const bool saved = saves->Save(slot, label);
    ShowNotice(saved ? nullptr : saveFailedNotice);
    if (saved) {
        RefreshAllSlots();
        Log::Info("[SavePanelUI] 存檔成功: Slot {0}", slot + 1);
    } else {
        // The row keeps what it showed: the save store kept the old file and its index entry.
        Log::Error("[SavePanelUI] 存檔失敗: Slot {0}", slot + 1);
    }
}

void SavePanelUI::HandleLoadClick(int slot) {
    SaveManager* saves = SaveManager::instance;
    if (!saves) return;
    // Damage is checked before HasSave, because a damaged slot also counts as having no save and
    // would otherwise be treated as merely empty.
    if (saves->IsDamaged(slot)) {
        ShowNotice(damagedSlotNotice);
        Log::Warning("[SavePanelUI] Slot {0} 的存檔已損壞，無法讀取", slot + 1);
        return;
    }
    // An empty row is no failure, but a notice about another row would now mislead.
    ShowNotice(nullptr);
    if (!saves->HasSave(slot)) {
        Log::Info("[SavePanelUI] Slot {0} 為空槽，無法讀取", slot + 1);
        return;
    }
    if (!saves->Load(slot)) {
        // Load checks everything before it writes anything: the game stands as it was.
        ShowNotice(loadFailedNotice);
        Log::Error("[SavePanelUI] 讀檔失敗: Slot {0}", slot + 1);
        return;
    }
    // The name is copied out before it is cleared, so it serves this one load and cannot steer a
    // later one.
    const std::string target = saves->pendingSceneName.empty() ? loadTargetScene : saves->pendingSceneName;
    saves->pendingSceneName.clear();
    Log::Info("[SavePanelUI] 讀檔成功: Slot {0}，切換至 {1}...", slot + 1, target);
    ClosePanel();
    SceneManager::LoadScene(target);
}

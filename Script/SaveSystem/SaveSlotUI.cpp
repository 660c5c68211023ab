/*
 * Shows one slot as a panel row and hands its clicks to the panel. Init ties the row to its slot
 * and panel; Refresh can then run any number of times and picks the empty, damaged or used view.
 */
#include "Script/SaveSystem/SaveSlotUI.h"

#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/SaveSystem/SlotMeta.h"
#include "platform/app/Log.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"

using namespace engine;

namespace {

void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

}  // namespace

// Call once per row: each call adds another listener, and a click would then reach the panel more
// than once.
void SaveSlotUI::Init(int index, SavePanelUI* panel) {
    slotIndex = index;
    parentPanel = panel;
    SetText(slotNumberText, Log::Format("{0:02}", index + 1));
    Button* button = GetComponent<Button>();
    if (!button) button = gameObject()->AddComponent<Button>();
    button->onClick.AddListener([this] { OnClick(); });
}

void SaveSlotUI::Refresh(const SlotMeta* meta, bool damaged) {
    const bool used = meta && !meta->isEmpty;
    // A used entry wins over the damage flag, so the info and the damaged mark never show
    // together.
    const bool showDamaged = damaged && !used && damagedLabel;
    SetActive(emptyLabel, !used && !showDamaged);
    SetActive(damagedLabel, showDamaged);
    SetActive(infoGroup, used);
    if (!used) return;
    SetText(saveTimeText, meta->saveTime);
    SetText(chapterLabelText, meta->chapterLabel);
    SetText(chapterLabelContentText, meta->contentText);
}

void SaveSlotUI::OnClick() {
    if (parentPanel) parentPanel->OnSlotClicked(slotIndex);
}

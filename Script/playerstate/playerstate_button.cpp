/*
 * Shows one book's name on a button and passes clicks on to the playerstate_manager. setButton
 * stores the book and paints the tier colour; UpdateEquipHighlight must run after it to mark the
 * equipped book.
 */
#include "Script/playerstate/playerstate_button.h"

#include <algorithm>

#include "Script/battle/data/LocalizedText.h"
#include "Script/playerstate/playerstate_manager.h"
#include "platform/core/Find.h"

using namespace engine;

// Tier 0 gives -1 and is raised to index 0; tier 5 gives 4 and is lowered to 2.
Color playerstate_button::TierColor(int tier) { return tierColors[std::clamp(tier - 1, 0, 2)]; }

void playerstate_button::Awake() { TakeParts(); }

void playerstate_button::TakeParts() {
    if (!skillnameUGUI) skillnameUGUI = gameObject()->GetComponentInChildren<Label>(true);
    // Both Awake and setButton come here; the flag keeps a second call from wiping listeners added
    // since the first. The caption search above is retried while no label is found.
    if (hooked_) return;
    hooked_ = true;
    if (Button* button = GetComponent<Button>()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { clickme(); });
    }
}

void playerstate_button::setButton(const SkillBookData* book) {
    TakeParts();
    myBook = book;
    if (!skillnameUGUI || !book) return;
    skillnameUGUI->setText(LocalizedText::Strict(book->bookName_tc, book->bookName_cn));
    skillnameUGUI->color = TierColor(book->tier);
}

void playerstate_button::clickme() {
    if (auto* manager = FindObjectOfType<playerstate_manager>()) manager->showskillslot(myBook);
}

void playerstate_button::UpdateEquipHighlight(const std::string& equippedId) {
    if (!myBook || !skillnameUGUI) return;
    skillnameUGUI->color = myBook->bookId == equippedId ? equippedColor : TierColor(myBook->tier);
}

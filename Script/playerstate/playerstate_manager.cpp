/*
 * Connects the player record, the skill library and the widgets of the book screen. Opening clears
 * the selection, assigns owned books to buttons and writes the equipped book's skill names. A
 * button click arrives in showskillslot, which sets selectedBook; EquipSelectedBook then writes
 * that book's id to the record and refreshes names and colours. Without a selection, equipping
 * does nothing.
 */
#include "Script/playerstate/playerstate_manager.h"

#include <algorithm>

#include "Script/battle/data/LocalizedText.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {
template <class T>
void HideAll(const std::vector<Ref<T>>& parts) {
    for (const Ref<T>& part : parts)
        if (part) part->gameObject()->SetActive(false);
}
}  // namespace

void playerstate_manager::Awake() { pdata = FindObjectOfType<playerdata_>(); }

// Each opening shows the record as it is now: a book gained since the last opening, the
// captions in the current language, and the equipped book's skills.
void playerstate_manager::OnEnable() {
    // The record may not have existed when Awake searched, so an empty reference is looked up
    // again.
    if (!pdata) pdata = FindObjectOfType<playerdata_>();
    showskillslot(nullptr);
    checkallbooks();
    UpdateEquippedSkillNames();
}

std::shared_ptr<const Sprite> playerstate_manager::GetWeaponSprite(skillState state) const {
    return ByWeapon(state, quan, jian, dao, gun);
}

void playerstate_manager::checkallbooks() {
    HideAll(all_skillslot);
    HideAll(all_button);
    if (!pdata || !skillLibrary) return;
    const std::vector<std::string> owned = pdata->GetOwnedBookIds();
    // A book the library lacks leaves its button hidden; the next book keeps its own button.
    for (size_t k = 0; k < all_button.size() && k < owned.size(); ++k) {
        const SkillBookData* book = skillLibrary->GetBookById(owned[k]);
        if (!book || !all_button[k]) continue;
        all_button[k]->gameObject()->SetActive(true);
        all_button[k]->setButton(book);
    }
    // setButton has just painted plain tier colours, so the equipped highlight has to come last.
    RefreshButtonColors();
}

void playerstate_manager::showskillslot(const SkillBookData* book) {
    selectedBook = book;
    // Hiding all rows first keeps a book with two skills from showing leftover rows of a book with
    // four.
    HideAll(all_skillslot);
    if (!book) return;
    std::shared_ptr<const Sprite> icon = GetWeaponSprite(book->weaponType);
    for (size_t i = 0; i < all_skillslot.size() && i < book->skills.size(); ++i) {
        if (!all_skillslot[i]) continue;
        all_skillslot[i]->gameObject()->SetActive(true);
        all_skillslot[i]->SetSkill(*book, book->skills[i], icon);
    }
}

void playerstate_manager::EquipSelectedBook() {
    if (!selectedBook || !pdata) return;
    pdata->player秘籍 = selectedBook->bookId;
    UpdateEquippedSkillNames();
    RefreshButtonColors();
}

void playerstate_manager::UpdateEquippedSkillNames() {
    // Blanking comes before the checks, so old names also vanish when the id is unknown or the new
    // book has fewer skills.
    for (const Ref<Label>& label : equited_skill_Name)
        if (label) label->setText("");
    if (!pdata || !skillLibrary) return;
    const std::string id = pdata->player秘籍.empty() ? std::string("i0000") : pdata->player秘籍;
    const SkillBookData* book = skillLibrary->GetBookById(id);
    if (!book) return;
    for (size_t i = 0; i < equited_skill_Name.size() && i < book->skills.size(); ++i) {
        const SkillEntry& entry = book->skills[i];
        if (equited_skill_Name[i])
            equited_skill_Name[i]->setText(LocalizedText::Strict(entry.skillName_tc, entry.skillName_cn));
    }
}

void playerstate_manager::RefreshButtonColors() {
    // The raw id is compared, without the i0000 fallback: that default is not among the ownership
    // fields, so no owned-book button stands for it.
    const std::string equipped = pdata ? pdata->player秘籍 : std::string();
    for (const Ref<playerstate_button>& button : all_button)
        if (button && button->gameObject()->activeSelf()) button->UpdateEquipHighlight(equipped);
}

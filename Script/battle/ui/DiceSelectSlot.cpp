/*
 * One selectable die in the dice picker: it shows a face, remembers its place in the pool and
 * reports clicks to the battle. It does not toggle itself; SetSelected has to be called for the
 * colour to change.
 */
#include "Script/battle/ui/DiceSelectSlot.h"

#include "Script/battle/battlemag.h"
#include "Script/battle/ui/dices.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

void DiceSelectSlot::Init(int index, DieFace dieFace, battlemag* bm) {
    poolIndex = index;
    face = dieFace;
    battle = bm;
    if (faceTMP) faceTMP->setText(dices::GetFaceSymbol(face));
    SetSelected(false);
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        // Clearing first keeps a second Init from making one click count twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnClick(); });
    }
}

void DiceSelectSlot::OnClick() {
    if (battle) battle->OnDiceSelectSlotClicked(this);
}

void DiceSelectSlot::SetSelected(bool selected) {
    isSelected = selected;
    if (background) background->color = selected ? selectedColor : normalColor;
}

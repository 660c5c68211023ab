// A command button's pointer handling and preview: skill and rest buttons select (and with a
// tap-to-confirm controller wait for its confirm), the switch opens its panel, count-based
// commands act at once.
#include "Script/battle/battlemag.h"
#include "Script/battle/battlemag_button.h"
#include "Script/battle/ui/BattleSkillConfirmController.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"

void battlemag_button::OnPointerClick(engine::PointerEventData& /*eventData*/) {
    if (!bmm) bmm = engine::FindObjectOfType<battlemag>();
    if (!bmm || bmm->currentPhase != BattlePhase::PlayerTurn) return;
    BattleSkillConfirmController* confirm = BattleSkillConfirmController::instance;
    if (mystate == buttonstate::切換武功) {
        if (confirm) confirm->Cancel();
        // A greyed switch (one book, or used this turn) refuses, as it looks.
        if (!canuse) {
            engine::Log::Info("現在無法切換武功");
            return;
        }
        bmm->callSwitchskillPanel();
        return;
    }
    if (NeedsConfirm()) {
        if (!confirm)
            ShowPreview();
        else if (confirm->selected.get() == this)
            confirm->Cancel();
        else
            confirm->Select(this);
        return;
    }
    if (!canuse) return;
    if (confirm) confirm->Cancel();
    ExecuteSkill();
}

void battlemag_button::ShowPreview() {
    if (!bmm || bmm->currentPhase != BattlePhase::PlayerTurn) return;
    if (!IsSkillSlot()) {
        bmm->call基礎指令(mystate, myimage.get(), tmpugui.get(), canuse, true, true);
        return;
    }
    bmm->call指令(this, myimage.get(), tmpugui.get(), skillID, canuse, true);
    const int index = GetSkillIndex();
    if (canuse && index >= 0 && index < static_cast<int>(bmm->skills.size()))
        bmm->HighlightDiceForSkill(bmm->skills[static_cast<size_t>(index)].diceCostFaces);
}

void battlemag_button::HidePreview() {
    if (!bmm) return;
    if (!IsSkillSlot())
        bmm->call基礎指令(mystate, myimage.get(), tmpugui.get(), canuse, false, false);
    else
        bmm->call指令(this, myimage.get(), tmpugui.get(), skillID, false, false);
    bmm->ClearDiceHighlight();
}

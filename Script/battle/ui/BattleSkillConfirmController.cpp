/*
 * Holds the one selected battle button between the tap that previews it and the confirmation that
 * runs it. Update watches the phase and cancels the selection once the player's turn ends.
 */
#include "Script/battle/ui/BattleSkillConfirmController.h"

#include "Script/battle/battlemag.h"
#include "platform/core/Find.h"

BattleSkillConfirmController* BattleSkillConfirmController::instance = nullptr;

void BattleSkillConfirmController::Awake() {
    instance = this;
    if (confirmButton) confirmButton->SetActive(false);
}

void BattleSkillConfirmController::OnDestroy() {
    // A newer controller may already have taken over instance; it must not be cleared then.
    if (instance == this) instance = nullptr;
}

bool BattleSkillConfirmController::PlayerTurn() {
    if (!bmm) bmm = engine::FindObjectOfType<battlemag>();
    return bmm && bmm->currentPhase == BattlePhase::PlayerTurn;
}

void BattleSkillConfirmController::Update() {
    if (selected && !PlayerTurn()) Cancel();
}

void BattleSkillConfirmController::Select(battlemag_button* btn) {
    if (!PlayerTurn()) {
        Cancel();
        return;
    }
    if (selected && selected.get() != btn) selected->HidePreview();
    selected = btn;
    if (!btn) return;
    btn->ShowPreview();
    // An unusable button still gets its preview, but the confirm button stays hidden for it.
    if (confirmButton) confirmButton->SetActive(btn->canuse);
}

void BattleSkillConfirmController::Cancel() {
    if (selected) selected->HidePreview();
    selected = nullptr;
    if (confirmButton) confirmButton->SetActive(false);
}

void BattleSkillConfirmController::Confirm() {
    battlemag_button* btn = selected.get();
    if (!btn) return;
    // The selection is cleared before the skill runs, so whatever ExecuteSkill triggers finds no
    // button still selected.
    selected = nullptr;
    if (confirmButton) confirmButton->SetActive(false);
    btn->HidePreview();
    btn->ExecuteSkill();
}

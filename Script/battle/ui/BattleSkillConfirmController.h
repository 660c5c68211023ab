#pragma once
// Tap-to-confirm for the battle's skill and rest buttons: a tap selects and previews a button,
// the confirm button acts, a second tap on the same button cancels. A selection does not
// outlive the player's turn.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class battlemag;
class battlemag_button;

class BattleSkillConfirmController : public engine::Behaviour {
public:
    // The controller of the current scene.
    static BattleSkillConfirmController* instance;
    // Shown only while a usable button is selected.
    engine::Ref<engine::GameObject> confirmButton;
    engine::Ref<battlemag_button> selected;
    engine::Ref<battlemag> bmm;

    void Select(battlemag_button* btn);
    void Cancel();
    void Confirm();
    bool IsSelected(const battlemag_button* btn) const { return btn && selected.get() == btn; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool PlayerTurn();
};

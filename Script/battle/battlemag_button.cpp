/*
 * Finds a command button's battle and display parts when none were assigned, then turns a usable
 * button's state into a call on the battle.
 */
#include "Script/battle/battlemag_button.h"

#include "Script/battle/battlemag.h"
#include "platform/core/Find.h"
#include "platform/core/Transform.h"

void battlemag_button::Start() {
    if (!bmm) bmm = engine::FindObjectOfType<battlemag>();
    if (!myimage) myimage = gameObject()->GetComponent<engine::Image>();
    if (!tmpugui) {
        engine::Transform* t = gameObject()->transform();
        if (t->childCount() > 0) tmpugui = t->GetChild(0)->gameObject()->GetComponent<engine::Label>();
    }
}

void battlemag_button::ExecuteSkill() {
    // Looked up again because the command may run before Start or before a battle exists.
    if (!bmm) bmm = engine::FindObjectOfType<battlemag>();
    if (!bmm || !canuse) return;
    switch (mystate) {
        case buttonstate::切換武功:
            bmm->RequestBookSwitchPanel();
            break;
        case buttonstate::休息:
            bmm->player_click_rest();
            break;
        // Skill slots and all remaining states land here, passing the button's stored cost and id.
        default:
            bmm->calldice(diceamount, skillID, skillName, mpamount);
            break;
    }
}

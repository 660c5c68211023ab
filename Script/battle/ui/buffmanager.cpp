/*
 * Keeps no buff list of its own: each operation gathers the strip's icons afresh from the child
 * objects through Icons and then works on them by code or all together. Rounds live in the icons,
 * which also redraw and remove themselves.
 */
#include "Script/battle/ui/buffmanager.h"

#include "Script/battle/ui/bufftips_slot.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"

std::vector<bufftips_slot*> buffmanager::Icons(engine::Transform* parent) {
    std::vector<bufftips_slot*> icons;
    if (!parent) return icons;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        // An icon marked for destruction can still be among the children; without this test
        // AddBuff could lengthen an icon that is about to vanish.
        if (child->IsDestroying()) continue;
        if (auto* icon = child->GetComponent<bufftips_slot>()) icons.push_back(icon);
    }
    return icons;
}

void buffmanager::AddBuff(engine::Transform* parent, const std::string& buffID, int rounds, int /*stacks*/) {
    if (!parent) return;
    for (bufftips_slot* icon : Icons(parent)) {
        if (icon->stateid != buffID) continue;
        // Rounds add up: an icon with 2 left that is given 3 more shows 5.
        icon->left_round += rounds;
        icon->UpdateData();
        return;
    }
    if (!buffPrefab.valid()) return;
    engine::GameObject* made = buffPrefab.Instantiate(parent);
    if (auto* icon = made ? made->GetComponent<bufftips_slot>() : nullptr) icon->Init(buffID, rounds);
}

void buffmanager::DecreaseBuffRounds(engine::Transform* parent) {
    // Icons returns a separate list, so an icon that destroys itself at 0 does not disturb the
    // walk.
    for (bufftips_slot* icon : Icons(parent)) icon->DecreaseRound();
}

void buffmanager::RemoveBuffByCode(engine::Transform* parent, const std::string& code) {
    for (bufftips_slot* icon : Icons(parent)) {
        if (icon->stateid != code) continue;
        engine::Destroy(icon->gameObject());
        return;
    }
}

void buffmanager::ClearAllBuffs(engine::Transform* parent) {
    // Strings compare character by character, so the length test matters: "b_0505" also sorts
    // between the two bounds but has six characters.
    for (bufftips_slot* icon : Icons(parent))
        if (icon->stateid >= "b_050" && icon->stateid <= "b_055" && icon->stateid.size() == 5)
            engine::Destroy(icon->gameObject());
}

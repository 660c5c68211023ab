#pragma once
// The two buff icon strips of the battle: one icon per buff code on each side, made from the
// icon template, lengthened when the code is given again, counted down with the buff rounds.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

class bufftips_slot;

class buffmanager : public engine::Behaviour {
public:
    engine::Template buffPrefab;
    engine::Ref<engine::Transform> playerBuffParent, enemyBuffParent;

    // Lengthens the strip's icon of that code, or makes one. `stacks` is not used.
    void AddBuff(engine::Transform* parent, const std::string& buffID, int rounds, int stacks = 1);
    void DecreaseBuffRounds(engine::Transform* parent);
    void RemoveBuffByCode(engine::Transform* parent, const std::string& code);
    // Only the debuff icons ("b_050".."b_055") go.
    void ClearAllBuffs(engine::Transform* parent);
    // The strip's icons still standing, in creation order.
    static std::vector<bufftips_slot*> Icons(engine::Transform* parent);
};

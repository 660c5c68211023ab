#pragma once
// Fades and locks a whole subtree of interface elements. Nested groups multiply their alpha and
// AND their flags, up to a group that ignores its parents.
#include "platform/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    ~CanvasGroup() override;

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Over the enabled groups on the object and above it (a disabled group counts as absent).
    static float EffectiveAlpha(const GameObject* object);
    static bool Interactable(const GameObject* object);
    static bool BlocksRaycasts(const GameObject* object);
};

}  // namespace engine

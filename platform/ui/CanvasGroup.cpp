/*
 * Works out the fade and locks on an object by folding over the groups WalkGroups visits on the
 * way up. Where it meets no enabled group, the starting values stand: alpha 1 and both flags true.
 */
#include "platform/ui/CanvasGroup.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// Calls visit on each enabled group from the object up, stopping after one that ignores its parents.
template <class Visit>
void WalkGroups(const GameObject* object, Visit visit) {
    std::vector<CanvasGroup*> groups;
    for (const GameObject* go = object; go; go = go->parent()) {
        groups.clear();
        go->GetComponents(groups);
        for (CanvasGroup* g : groups) {
            if (!g->enabled()) continue;
            visit(*g);
            // Returns at once, so later groups on this same object are skipped along with the
            // parents.
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

CanvasGroup::~CanvasGroup() {
    // On a living object the rect must forget the parts it holds before this group is gone.
    if (gameObject() && !gameObject()->IsDestroying()) {
        if (auto* rt = RectTransform::Of(transform())) rt->ForgetParts();
    }
}

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float alpha = 1;
    // A group at 0.5 under another at 0.5 gives 0.25.
    WalkGroups(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::Interactable(const GameObject* object) {
    bool all = true;
    WalkGroups(object, [&](const CanvasGroup& g) { all = all && g.interactable; });
    return all;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* object) {
    bool all = true;
    WalkGroups(object, [&](const CanvasGroup& g) { all = all && g.blocksRaycasts; });
    return all;
}

}  // namespace engine

/*
 * Refresh throws away the current entries and builds new ones from the table, asking the registry
 * for each id whether to show the real texts or the masks. Open activates the object and then
 * refreshes; Close only deactivates it, so the old entries stay until the next rebuild.
 */
#include "Script/Achievement/AchievementPanelUI.h"

#include "Script/Achievement/AchievementManager.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/text/Label.h"

using namespace engine;

namespace {

// The label on the entry's direct child of that name, or null.
Label* ChildLabel(const GameObject& entry, const std::string& childName) {
    Transform* child = entry.transform()->Find(childName);
    return child ? child->gameObject()->GetComponent<Label>() : nullptr;
}

}  // namespace

void AchievementPanelUI::Open() {
    gameObject()->SetActive(true);
    Refresh();
}

void AchievementPanelUI::Close() { gameObject()->SetActive(false); }

void AchievementPanelUI::Refresh() {
    const AchievementManager* registry = AchievementManager::instance;
    // Checked before anything is destroyed: without a registry, parent or prefab the list keeps
    // what it showed.
    if (!registry || !contentParent || !entryPrefab.valid()) return;
    // Going from the last child down keeps the remaining indices valid even if a destroyed child
    // leaves the parent at once.
    for (int i = contentParent->childCount() - 1; i >= 0; --i)
        Destroy(contentParent->GetChild(i)->gameObject());
    for (const AchievementDef& def : AchievementManager::GetAllDefs()) {
        GameObject* entry = entryPrefab.Instantiate(contentParent.get());
        if (!entry) continue;
        entry->SetActive(true);
        const bool unlocked = registry->IsUnlocked(def.id);
        // An entry lacking either label is still listed, just without that text.
        if (Label* name = ChildLabel(*entry, nameObjectName))
            name->setText(unlocked ? def.displayName : lockedNameText);
        if (Label* desc = ChildLabel(*entry, descObjectName))
            desc->setText(unlocked ? def.description : lockedDescText);
    }
    if (progressText) {
        progressText->setText(
            Log::Format("成就 {0}/{1}", registry->UnlockedCount(), AchievementManager::TotalCount()));
    }
}

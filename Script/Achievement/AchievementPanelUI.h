#pragma once
// The achievement list: one entry per achievement of the registry's table, locked ones masked,
// and a progress line. Rebuilt at every opening; it does not follow unlocks while open.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class Label;
class Transform;
}  // namespace engine

class AchievementPanelUI : public engine::Behaviour {
public:
    // Parent of the entries (the content of a scroll view).
    engine::Ref<engine::Transform> contentParent;
    engine::Template entryPrefab;
    engine::Ref<engine::Label> progressText;
    std::string lockedNameText = "????";
    std::string lockedDescText = "尚未解鎖";
    // Names of the entry's child objects whose labels show the name and the description.
    std::string nameObjectName = "NameText";
    std::string descObjectName = "DescText";

    // Activates the list's object, then Refresh.
    void Open();
    void Close();
    void Refresh();
};

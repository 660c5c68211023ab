#include "scenes/KeptRecords.h"

#include "Script/Achievement/AchievementManager.h"
#include "Script/SaveSystem/ReadHistory.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/playerdata_.h"
#include "platform/core/GameObject.h"
#include "scenes/StoryChapters.h"

using namespace engine;

void KeptRecords::Build() {
    GameObject::Create("PlayerData")->AddComponent<playerdata_>();
    // Only the first copy is kept, and it checks loaded story positions against the chapters.
    GameObject::Create("SaveManager")->AddComponent<SaveManager>()->loadMainChapters = StoryChapters::Main;
    GameObject::Create("ReadHistory")->AddComponent<ReadHistory>();
    GameObject::Create("AchievementManager")->AddComponent<AchievementManager>();
}

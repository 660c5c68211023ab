#include "scenes/KeptRecords.h"

#include "Script/Achievement/AchievementManager.h"
#include "Script/SaveSystem/ReadHistory.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/playerdata_.h"
#include "platform/core/GameObject.h"

using namespace engine;

void KeptRecords::Build() {
    GameObject::Create("PlayerData")->AddComponent<playerdata_>();
    GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    GameObject::Create("ReadHistory")->AddComponent<ReadHistory>();
    GameObject::Create("AchievementManager")->AddComponent<AchievementManager>();
}

#include "Script/DialogueSystem/GameClearPanel.h"

#include "Script/audiomanager.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"

using namespace engine;

void GameClearPanel::Awake() { audioMgr = FindObjectOfType<audiomanager>(); }

void GameClearPanel::PlayBGM(int bgmIndex) {
  if (!audioMgr) {
    Log::Warning("[GameClearPanel] 找不到 audiomanager，無法播放 BGM");
    return;
  }
  audioMgr->changeBGM(bgmIndex);
}

void GameClearPanel::ReturnToTitle() { SceneManager::LoadScene(0); }

#include "Script/DialogueSystem/GameClearPanel.h"

#include "Script/audiomanager.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Animator.h"

using namespace engine;

// The panel's animation and controls reach these by name; an animation event carries the
// music index as its number.
GameClearPanel::GameClearPanel() {
    RegisterMethod("PlayBGM", [this] {
        Animator* animator = GetComponent<Animator>();
        PlayBGM(animator ? animator->currentEventInt() : 0);
    });
    RegisterMethod("ReturnToTitle", [this] { ReturnToTitle(); });
}

void GameClearPanel::Awake() { audioMgr = FindObjectOfType<audiomanager>(); }

void GameClearPanel::PlayBGM(int bgmIndex) {
    if (!audioMgr) {
        Log::Warning("[GameClearPanel] 找不到 audiomanager，無法播放 BGM");
        return;
    }
    audioMgr->changeBGM(bgmIndex);
}

void GameClearPanel::ReturnToTitle() { SceneManager::LoadScene(0); }

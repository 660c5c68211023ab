#pragma once
// The game-clear panel's controls: its music and the way back to the title scene.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class audiomanager;

class GameClearPanel : public engine::Behaviour {
public:
    GameClearPanel();
    void PlayBGM(int bgmIndex);
    // Loads the title scene (build index 0) at once.
    void ReturnToTitle();

protected:
    void Awake() override;

private:
    engine::Ref<audiomanager> audioMgr;
};

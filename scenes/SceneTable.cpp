#include "scenes/SceneTable.h"

#include "Script/SettingPanel.h"
#include "platform/core/Engine.h"
#include "scenes/BattleScene.h"
#include "scenes/DialogueScene.h"
#include "scenes/ExplorationScene.h"
#include "scenes/TitleScene.h"

void RegisterScenes(engine::Engine& engine) {
    // The stored resolution and window mode are applied before the first scene loads.
    SettingPanel::RegisterStartupHook();
    // Every scene is composed for 16:9 (the canvases' 1920 × 1080): a window of another shape
    // shows that picture whole, with bars, rather than stretching it or pushing controls off.
    engine.SetViewShape({1920, 1080});
    engine.RegisterScene(TitleScene::kBuildIndex, TitleScene::kName, TitleScene::Build);
    engine.RegisterScene(DialogueScene::kBuildIndex, DialogueScene::kName, DialogueScene::Build);
    engine.RegisterScene(ExplorationScene::kBuildIndex, ExplorationScene::kName, ExplorationScene::Build);
    engine.RegisterScene(BattleScene::kBuildIndex, BattleScene::kName, BattleScene::Build);
}

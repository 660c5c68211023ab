// One frame of the exploration scene in a free round: the places, training slots, the older
// card row, labels, bars and pictures shown, the per-frame checks of the place manager, the older
// explore manager and the slots, and the draw list.
#include <benchmark/benchmark.h>

#include "Script/exploremanager/eventmanager_.h"
#include "platform/core/Find.h"
#include "platform/headless/HeadlessGame.h"
#include "scenes/ExplorationScene.h"

namespace {

void BM_ExplorationFrameInAFreeRound(benchmark::State& state) {
    engine::HeadlessGame game;
    game.LoadScene([] { ExplorationScene::Build(); }, ExplorationScene::kBuildIndex, ExplorationScene::kName);
    game.StepSeconds(1.0f);
    eventmanager_* rounds = engine::FindObjectOfType<eventmanager_>();
    if (!rounds || !rounds->IsShownUIActive()) {
        state.SkipWithError("the exploration scene does not show the free-round interface");
        return;
    }
    for (auto _ : state) game.Step();
    state.counters["round"] = rounds->currentRound;
}
BENCHMARK(BM_ExplorationFrameInAFreeRound)->Unit(benchmark::kMicrosecond);

}  // namespace

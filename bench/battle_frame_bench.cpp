// One frame of the battle scene while the dice of the reveal roll and a damage number floats:
// the rolling dice's motion and symbols, the number's rise, the command panel, the effects and
// the draw list.
#include <benchmark/benchmark.h>

#include "Script/battle/battlemag.h"
#include "Script/battle/ui/BattleStage.h"
#include "Script/playerdata_.h"
#include "platform/core/Find.h"
#include "platform/headless/HeadlessGame.h"
#include "scenes/BattleScene.h"
#include "scenes/KeptRecords.h"

namespace {

void BM_BattleFrameWhileDiceRollAndANumberFloats(benchmark::State& state) {
    engine::HeadlessGame game;
    game.LoadScene(
        [] {
            KeptRecords::Build();
            if (auto* record = engine::FindObjectOfType<playerdata_>()) {
                record->battle_id = "tournament";
                record->battletutorial = 1;
            }
            BattleScene::Build();
        },
        BattleScene::kBuildIndex, BattleScene::kName);
    game.Step();
    battlemag* battle = engine::FindObjectOfType<battlemag>();
    auto* stage = engine::FindObjectOfType<BattleStage>();
    if (!battle || !stage || !battle->player) {
        state.SkipWithError("the battle scene lacks its battle controller or stage");
        return;
    }
    // Six dice rolling at once and a number over the enemy, renewed whenever it has gone.
    auto refill = [&] {
        stage->ShowDicePanel(6);
        for (int i = 0; i < 6; ++i) stage->StartRollingDie(i);
        stage->SpawnDamageNumber("直拳", 12, DamageNumberPlace::OverEnemy);
    };
    refill();
    game.Step(2);
    int frames = 0;
    for (auto _ : state) {
        game.Step();
        if (++frames % 60 == 0) {
            state.PauseTiming();
            stage->HideDicePanel();
            refill();
            game.Step(2);
            state.ResumeTiming();
        }
    }
    state.counters["dice"] = static_cast<double>(stage->rollingDice().size());
}
BENCHMARK(BM_BattleFrameWhileDiceRollAndANumberFloats)->Unit(benchmark::kMicrosecond);

}  // namespace

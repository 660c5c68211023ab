// Whole dice battles headless, as the simulation test plays them: the first usable skill, else a
// rest, every enemy with every book. Reports battles a second; the goal is 1,000 battles in
// under 1 s of CPU time.
#include <benchmark/benchmark.h>

#include "tests/game/BattleSimulator.h"

namespace {

void BM_Battle(benchmark::State& state) {
    battlesim::BattleSimulator sim;
    const auto enemies = sim.EnemyIds();
    const auto books = sim.BookIds();
    uint32_t seed = 0;
    int64_t turns = 0;
    for (auto _ : state) {
        const auto& enemy = enemies[seed % enemies.size()];
        const auto& book = books[(seed / enemies.size()) % books.size()];
        battlesim::BattleRun run = sim.Run(seed++, enemy, book);
        turns += run.playerTurns;
        benchmark::DoNotOptimize(run.trace);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["battles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["turns/battle"] =
        static_cast<double>(turns) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_Battle)->Unit(benchmark::kMicrosecond);

// The simulation test's whole load: 1,000 battles in one go.
void BM_ThousandBattles(benchmark::State& state) {
    battlesim::BattleSimulator sim;
    const auto enemies = sim.EnemyIds();
    const auto books = sim.BookIds();
    for (auto _ : state) {
        for (uint32_t seed = 0; seed < 1000; ++seed)
            benchmark::DoNotOptimize(
                sim.Run(seed, enemies[seed % enemies.size()], books[(seed / enemies.size()) % books.size()])
                    .trace);
    }
}
BENCHMARK(BM_ThousandBattles)->Unit(benchmark::kMillisecond);

}  // namespace

// The flag store under a story that sets many flags: 5,000 new flags, then each one changed once.
// Every write keeps the debug list of "name = value" lines current.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Script/FlagManager.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"

namespace {

using namespace engine;

constexpr int kFlags = 5000;

void BM_SetFiveThousandFlags(benchmark::State& state) {
    HeadlessGame game;
    FlagManager* flags = nullptr;
    game.LoadScene([&flags] { flags = GameObject::Create("flags")->AddComponent<FlagManager>(); });
    std::vector<std::string> names;
    for (int i = 0; i < kFlags; ++i) names.push_back("flag_" + std::to_string(i));
    for (auto _ : state) {
        flags->ClearAllFlags();
        for (int i = 0; i < kFlags; ++i) flags->SetFlag(names[i], i);
        for (int i = 0; i < kFlags; ++i) flags->AddFlag(names[i], 1);
        benchmark::DoNotOptimize(flags->debugFlagList.size());
        game.logs().Clear();
    }
}
BENCHMARK(BM_SetFiveThousandFlags)->Unit(benchmark::kMillisecond);

}  // namespace

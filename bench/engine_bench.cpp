// The engine's frame loop under load: a frame of a scene with 10,000 updating components of which
// 1,000 run a routine that waits a frame at a time, and a reload of that scene.
#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/headless/HeadlessGame.h"

namespace engine {
namespace {

// Does a little per-frame work; the first ones also keep a routine going.
struct Spinner : Behaviour {
    bool ticks = false;
    float angle = 0;
    int frames = 0;
    explicit Spinner(bool withRoutine) : ticks(withRoutine) {}
    void Start() override {
        if (ticks) StartRoutine(Tick());
    }
    void Update() override { angle += Time::deltaTime(); }
    Routine Tick() {
        for (;;) {
            co_await NextFrame{};
            ++frames;
        }
    }
};

void BuildBusyScene(int components, int routines) {
    for (int i = 0; i < components; ++i) GameObject::Create("spinner")->AddComponent<Spinner>(i < routines);
}

void BM_EngineFrame(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    HeadlessGame game;
    game.LoadScene([&] { BuildBusyScene(components, routines); });
    game.Step();  // the Starts
    for (auto _ : state) game.Step();
    state.counters["routines"] = static_cast<double>(game.engine().routines().runningCount());
}
BENCHMARK(BM_EngineFrame)
    ->Args({10000, 1000})
    ->Args({10000, 0})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMicrosecond);

// Loading a scene destroys the old one (routines stopped, OnDisable, OnDestroy) and builds and
// wakes the new one.
void BM_EngineSceneReload(benchmark::State& state) {
    HeadlessGame game;
    game.LoadScene([] { BuildBusyScene(10000, 1000); });
    for (auto _ : state) {
        game.engine().Boot(0);
        game.Step();
    }
}
BENCHMARK(BM_EngineSceneReload)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

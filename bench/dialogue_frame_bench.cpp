// One frame of the dialogue scene while a line types with the wave effect on: the line runner,
// the click gate, the text effect's per-character offsets and the draw list.
#include <benchmark/benchmark.h>

#include <string>

#include "Script/DialogueSystem/TMPTextAnimator.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "platform/core/Find.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/text/Label.h"
#include "scenes/DialogueScene.h"

namespace {

// A line of ordinary length (about 80 characters, a colour span in it), waving.
std::string WavingLine() {
    std::string line = "{TextWave}甲：";
    for (int i = 0; i < 8; ++i)
        line += i == 3 ? "<color=#FF0000>風雨欲來</color>，" : "山道上只聽得見馬蹄聲，";
    return line;
}

void BM_DialogueFrameWhileWaving(benchmark::State& state) {
    engine::HeadlessGame game;
    game.LoadScene([] { DialogueScene::Build(); }, DialogueScene::kBuildIndex, DialogueScene::kName);
    game.Step();
    dialogue_system* story = engine::FindObjectOfType<dialogue_system>();
    if (!story || !story->textComponent || !story->textAnimator || !story->arrow_) {
        state.SkipWithError(
            "the dialogue scene lacks the story engine, its text label, arrow or text animator");
        return;
    }
    story->dialogue_list = {dialogue_system::dialogue{{WavingLine(), "下一句"}}};
    auto restart = [&] {
        story->go_dialogue(0);
        game.Step();
    };
    restart();
    int lines = 1;
    for (auto _ : state) {
        game.Step();
        // The line has typed to its end (the next-line arrow shows): start it again, untimed.
        if (story->arrow_ && story->arrow_->activeSelf()) {
            state.PauseTiming();
            restart();
            ++lines;
            state.ResumeTiming();
        }
    }
    state.counters["lines"] = lines;
    state.counters["waving"] = story->textAnimator->isAnimatingNow() ? 1 : 0;
}
BENCHMARK(BM_DialogueFrameWhileWaving)->Unit(benchmark::kMicrosecond);

}  // namespace

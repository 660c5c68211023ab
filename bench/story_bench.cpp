// The story engine's hot paths: parsing a large story script into the group table, and resuming
// a save deep inside a group (the silent replay of every earlier line).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/playerdata_.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Resources.h"
#include "platform/io/TextAsset.h"

namespace {

// One line of a plausible script: speakers, narration, inline and flow commands, comments.
std::string ScriptLine(int i) {
    // The text depends only on i modulo 10, so a script built from these lines is the same on
    // every run.
    switch (i % 10) {
        case 0:
            return "甲：今日江湖風雨，我等須得小心行事。{setflag:見面:1}";
        case 1:
            return "乙：<color=#FF0000>師兄</color>說得是，咱們趁夜出發。";
        case 2:
            return "{Call_1:hero_smile}{SlideIn_1_L}";
        case 3:
            return "夜色漸深，山道上只聽得見馬蹄聲。";
        case 4:
            return "// 作者備註：這裡之後加一段打鬥";
        case 5:
            return "{Aubgm_2}";
        case 6:
            return "甲：前面就是客棧了。{addflag:路程:1}";
        case 7:
            return "";
        case 8:
            return "{SetBG_inn_night}";
        default:
            return "丙：兩位客官，裡面請！{Delay_1}";
    }
}

// `shift` moves the ten-line cycle but not the group headers, which follow the unshifted line
// count. With shift 3 the first line is the narration of case 3 instead of the speech of case 0.
std::string MakeScript(std::size_t bytes, int shift = 0) {
    std::string script;
    // The loop stops only after passing `bytes`, by at most one header and one line; the spare
    // 4096 bytes take that overshoot without a reallocation.
    script.reserve(bytes + 4096);
    int group = 0;
    int line = 0;
    while (script.size() < bytes) {
        if (line % 200 == 0) script += "【Group_" + std::to_string(group++) + "】\n";
        script += ScriptLine(shift + line++);
        script += '\n';
    }
    return script;
}

void BM_ParseStoryScript(benchmark::State& state) {
    engine::HeadlessGame game;
    dialogue_system* story = nullptr;
    game.LoadScene([&] { story = engine::GameObject::Create("dialogue")->AddComponent<dialogue_system>(); });
    game.Step();
    // The script is built once, outside the timed loop, and every iteration parses this same text,
    // so each line meets the same content at the same place as in the pass before.
    story->textAsset = engine::TextAsset::Make("big", MakeScript(8u << 20));
    for (auto _ : state) {
        story->resetdata_();
        story->getdataLength();
        story->getdictionarydata();
        benchmark::DoNotOptimize(story->dialogue_list.data());
    }
    // Uses the real text size, since the script runs slightly past 8 MB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(story->textAsset->text.size()));
    state.counters["groups"] = static_cast<double>(story->GetLoadedGroupCount());
}
BENCHMARK(BM_ParseStoryScript)->Unit(benchmark::kMillisecond);

// Two different 8 MB chapters in turn, as chapter loads do: no line lands on a string of its length.
void BM_ParseAlternatingChapters(benchmark::State& state) {
    engine::HeadlessGame game;
    dialogue_system* story = nullptr;
    game.LoadScene([&] { story = engine::GameObject::Create("dialogue")->AddComponent<dialogue_system>(); });
    game.Step();
    // The shift of 3 puts different kinds of line at the same position: where the first chapter
    // has speech with a flag command, the second has plain narration.
    const engine::TextAssetRef chapters[2] = {engine::TextAsset::Make("a", MakeScript(8u << 20)),
                                              engine::TextAsset::Make("b", MakeScript(8u << 20, 3))};
    int64_t bytes = 0;
    int turn = 0;
    for (auto _ : state) {
        // The flip happens before the lookup, so the first iteration parses chapters[1], the
        // second chapters[0].
        story->textAsset = chapters[turn ^= 1];
        story->resetdata_();
        story->getdataLength();
        story->getdictionarydata();
        // The two chapters can differ slightly in size, so the bytes are added up per iteration
        // instead of multiplied at the end.
        bytes += static_cast<int64_t>(story->textAsset->text.size());
        benchmark::DoNotOptimize(story->dialogue_list.data());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ParseAlternatingChapters)->Unit(benchmark::kMillisecond);

// The pictures the script names, as empty files (the headless host only checks they exist).
void AddPictures(const std::string& dataFolder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(dataFolder) / "resources";
    // These match {Call_1:hero_smile} and {SetBG_inn_night} in ScriptLine; a new picture command
    // there needs its file added here.
    for (const char* picture : {"character/hero_smile.png", "background/inn_night.png"}) {
        fs::create_directories((root / picture).parent_path());
        std::ofstream(root / picture) << "";
    }
    engine::Resources::SetRoot(root.string());
}

void BM_ResumeToLine5000(benchmark::State& state) {
    engine::HeadlessGame game;
    // The pictures go into the game's own data folder, so the game must exist first, and they are
    // in place before any line is replayed.
    AddPictures(game.dataFolder());
    dialogue_system* story = nullptr;
    SaveManager* save = nullptr;
    game.LoadScene([&] {
        engine::GameObject::Create("player")->AddComponent<playerdata_>();
        save = engine::GameObject::Create("save")->AddComponent<SaveManager>();
        story = engine::GameObject::Create("dialogue")->AddComponent<dialogue_system>();
    });
    game.Step();
    std::string script = "【Group_1】\n";
    for (int i = 0; i < 5200; ++i) {
        std::string line = ScriptLine(i);
        // ScriptLine returns an empty string for every i ending in 7, 520 of the 5200; a word of
        // narration takes its place so that no generated line is blank. All lines stay under the
        // single Group_1 header, unlike MakeScript's groups of 200.
        script += (line.empty() ? "旁白" : line) + "\n";
    }
    story->textAsset = engine::TextAsset::Make("group", script);
    // Loading the script happens before the timed loop, so the iterations measure the resume
    // alone.
    story->LoadLegacyContent();
    for (auto _ : state) {
        // Set again before each go_dialogue call, so that every iteration asks for the same resume
        // point whatever the previous one left behind.
        save->pendingDialogueIndex = 5000;
        story->go_dialogue(1);
        benchmark::DoNotOptimize(story->index);
    }
}
BENCHMARK(BM_ResumeToLine5000)->Unit(benchmark::kMillisecond);

}  // namespace

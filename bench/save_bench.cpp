// Saving and loading a game in the middle of a long chapter: a story engine on line 4,999 of a
// 5,000-line group, 500 story flags. A save writes the slot file and the index (both atomically,
// so two fsyncs each); a load reads the slot back into the player record and the flag store; a
// load and resume also switches to the story scene, which parses the chapter and replays the
// 4,999 earlier lines silently.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/playerdata_.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/TextAsset.h"
#include "platform/text/Label.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace engine;

constexpr int kLines = 5000;
constexpr int kFlags = 500;

// One group of kLines lines: mostly speech, every tenth a flag command, every fiftieth a portrait.
std::string LongChapter() {
    std::string script = "【Group_1】\n";
    for (int i = 0; i < kLines; ++i) {
        if (i % 50 == 0) {
            script += "{Call_1:hero}甲：山道上只聽得見馬蹄聲。\n";
        } else if (i % 10 == 0) {
            script += "{addflag:flag_" + std::to_string(i % kFlags) + ":1}\n";
        } else {
            script += "乙：第" + std::to_string(i) +
                      "句，<color=#FF0000>風雨欲來</color>，山道上只聽得見馬蹄聲。\n";
        }
    }
    return script;
}

// Scene "Explore": record, save store, flag store with kFlags flags, and a story engine on the
// chapter's last line.
void BuildExplore() {
    GameObject::Create("player")->AddComponent<playerdata_>()->story_group = 1;
    GameObject::Create("saves")->AddComponent<SaveManager>();
    auto* flags = GameObject::Create("flags")->AddComponent<FlagManager>();
    for (int i = 0; i < kFlags; ++i) flags->SetFlag("flag_" + std::to_string(i), i);
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    auto* story = GameObject::Create("dialogue")->AddComponent<dialogue_system>();
    story->textComponent =
        GameObject::CreateWith<RectTransform>("text", canvas->transform())->AddComponent<Label>();
    story->textComponent->setText("乙：第4999句，<color=#FF0000>風雨欲來</color>，山道上只聽得見馬蹄聲。");
    story->lines.assign(kLines, "乙：風雨欲來，山道上只聽得見馬蹄聲。");
    story->index = kLines - 1;
}

// Scene "dialogueScene": a story engine that starts the record's chapter at once.
void BuildStory(const std::shared_ptr<ChapterData>& chapter) {
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    auto* story = GameObject::Create("dialogue")->AddComponent<dialogue_system>();
    story->textComponent =
        GameObject::CreateWith<RectTransform>("text", canvas->transform())->AddComponent<Label>();
    story->canCall = true;
    story->mainChapters = {chapter};
}

void BM_Save(benchmark::State& state) {
    HeadlessGame game;
    game.LoadScene(BuildExplore, 0, "Explore");
    game.Step();
    for (auto _ : state) {
        if (!SaveManager::instance->Save(0, "")) state.SkipWithError("the save failed");
        game.logs().Clear();
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
    HeadlessGame game;
    game.LoadScene(BuildExplore, 0, "Explore");
    game.Step();
    SaveManager::instance->Save(0, "");
    for (auto _ : state) {
        if (!SaveManager::instance->Load(0)) state.SkipWithError("the load failed");
        game.logs().Clear();
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_LoadAndResume(benchmark::State& state) {
    auto chapter = std::make_shared<ChapterData>();
    chapter->dialogueAsset = TextAsset::Make("long", LongChapter());
    HeadlessGame game;
    game.engine().RegisterScene(1, "dialogueScene", [chapter] { BuildStory(chapter); });
    game.LoadScene(BuildExplore, 0, "Explore");
    game.Step();
    SaveManager::instance->Save(0, "");
    for (auto _ : state) {
        if (!SaveManager::instance->Load(0)) state.SkipWithError("the load failed");
        SceneManager::LoadScene("dialogueScene");
        game.Step(2);  // the load at the end of the first frame, the story start in the second
        const dialogue_system* story = FindObjectOfType<dialogue_system>();
        if (!story || story->index != kLines - 1)
            state.SkipWithError("the story did not resume at the saved line");
        game.logs().Clear();
    }
}
BENCHMARK(BM_LoadAndResume)->Unit(benchmark::kMillisecond);

}  // namespace

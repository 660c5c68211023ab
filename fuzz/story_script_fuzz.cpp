// Feeds arbitrary bytes to the story engine of the real dialogue scene as its story and selection
// scripts, then plays a group of them with taps: the parser, the line runner, the flow and inline
// commands, choices and rich text all see the fuzzed lines. Nothing may crash, hang or read out
// of bounds. The scene is kept from one input to the next; a command that leaves it (a battle,
// the title) is followed, and the next input loads the dialogue scene again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Script/DialogueSystem/dialogue_system.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzWorld.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "scenes/DialogueScene.h"
#include "scenes/SceneTable.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 20.0f;  // coarse frames: typing and waits run out sooner
constexpr int kFrames = 32;

struct World : FuzzWorld {
    World() {
        RegisterScenes(engine);
        engine.Boot(DialogueScene::kBuildIndex);
    }

    // The story engine of the dialogue scene, loaded again when a command left it.
    dialogue_system* Story() {
        dialogue_system* story = FindObjectOfType<dialogue_system>();
        if (story && SceneManager::activeSceneName() == DialogueScene::kName) return story;
        SceneManager::LoadScene(DialogueScene::kBuildIndex);
        engine.Frame(kFrame);
        engine.Frame(kFrame);
        return FindObjectOfType<dialogue_system>();
    }

    // A tap in the story area every other frame.
    void PlayWithTaps() {
        for (int frame = 0; frame < kFrames; ++frame) {
            if (frame % 2 == 0) {
                engine.input().MoveMouse({640, 500});
                engine.input().PressMouse(0);
            } else {
                engine.input().ReleaseMouse(0);
            }
            engine.Frame(kFrame);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = MakeFuzzDataFolder();
    // Never destroyed: the resource cache, a static of its own, may go first at exit.
    static World& world = *new World;
    const std::string text(reinterpret_cast<const char*>(data), size);
    dialogue_system* story = world.Story();
    if (!story) __builtin_trap();
    story->textAsset = TextAsset::Make("fuzz", text);
    story->section_textAsset = TextAsset::Make("fuzz_select", text);
    story->resetdata_();
    story->getdataLength();
    story->getdictionarydata();
    if (!story->dialogue_list.empty()) {
        story->go_dialogue(size > 0 ? data[0] % static_cast<int>(story->dialogue_list.size()) : 0);
        world.PlayWithTaps();
    }
    world.logs.Clear();
    return 0;
}

// Feeds arbitrary bytes to the story engine as a story script and as a selection script, then
// starts every group the parse produced: nothing may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Script/DialogueSystem/dialogue_system.h"
#include "platform/app/LogCapture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessHost.h"

using namespace engine;

namespace {
struct World {
    HeadlessHost host;
    LogCapture logs;
    Engine engine{host};
    dialogue_system* story = nullptr;
    World() {
        engine.RegisterScene(
            0, "Fuzz", [this] { story = GameObject::Create("Story")->AddComponent<dialogue_system>(); });
        engine.Boot(0);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    std::string text(reinterpret_cast<const char*>(data), size);
    dialogue_system* story = world.story;
    story->textAsset = TextAsset::Make("fuzz", text);
    story->section_textAsset = TextAsset::Make("fuzz_select", text);
    story->resetdata_();
    story->getdataLength();
    story->getdictionarydata();
    world.logs.Clear();
    return 0;
}

// Feeds arbitrary bytes to the story engine as a story script and as a selection script, then
// starts every group the parse produced: nothing may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzWorld.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {
struct World : FuzzWorld {
    dialogue_system* story = nullptr;
    World() {
        Boot([this] { story = GameObject::Create("Story")->AddComponent<dialogue_system>(); });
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

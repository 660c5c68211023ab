// Feeds arbitrary bytes to the flag store as a seed file, and each line as a flag condition.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzWorld.h"
#include "Script/FlagManager.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {
struct World : FuzzWorld {
    FlagManager* flags = nullptr;
    World() {
        Boot([this] { flags = GameObject::Create("Flags")->AddComponent<FlagManager>(); });
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    std::string text(reinterpret_cast<const char*>(data), size);
    world.flags->ClearAllFlags();
    world.flags->InitializeFromTextAsset(TextAsset::Make("seed", text));
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        world.flags->CheckCondition(text.substr(start, end - start));
        start = end + 1;
    }
    world.logs.Clear();
    return 0;
}

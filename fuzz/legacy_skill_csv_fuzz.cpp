// Feeds arbitrary bytes to the legacy skill table reader as its CSV text, then walks what it
// read the way the battle and the book switch do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Script/reader/skilllibrary_.h"
#include "fuzz/FuzzWorld.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {
struct World : FuzzWorld {
    skilllibrary_* reader = nullptr;
    World() {
        Boot([this] { reader = GameObject::Create("r")->AddComponent<skilllibrary_>(); });
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    world.logs.Clear();
    skilllibrary_& r = *world.reader;
    r.csvFile = TextAsset::Make("fuzz", std::string(reinterpret_cast<const char*>(data), size));
    r.LoadSkillsFromCSV();
    size_t total = 0;
    for (const auto& [id, list] : r.skillsByBookID) {
        total += list.size();
        if (r.FindBookSkills(id) != &list) __builtin_trap();
        for (const skill& s : list) (void)(s.skill_power + static_cast<float>(s.buffs_to_self.size()));
    }
    if (total != r.allSkills.size()) __builtin_trap();
    return 0;
}

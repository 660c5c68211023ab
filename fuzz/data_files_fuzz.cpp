// Feeds arbitrary bytes, as the file on disk, to the stores that read the data folder's own files:
// the settings, the read history and the achievements, each through its real loader. None may
// crash, hang or trip a sanitizer, and what each keeps must be sane.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Script/Achievement/AchievementManager.h"
#include "Script/SaveSystem/ReadHistory.h"
#include "Script/SettingPanel.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzWorld.h"
#include "platform/core/GameObject.h"
#include "platform/io/Files.h"

using namespace engine;

namespace {

// The data folder is set before the engine boots, so nothing reads the folder the game uses.
struct World : FuzzWorld {
    World() {
        Boot([] {});
    }
};

// A plain write: the atomic one syncs to disk, far too slow for a fuzzer's pace.
void Put(const char* name, const uint8_t* data, size_t size) {
    std::ofstream(Files::DataPath(name), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Wakes a fresh store of type T on the file and removes it again at the end of a frame.
template <class T, class Check>
void Wake(World& world, Check check) {
    GameObject* object = GameObject::Create("store");
    check(*object->AddComponent<T>());
    world.engine.Destroy(object);
    world.engine.Frame(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = MakeFuzzDataFolder();
    static World world;

    Put("game_settings.json", data, size);
    SettingPanel::ResetForTest();
    const float bgm = SettingPanel::BGMVolume();
    const float sfx = SettingPanel::SFXVolume();
    if (!(bgm >= 0 && bgm <= 1 && sfx >= 0 && sfx <= 1)) std::abort();
    SettingPanel::ResolutionIndex();

    Put("read_history.json", data, size);
    Wake<ReadHistory>(world, [](ReadHistory& history) {
        if (history.dirty()) std::abort();  // loading alone never asks for a write
    });

    Put("achievements.json", data, size);
    Wake<AchievementManager>(world, [](AchievementManager& achievements) {
        if (achievements.UnlockedCount() < 0) std::abort();
    });

    world.logs.Clear();
    return 0;
}

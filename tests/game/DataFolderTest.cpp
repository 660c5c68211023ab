// What the kept stores find in the data folder at start: leftovers of writes that a crash or a kill
// cut short are removed, whoever wrote them, unless that writer is still running.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Script/Achievement/AchievementManager.h"
#include "Script/SaveSystem/ReadHistory.h"
#include "Script/SaveSystem/SaveFileReader.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SettingPanel.h"
#include "platform/app/LogCapture.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"
#include "platform/text/Label.h"
#include "scenes/SceneTable.h"

using namespace engine;

namespace {

TEST(DataFolderTest, LeftoverTemporariesOfTheStoresAreRemovedAtLoad) {
    const std::vector<std::string> saveLeftovers = {".save_meta.json.tmp99999999-0",
                                                    ".save_slot_3.json.tmp99999999-7"};
    const std::vector<std::string> savesKept = {".save_slot_4.json.tmp1-2",  // a live writer's
                                                ".save_slot_5.json.tmp"};
    SettingPanel::ResetForTest();
    HeadlessGame game;
    // 99999999 is above any pid Linux hands out: that writer is gone. Pid 1 always runs.
    const std::vector<std::string> leftovers = {
        ".game_settings.json.tmp99999999-0", ".game_settings.json.tmp99999999-12",
        ".read_history.json.tmp99999999-3", ".achievements.json.tmp99999999-4"};
    const std::vector<std::string> kept = {".game_settings.json.tmp1-0",  // a live writer's
                                           ".read_history.json.tmpx-1", "read_history.json.bak",
                                           ".achievements.json.tmp5"};
    for (const auto& name : leftovers) ASSERT_TRUE(Files::WriteAllText(Files::DataPath(name), "{"));
    for (const auto& name : kept) ASSERT_TRUE(Files::WriteAllText(Files::DataPath(name), "{"));
    ASSERT_TRUE(Files::CreateFolder(Files::DataPath("saves")));
    for (const auto& names : {saveLeftovers, savesKept}) {
        for (const auto& name : names)
            ASSERT_TRUE(Files::WriteAllText(Files::DataPath("saves/" + name), "{"));
    }

    SettingPanel::Data();
    game.LoadScene([] {
        GameObject::Create("saves")->AddComponent<SaveManager>();
        GameObject::Create("history")->AddComponent<ReadHistory>();
        GameObject::Create("achievements")->AddComponent<AchievementManager>();
    });
    game.Step();

    std::vector<std::string> want = kept;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Files::ListFiles(game.dataFolder()), want);
    std::vector<std::string> saves = Files::ListFiles(Files::DataPath("saves"));
    std::erase_if(saves, [](const std::string& name) { return !name.starts_with("."); });
    EXPECT_EQ(saves, savesKept);
    SettingPanel::ResetForTest();
}

// With no per-user folder the title says that nothing will be kept, and the stores write nothing
// anywhere: not into the folder the game was started from.
TEST(DataFolderTest, WithoutADataFolderTheTitleSaysSoAndNothingIsWritten) {
    SettingPanel::ResetForTest();
    HeadlessGame game;
    RegisterScenes(game.engine());
    const std::filesystem::path started = std::filesystem::current_path();
    const std::filesystem::path working = std::filesystem::path(game.dataFolder()) / "working";
    std::filesystem::create_directories(working);
    std::filesystem::current_path(working);
    Files::SetDataFolder("");

    game.engine().Boot(0);
    game.Step(3);
    auto notice = [] {
        for (Label* label : FindObjectsOfType<Label>(true)) {
            if (label->gameObject()->name() == "NoDataFolder") return label;
        }
        return static_cast<Label*>(nullptr);
    };
    ASSERT_NE(notice(), nullptr);
    EXPECT_TRUE(notice()->gameObject()->activeInHierarchy());
    EXPECT_EQ(notice()->text(), "找不到存檔資料夾：這次的存檔、設定與成就都無法保存");
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[SaveManager] 無法建立存檔資料夾"));
    EXPECT_FALSE(SaveManager::instance->Save(0, ""));
    ReadHistory::instance->MarkRead(0, 1, 2);
    for (SettingPanel* settings : FindObjectsOfType<SettingPanel>(true)) settings->SetLanguageCN();
    EXPECT_EQ(notice()->text(), "找不到存档文件夹：这次的存档、设置与成就都无法保存");
    game.Step(3);
    EXPECT_TRUE(std::filesystem::is_empty(working)) << "nothing was written where the game started";

    std::filesystem::current_path(started);
    Files::SetDataFolder(game.dataFolder());
    SceneManager::LoadScene(0);
    game.Step(3);
    ASSERT_NE(notice(), nullptr);
    EXPECT_FALSE(notice()->gameObject()->activeSelf()) << "with a data folder the title says nothing";
    SettingPanel::ResetForTest();
}

// A hand-edited or damaged number never reaches a field it does not fit: the field keeps its
// default and a warning names it, in every file of the data folder (the settings have their own
// table in the settings tests).
TEST(DataFolderTest, NumbersOutOfRangeInSavesAndTheIndexTakeDefaultsWithAWarning) {
    LogCapture logs;
    SaveData slot;
    ASSERT_TRUE(SaveFileReader::ReadSlot(
        R"({"storyChapter": 1e20, "storyGroup": 3, "dialogueIndex": -3000000000, "tiPo": 1e39, "shenShi": 1e309,
            "flags": [{"key": "a", "value": 1e10}, {"key": "b", "value": 2}]})",
        slot));
    EXPECT_EQ(slot.storyChapter, 0);
    EXPECT_EQ(slot.storyGroup, 3);
    EXPECT_EQ(slot.dialogueIndex, 0);
    EXPECT_EQ(slot.tiPo, 0.0f);
    ASSERT_EQ(slot.flags.size(), 2u);
    EXPECT_EQ(slot.flags[0].value, 0);
    EXPECT_EQ(slot.flags[1].value, 2);
    EXPECT_EQ(slot.shenShi, 0.0f) << "beyond double range: this field only, not the whole slot";
    for (const char* field : {"SaveData.storyChapter", "SaveData.dialogueIndex", "SaveData.tiPo",
                              "SaveData.shenShi", "FlagEntry.value"})
        EXPECT_TRUE(logs.Contains(LogLevel::Warning, field)) << field;

    logs.Clear();
    std::string index = R"({"slots": [{"slotIndex": 1e300, "isEmpty": false})";
    for (int i = 1; i < 50; ++i) index += ", {}";
    SaveMetaList meta;
    ASSERT_TRUE(SaveFileReader::ReadMeta(index + "]}", meta));
    EXPECT_EQ(meta.slots[0].slotIndex, 0);
    EXPECT_FALSE(meta.slots[0].isEmpty);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "SlotMeta.slotIndex: 1e+300 is out of range"));
}

}  // namespace

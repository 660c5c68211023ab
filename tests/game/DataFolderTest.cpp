// What the kept stores find in the data folder at start: leftovers of writes that a crash or a kill
// cut short are removed, whoever wrote them, unless that writer is still running.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Script/Achievement/AchievementManager.h"
#include "Script/SaveSystem/ReadHistory.h"
#include "Script/SaveSystem/SaveFileReader.h"
#include "Script/SettingPanel.h"
#include "platform/app/LogCapture.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"

using namespace engine;

namespace {

TEST(DataFolderTest, LeftoverTemporariesOfTheStoresAreRemovedAtLoad) {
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

    SettingPanel::Data();
    game.LoadScene([] {
        GameObject::Create("history")->AddComponent<ReadHistory>();
        GameObject::Create("achievements")->AddComponent<AchievementManager>();
    });
    game.Step();

    std::vector<std::string> want = kept;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Files::ListFiles(game.dataFolder()), want);
    SettingPanel::ResetForTest();
}

// A hand-edited or damaged number never reaches a field it does not fit: the field keeps its
// default and a warning names it, in every file of the data folder (the settings have their own
// table in the settings tests).
TEST(DataFolderTest, NumbersOutOfRangeInSavesAndTheIndexTakeDefaultsWithAWarning) {
    LogCapture logs;
    SaveData slot;
    ASSERT_TRUE(SaveFileReader::ReadSlot(
        R"({"storyChapter": 1e20, "storyGroup": 3, "dialogueIndex": -3000000000, "tiPo": 1e39,
            "flags": [{"key": "a", "value": 1e10}, {"key": "b", "value": 2}]})",
        slot));
    EXPECT_EQ(slot.storyChapter, 0);
    EXPECT_EQ(slot.storyGroup, 3);
    EXPECT_EQ(slot.dialogueIndex, 0);
    EXPECT_EQ(slot.tiPo, 0.0f);
    ASSERT_EQ(slot.flags.size(), 2u);
    EXPECT_EQ(slot.flags[0].value, 0);
    EXPECT_EQ(slot.flags[1].value, 2);
    for (const char* field :
         {"SaveData.storyChapter", "SaveData.dialogueIndex", "SaveData.tiPo", "FlagEntry.value"})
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

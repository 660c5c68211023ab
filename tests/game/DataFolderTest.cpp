// What the kept stores find in the data folder at start: leftovers of writes that a crash or a kill
// cut short are removed, whoever wrote them, unless that writer is still running.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Script/Achievement/AchievementManager.h"
#include "Script/SaveSystem/ReadHistory.h"
#include "Script/SettingPanel.h"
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

}  // namespace

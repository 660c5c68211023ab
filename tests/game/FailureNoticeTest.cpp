// Failures a player must see, on the title scene's own panels and tapped by a finger as on a
// phone: a settings save onto a full disk, a load that fails and a tap on a damaged row. Each
// notice shows in the interface language, leaves the panel's buttons working, and goes when the
// next attempt succeeds or the panel is opened again.
#include <gtest/gtest.h>

#include <string>

#include "Script/SaveSystem/SaveManager.h"
#include "Script/SettingPanel.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"
#include "platform/text/Label.h"
#include "scenes/SceneTable.h"
#include "tests/game/TouchInput.h"
#include "tests/sdl/ScreenPoints.h"

using namespace engine;

namespace {

// The label of that name somewhere under the object named `panel`, inactive ones included.
Label* LabelIn(const std::string& panel, const std::string& name) {
    for (Label* label : FindObjectsOfType<Label>(true)) {
        if (label->gameObject()->name() != name) continue;
        for (const GameObject* p = label->gameObject()->parent(); p; p = p->parent()) {
            if (p->name() == panel) return label;
        }
    }
    return nullptr;
}

// The label's text when the player can see it; "" when it is hidden.
std::string Shown(const Label* label) {
    return label && label->gameObject()->activeInHierarchy() ? label->text() : std::string();
}

std::string SlotFile(int slot) { return Files::DataPath("saves/save_slot_" + std::to_string(slot) + ".json"); }

class FailureNoticeTest : public ::testing::Test {
protected:
    FailureNoticeTest() {
        SettingPanel::ResetForTest();
        RegisterScenes(game.engine());
    }
    ~FailureNoticeTest() override {
        Files::FailWritesForTest(0);
        SettingPanel::ResetForTest();
    }
    void Boot() {
        game.engine().Boot(0);
        game.Step(3);
    }
    void Tap(const std::string& button, size_t n = 0) {
        touch::Tap(game, CentreOfNth(button, n));
        game.Step(2);
    }
    HeadlessGame game;
};

TEST_F(FailureNoticeTest, SettingsSaveOntoAFullDiskSaysSoUntilASaveGoesThroughOrThePanelReopens) {
    Boot();
    Tap("MenuButton", 3);  // 設定
    Label* notice = LabelIn("SettingsPanel", "SaveFailed");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Shown(notice), "");

    Files::FailWritesForTest(1);
    Tap("SaveButton");
    EXPECT_TRUE(game.logs().Contains(LogLevel::Error, "[SettingPanel] 存檔失敗: "));
    EXPECT_EQ(Shown(notice), "設定儲存失敗（無法寫入），關閉遊戲後改動不會保留");
    EXPECT_FALSE(Files::Exists(Files::DataPath("game_settings.json")));

    // The buttons beside it still answer, and the notice follows the language switch.
    Tap("CNButton");
    EXPECT_EQ(SettingPanel::CurrentLanguage(), "cn");
    EXPECT_EQ(Shown(notice), "设置保存失败（无法写入），关闭游戏后改动不会保留");
    Tap("SaveButton");
    EXPECT_EQ(Shown(notice), "") << "a save that goes through hides it";
    EXPECT_TRUE(Files::Exists(Files::DataPath("game_settings.json")));

    Files::FailWritesForTest(1);
    Tap("SaveButton");
    ASSERT_NE(Shown(notice), "");
    Tap("CloseButton");
    EXPECT_EQ(FindObjectOfType<SettingPanel>(), nullptr) << "closed with the notice up";
    Tap("MenuButton", 3);
    EXPECT_EQ(Shown(notice), "") << "a new opening starts clean";
}

TEST_F(FailureNoticeTest, LoadPanelSaysWhyADamagedRowOrAFailedLoadDoesNothing) {
    Files::CreateFolder(Files::DataPath("saves"));
    ASSERT_TRUE(Files::WriteAllText(SlotFile(0), "{}"));
    ASSERT_TRUE(Files::WriteAllText(SlotFile(1), "{ \"slotIndex\": 1,"));
    Boot();
    ASSERT_TRUE(SaveManager::instance->HasSave(0));
    // Spoilt after the store listed it, as by another program or a failing disk.
    ASSERT_TRUE(Files::WriteAllText(SlotFile(0), "{ broken"));
    Tap("MenuButton", 1);  // 讀檔
    Label* failed = LabelIn("SavePanel", "LoadFailed");
    Label* damaged = LabelIn("SavePanel", "DamagedSlot");
    ASSERT_NE(failed, nullptr);
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(Shown(failed) + Shown(damaged), "");

    Tap("SaveSlot", 1);
    EXPECT_EQ(Shown(damaged), "這個存檔已損壞，無法讀取");
    Tap("SaveSlot", 0);
    EXPECT_EQ(Shown(failed), "讀檔失敗（存檔無法使用），目前進度未變動");
    EXPECT_EQ(Shown(damaged), "") << "one notice at a time";
    EXPECT_TRUE(game.logs().Contains(LogLevel::Error, "[SavePanelUI] 讀檔失敗: Slot 1"));
    Tap("SaveSlot", 2);  // an empty row: nothing to say, and the old notice would mislead
    EXPECT_EQ(Shown(failed) + Shown(damaged), "");

    Tap("SaveSlot", 1);
    ASSERT_NE(Shown(damaged), "");
    Tap("CloseButton");
    Tap("MenuButton", 1);
    EXPECT_EQ(Shown(failed) + Shown(damaged), "") << "a new opening starts clean";
}

}  // namespace

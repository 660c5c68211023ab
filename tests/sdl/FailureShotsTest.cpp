// Screenshots of the failures a player must see, through the real renderer in both languages: a
// settings save onto a full disk, a tap on a damaged save row and a load that fails. Each screen
// is also checked for texts running into each other or into the buttons.
#include <gtest/gtest.h>

#include <string>

#include "Script/SaveSystem/SaveManager.h"
#include "Script/SettingPanel.h"
#include "platform/core/Find.h"
#include "platform/io/Files.h"
#include "platform/text/Label.h"
#include "scenes/SceneTable.h"
#include "tests/sdl/LayoutCheck.h"
#include "tests/sdl/ScreenPoints.h"
#include "tests/sdl/SdlTestDriver.h"

using namespace engine;

namespace {

struct Language {
    const char* code;
    const char* settingsFailed;
    const char* damagedRow;
    const char* loadFailed;
};

const Language kLanguages[] = {
    {"tc", "設定儲存失敗（無法寫入），關閉遊戲後改動不會保留", "這個存檔已損壞，無法讀取",
     "讀檔失敗（存檔無法使用），目前進度未變動"},
    {"cn", "设置保存失败（无法写入），关闭游戏后改动不会保留", "这个存档已损坏，无法读取",
     "读档失败（存档无法使用），当前进度未变动"},
};

// The visible label of that name, or null.
const Label* ShownLabel(const std::string& name) {
    for (const Label* label : FindObjectsOfType<Label>()) {
        if (label->gameObject()->name() == name) return label;
    }
    return nullptr;
}

struct FailureShots : testing::TestWithParam<Language> {
    const Language& language = GetParam();
    SdlTestDriver driver{1280, 720};

    void SetUp() override { SettingPanel::ResetForTest(); }
    void TearDown() override {
        Files::FailWritesForTest(0);
        SettingPanel::ResetForTest();
    }
    // Saves the screen and expects `notice` on it with `text`, clear of every other text.
    void Look(const std::string& screen, const std::string& notice, const std::string& text) {
        driver.Step(2);
        driver.Shot("failure_" + screen + "_" + language.code);
        const Label* shown = ShownLabel(notice);
        ASSERT_NE(shown, nullptr) << screen;
        EXPECT_EQ(shown->text(), text) << screen;
        for (const std::string& p : LayoutCheck(driver.host().ScreenSize()).Problems())
            ADD_FAILURE() << screen << ": " << p;
    }
};

TEST_P(FailureShots, SettingsSaveDamagedRowAndFailedLoadAreShown) {
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("game_settings.json"),
                                    std::string(R"({"language": ")") + language.code + "\"}"));
    Files::CreateFolder(Files::DataPath("saves"));
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("saves/save_slot_0.json"),
                                    R"({"saveTime": "2024/05/01 20:15", "chapterLabel": "第一章：山門",)"
                                    R"( "contentText": "山門前的石階上積著薄雪"})"));
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("saves/save_slot_1.json"), "{ \"slotIndex\": 1,"));
    RegisterScenes(driver.engine());
    driver.engine().Boot(0);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(3);

    driver.Click(CentreOfNth("MenuButton", 3));  // settings
    Files::FailWritesForTest(1);
    driver.Click(CentreOf("SaveButton"));
    Look("settings_save", "SaveFailed", language.settingsFailed);
    driver.Click(CentreOf("CloseButton"));

    // Spoilt after the store listed it, so the row shows a save that then fails to load.
    ASSERT_TRUE(SaveManager::instance->HasSave(0));
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("saves/save_slot_0.json"), "{ broken"));
    driver.Click(CentreOfNth("MenuButton", 1));  // load
    driver.Click(CentreOfNth("SaveSlot", 1));
    Look("damaged_row", "DamagedSlot", language.damagedRow);
    driver.Click(CentreOfNth("SaveSlot", 0));
    Look("load", "LoadFailed", language.loadFailed);
}

INSTANTIATE_TEST_SUITE_P(Languages, FailureShots, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.code); });

}  // namespace

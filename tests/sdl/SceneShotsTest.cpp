// Screenshots of the game's scenes as a player sees them, driven through the real renderer with
// clicks where a player would click. The pictures land in the build folder's screenshots/.
#include <gtest/gtest.h>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/SettingPanel.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/DialogueScene.h"
#include "scenes/SceneTable.h"
#include "tests/sdl/ScreenPoints.h"
#include "tests/sdl/SdlTestDriver.h"

using namespace engine;

namespace {
struct SceneShots : testing::Test {
    SdlTestDriver driver{1280, 720};
    void SetUp() override {
        SettingPanel::ResetForTest();
        RegisterScenes(driver.engine());
    }
    void TearDown() override { SettingPanel::ResetForTest(); }
};
}  // namespace

TEST_F(SceneShots, TitleAndSettingsInBothLanguages) {
    driver.engine().Boot(0);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(3);
    ASSERT_FALSE(driver.Shot("title_tc").empty());

    // The fourth menu button opens the settings panel.
    driver.Click(CentreOfNth("MenuButton", 3));
    auto* panel = FindObjectOfType<SettingPanel>();
    ASSERT_NE(panel, nullptr) << "the settings panel did not open";
    driver.Shot("settings_tc");

    driver.Click(CentreOf("CNButton"));
    EXPECT_EQ(SettingPanel::CurrentLanguage(), "cn");
    driver.Shot("settings_cn");
    driver.Click(CentreOf("CloseButton"));
    EXPECT_EQ(FindObjectOfType<SettingPanel>(), nullptr);
    driver.Shot("title_cn");
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

// Without a data folder the title says that nothing will be kept.
TEST_F(SceneShots, TitleWithoutADataFolderSaysSo) {
    const std::string folder = Files::DataFolder();
    Files::SetDataFolder("");
    driver.engine().Boot(0);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(3);
    Files::SetDataFolder(folder);
    const Label* notice = nullptr;
    for (const Label* label : FindObjectsOfType<Label>()) {
        if (label->gameObject()->name() == "NoDataFolder") notice = label;
    }
    ASSERT_NE(notice, nullptr) << "the notice shows";
    EXPECT_EQ(notice->text(), "找不到存檔資料夾：這次的存檔、設定與成就都無法保存");
    driver.Shot("title_no_data_folder");
}


// The prologue from a new game: the opening page, a typed line with portraits over a
// background, the first choice, and the dialogue log from the menu.
TEST_F(SceneShots, PrologueThroughTheFirstChoice) {
    driver.engine().Boot(DialogueScene::kBuildIndex);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(150);
    auto* story = FindObjectOfType<dialogue_system>();
    ASSERT_NE(story, nullptr);
    auto pageOpen = [story] { return story->exDialogueBox && story->exDialogueBox->activeSelf(); };
    EXPECT_TRUE(pageOpen());
    driver.Shot("story_exdialogue");

    const Vector2 storyArea{400, 600};
    for (int i = 0; i < 40 && (pageOpen() || !story->player_1 || !story->player_1->sprite); ++i) {
        driver.Click(storyArea);
        driver.Step(90);
    }
    ASSERT_FALSE(pageOpen());
    driver.Step(60);
    driver.Shot("story_line");

    for (int i = 0; i < 40 && !story->AnyChoiceShown(); ++i) {
        driver.Click(storyArea);
        driver.Step(90);
    }
    ASSERT_TRUE(story->AnyChoiceShown());
    driver.Step(30);
    driver.Shot("story_choice");

    driver.Click(CentreOf("MenuButton"));
    ASSERT_TRUE(story->rightClickMenuPanel->activeSelf());
    driver.Click(CentreOfNth("MenuItem", 0));  // 對話紀錄
    driver.Step(5);
    EXPECT_TRUE(story->onUI);
    driver.Shot("story_log");
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

// Save in the middle of the prologue from the menu, go back to the title, load the slot, and
// find the same line with the same portraits and background.
TEST_F(SceneShots, SaveThenLoadFromTheTitleResumesTheLine) {
    driver.engine().Boot(DialogueScene::kBuildIndex);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(60);
    auto* story = FindObjectOfType<dialogue_system>();
    const Vector2 storyArea{400, 600};
    for (int i = 0; i < 40 && !(story->player_2 && story->player_2->sprite); ++i) {
        driver.Click(storyArea);
        driver.Step(90);
    }
    ASSERT_TRUE(story->player_2->sprite);
    driver.Step(90);
    const int line = story->index;
    const std::string shown = story->textComponent->text();

    driver.Click(CentreOf("MenuButton"));
    driver.Click(CentreOfNth("MenuItem", 1));  // 存檔
    ASSERT_TRUE(story->savePanelUI->IsOpen());
    driver.Click(CentreOfNth("SaveSlot", 0));
    driver.Shot("save_panel");
    driver.Click(CentreOf("CloseButton"));
    ASSERT_FALSE(story->savePanelUI->IsOpen());

    driver.Click(CentreOf("MenuButton"));
    driver.Click(CentreOfNth("MenuItem", 4));  // 回到標題
    driver.Step(5);
    ASSERT_EQ(SceneManager::activeSceneName(), "TitleScene");
    driver.Click(CentreOfNth("MenuButton", 1));  // 讀取進度
    driver.Click(CentreOfNth("SaveSlot", 0));
    driver.Step(120);
    ASSERT_EQ(SceneManager::activeSceneName(), "dialogueScene");
    story = FindObjectOfType<dialogue_system>();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->index, line);
    EXPECT_EQ(story->textComponent->text(), shown);
    EXPECT_TRUE(story->player_0->sprite && story->player_2->sprite && story->background_->sprite);
    driver.Shot("after_load");
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

// The dialogue scene with Simplified chosen: a line with its speakers, the menu, the save panel
// and its overwrite question, the log and both end panels, every interface text in Simplified.
TEST_F(SceneShots, DialogueScenePanelsInSimplified) {
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("game_settings.json"), R"({"language": "cn"})"));
    driver.engine().Boot(DialogueScene::kBuildIndex);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(60);
    auto* story = FindObjectOfType<dialogue_system>();
    ASSERT_NE(story, nullptr);
    const Vector2 storyArea{400, 600};
    for (int i = 0; i < 40 && !(story->player_0->sprite && story->player_1->sprite); ++i) {
        driver.Click(storyArea);
        driver.Step(90);
    }
    driver.Step(60);
    driver.Shot("cn_story_line");

    driver.Click(CentreOf("MenuButton"));
    ASSERT_TRUE(story->rightClickMenuPanel->activeSelf());
    driver.Shot("cn_menu");
    driver.Click(CentreOfNth("MenuItem", 1));  // save
    ASSERT_TRUE(story->savePanelUI->IsOpen());
    driver.Click(CentreOfNth("SaveSlot", 0));
    driver.Shot("cn_save_panel");
    driver.Click(CentreOfNth("SaveSlot", 0));
    ASSERT_TRUE(story->savePanelUI->confirmPanel->activeSelf());
    driver.Shot("cn_save_confirm");
    driver.Click(CentreOf("NoButton"));
    driver.Click(CentreOf("CloseButton"));
    ASSERT_FALSE(story->savePanelUI->IsOpen());

    driver.Click(CentreOf("MenuButton"));
    driver.Click(CentreOfNth("MenuItem", 0));  // log
    driver.Step(5);
    driver.Shot("cn_log");
    driver.Click(CentreOf("CloseButton"));
    EXPECT_FALSE(story->dialogueLogPanel->activeSelf());

    story->callAction("{gameover}");
    driver.Step(5);
    driver.Shot("cn_gameover");
    story->gameoverPanel->SetActive(false);
    story->callAction("{gameclear}");
    driver.Step(5);
    driver.Shot("cn_gameclear");
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

// A save onto a full disk: the panel says it failed and the row keeps the empty mark.
TEST_F(SceneShots, FailedSaveIsShownOnThePanel) {
    driver.engine().Boot(DialogueScene::kBuildIndex);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(60);
    auto* story = FindObjectOfType<dialogue_system>();
    ASSERT_NE(story, nullptr);
    story->savePanelUI->OpenSaveMode();
    driver.Step(2);
    ASSERT_TRUE(story->savePanelUI->IsOpen());
    Files::FailWritesForTest(2);
    driver.Click(CentreOfNth("SaveSlot", 0));
    Files::FailWritesForTest(0);
    driver.Step(2);
    ASSERT_TRUE(story->savePanelUI->saveFailedNotice->activeSelf());
    EXPECT_EQ(story->savePanelUI->saveFailedNotice->GetComponent<Label>()->text(),
              "存檔失敗（無法寫入），原有存檔未變動");
    EXPECT_FALSE(SaveManager::instance->HasSave(0));
    driver.Shot("save_failed");
}

// A slot file that no longer parses shows as damaged in the load panel and, in save mode, asks
// before it is overwritten; the rows under the question take no presses.
TEST_F(SceneShots, DamagedSlotIsShownAndAskedAbout) {
    Files::CreateFolder(Files::DataPath("saves"));
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("saves/save_slot_1.json"), "{ \"slotIndex\": 1,"));
    driver.engine().Boot(DialogueScene::kBuildIndex);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(60);
    auto* story = FindObjectOfType<dialogue_system>();
    // Past the opening page, where the menu does not open.
    for (int i = 0; i < 20 && (story->exDialogueBox->activeSelf() || story->delaying); ++i) {
        driver.Click({400, 600});
        driver.Step(90);
    }
    driver.Click(CentreOf("MenuButton"));
    driver.Click(CentreOfNth("MenuItem", 2));  // 讀檔
    ASSERT_TRUE(story->savePanelUI->IsOpen());
    driver.Shot("load_panel_damaged");
    driver.Click(CentreOfNth("SaveSlot", 1));
    EXPECT_TRUE(story->savePanelUI->IsOpen()) << "a damaged row does not load";
    driver.Click(CentreOf("CloseButton"));

    driver.Click(CentreOf("MenuButton"));
    driver.Click(CentreOfNth("MenuItem", 1));  // 存檔
    driver.Click(CentreOfNth("SaveSlot", 1));
    ASSERT_TRUE(story->savePanelUI->confirmPanel->activeSelf());
    driver.Shot("save_overwrite_damaged");
    const Vector2 row4 = CentreOfNth("SaveSlot", 3);
    driver.Click({row4.x - 380, row4.y});  // a stray press on a row, beside the question
    EXPECT_FALSE(SaveManager::instance->HasSave(3));
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

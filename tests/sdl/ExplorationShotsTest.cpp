// Screenshots of the exploration scene through the real renderer, in both languages: a free
// round, a place preview, the place panel, the training animation, an extra-content page on the dialogue canvas,
// the save panel over a place event's dialogue and that save loaded from the title. The pictures
// land in the build folder's screenshots/.
#include <gtest/gtest.h>

#include <utility>

#include "Script/DialogueSystem/StoryLine.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/SettingPanel.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/exploremanager/eventplace_button.h"
#include "Script/playerdata_.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/ExplorationScene.h"
#include "scenes/SceneTable.h"
#include "tests/sdl/LayoutCheck.h"
#include "tests/sdl/ScreenPoints.h"
#include "tests/sdl/SdlTestDriver.h"

using namespace engine;

namespace {
struct ExplorationShots : testing::TestWithParam<bool> {
    SdlTestDriver driver{1280, 720};
    void SetUp() override {
        SettingPanel::ResetForTest();
        RegisterScenes(driver.engine());
        driver.engine().Boot(0);
        driver.host().SetResolution(1280, 720, WindowMode::Windowed);
        driver.Step(2);
    }
    void TearDown() override { SettingPanel::ResetForTest(); }
    void EnterAt(float round) {
        FindObjectOfType<playerdata_>()->eventround = round;
        SceneManager::LoadSceneAsync(ExplorationScene::kBuildIndex);
        driver.Step(100);
        if (!GetParam()) FindObjectOfType<SettingPanel>(true)->SetLanguageCN();
        driver.Step(2);
    }
    std::string Name(const char* what) const {
        return std::string("explore_") + what + (GetParam() ? "_tc" : "_cn");
    }
};
}  // namespace

TEST_P(ExplorationShots, FreeRoundPlaceTrainingAndExtraContent) {
    EnterAt(0);
    ASSERT_EQ(SceneManager::activeSceneName(), ExplorationScene::kName);
    ASSERT_FALSE(driver.Shot(Name("free_round")).empty());

    driver.Click(CentreOf("Button15"));  // 宅邸大廳
    driver.Shot(Name("place_preview"));

    driver.Click(CentreOf("TrainingSlot2"));
    driver.Click(CentreOf("Button2"));  // 確定訓練
    driver.Step(200);
    EXPECT_TRUE(FindObjectOfType<eventmanager_>()->isTrainingAnimPlaying);
    driver.Shot(Name("training"));

    EnterAt(1);
    FindObjectOfType<eventmanager_>()->Rest();  // round 2 plays extra content
    driver.Step(150);
    driver.Shot(Name("extra_content"));
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

TEST_P(ExplorationShots, SaveInAPlaceEventLoadedFromTheTitle) {
    EnterAt(0);
    driver.Click(CentreOf("Button15"));  // 宅邸大廳
    driver.Click(CentreOf("Button1"));   // 確定前往
    driver.Step(10);
    dialogue_system* story = FindObjectOfType<dialogue_system>();
    // The group's second spoken line, after the portrait commands at its top.
    std::vector<int> spoken;
    for (int i = 0; i < static_cast<int>(story->lines.size()); ++i)
        if (!StoryLine::IsCommandOnlyLine(story->lines[i])) spoken.push_back(i);
    ASSERT_GE(spoken.size(), 2u);
    const int second = spoken[1];
    for (int i = 0; i < 20 && story->index < second; ++i) {
        driver.Click({640, 420});
        driver.Step(20);
    }
    ASSERT_EQ(story->index, second);
    driver.Step(120);
    const std::string text = story->textComponent->text();
    driver.Click(CentreOf("Button12"));  // 存檔 on the dialogue canvas
    driver.Shot(Name("save_panel_over_place_event"));
    auto* panel = FindObjectOfType<SavePanelUI>();
    ASSERT_NE(panel, nullptr);
    panel->ClosePanel();
    ASSERT_TRUE(SaveManager::instance->Save(0, ""));

    SceneManager::LoadScene(0);
    driver.Step(5);
    ASSERT_TRUE(SaveManager::instance->Load(0));
    SceneManager::LoadScene(std::exchange(SaveManager::instance->pendingSceneName, std::string()));
    driver.Step(100);
    story = FindObjectOfType<dialogue_system>();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->index, second);
    EXPECT_EQ(story->textComponent->text(), text);
    driver.Shot(Name("loaded_place_event"));
}

// The morning run's gain and dialogue, then the old notes the story sets up, shown as a thing
// the player holds: not in the framed look of the buttons, and nothing on it takes a tap.
TEST_P(ExplorationShots, MorningRunGainAndTheSetUpItem) {
    EnterAt(0);
    driver.Click(CentreOf("Button30"));  // 晨跑
    driver.Step(200);
    auto* rounds = FindObjectOfType<eventmanager_>();
    EXPECT_TRUE(rounds->isTrainingAnimPlaying);
    driver.Shot(Name("morning_run_gain"));
    driver.Click({640, 360});
    driver.Step(120);
    EXPECT_TRUE(rounds->dialogue_Canvas->activeSelf());
    driver.Shot(Name("morning_run_dialogue"));
    for (int i = 0; i < 10 && rounds->dialogue_Canvas->activeSelf(); ++i) {
        driver.Click({640, 420});
        driver.Step(60);
    }
    EXPECT_FALSE(rounds->dialogue_Canvas->activeSelf());
    EXPECT_EQ(rounds->currentRound, 0);

    EnterAt(1);
    rounds = FindObjectOfType<eventmanager_>();
    rounds->Rest();  // round 2 gives the old notes
    driver.Step(150);
    for (int i = 0; i < 30 && rounds->currentRound < 3; ++i) {
        driver.Click({640, 420});
        driver.Step(60);
    }
    driver.Step(120);
    ASSERT_EQ(rounds->currentRound, 3);
    GameObject* notes = rounds->setup_callaction.at(0).openbutton.at(0).get();
    EXPECT_TRUE(notes->activeSelf());
    driver.Shot(Name("setup_item"));
    std::vector<Image*> images;
    notes->GetComponentsInChildren<Image>(images);
    for (const Image* image : images) {
        EXPECT_NE(image->type, Image::Type::Sliced) << image->gameObject()->name() << " is framed like a button";
        EXPECT_FALSE(image->raycastTarget) << image->gameObject()->name();
    }
    EXPECT_EQ(notes->GetComponentInChildren<Selectable>(), nullptr);
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

// The place panel over a free round with a place's hint showing: titled with the name on the
// button, between the round's objective and the row of the hint, with nothing on the screen out
// of place.
TEST_P(ExplorationShots, ThePlacePanelUnderTheObjective) {
    EnterAt(4);
    driver.Click(CentreOf("Button15"));  // 宅邸大廳: its hint shows
    eventplace_button* arena = nullptr;
    for (eventplace_button* place : FindObjectsOfType<eventplace_button>(true))
        if (place->placeName == "比武場") arena = place;
    ASSERT_NE(arena, nullptr);
    arena->TapToPreview();  // no event in round 4
    driver.Step(2);
    EXPECT_EQ(arena->eventTitleText->text(), GetParam() ? "比武場" : "比武场");
    driver.Shot(Name("place_panel"));
    for (const std::string& problem : LayoutCheck(driver.host().ScreenSize()).Problems())
        ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Languages, ExplorationShots, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "tc" : "cn"; });

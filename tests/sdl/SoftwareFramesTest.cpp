// The software path draws only the pixels that changed, leaves idle motion where it was between
// its own frames, lays a drifting background under a kept layer of what stays put above it, and
// blends large fills itself. Whatever it did, the window must show what drawing the whole frame
// shows: these walks compare the two at frame after frame of the game's own screens.
#include <gtest/gtest.h>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/SettingPanel.h"
#include "Script/battle/battlemag.h"
#include "Script/playerdata_.h"
#include "platform/app/Random.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "scenes/BattleScene.h"
#include "scenes/DialogueScene.h"
#include "scenes/SceneTable.h"
#include "tests/sdl/ScreenPoints.h"
#include "tests/sdl/SdlTestDriver.h"

using namespace engine;

namespace {

struct SoftwareFrames : testing::Test {
    SdlTestDriver driver{1280, 720, RendererKind::Software};
    void SetUp() override {
        SettingPanel::ResetForTest();
        Random::InitState(5);
        RegisterScenes(driver.engine());
    }
    void TearDown() override { SettingPanel::ResetForTest(); }

    // Steps `frames` frames, comparing after every `every`-th.
    void StepComparing(int frames, int every, const char* where) {
        for (int f = 1; f <= frames; ++f) {
            driver.Step();
            if (f % every == 0) {
                EXPECT_EQ(driver.WindowAgainstWholeFrame(), 0) << where << ", frame " << f;
            }
        }
    }
    // The tournament bout, from the title's record; true once its dice panel shows.
    bool EnterBattle(int tutorialDone) {
        playerdata_* record = FindObjectOfType<playerdata_>();
        if (!record) return false;
        record->battle_id = "tournament";
        record->battletutorial = tutorialDone;
        SceneManager::LoadSceneAsync(BattleScene::kBuildIndex);
        driver.Step(26);
        EXPECT_EQ(driver.WindowAgainstWholeFrame(), 0) << "the opening";
        for (int i = 0; i < 900 && !(Battle() && Battle()->dicepanel && Battle()->dicepanel->activeSelf()); ++i)
            driver.Step();
        return Battle() && Battle()->dicepanel->activeSelf();
    }
    static battlemag* Battle() { return FindObjectOfType<battlemag>(); }
    double ScreensDrawn(long long pixelsBefore) {
        const Vector2Int size = driver.host().ScreenSize();
        return static_cast<double>(driver.host().pixelsDrawn() - pixelsBefore) / (static_cast<double>(size.x) * size.y);
    }
};

}  // namespace

// The title floats over a still picture: only the part it floats over is drawn again.
TEST_F(SoftwareFrames, TheTitleShowsWhatAWholeFrameDraws) {
    driver.engine().Boot(0);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(30);
    const long drawn = driver.host().framesDrawn();
    const long long pixels = driver.host().pixelsDrawn();
    StepComparing(180, 9, "title");
    const long floated = driver.host().framesDrawn() - drawn;
    EXPECT_GT(floated, 3) << "the title did not float";
    EXPECT_LT(ScreensDrawn(pixels), 0.5 * static_cast<double>(floated)) << "the float redrew whole screens";
    driver.MoveMouse(CentreOfNth("MenuButton", 0));
    StepComparing(30, 3, "a menu button under the pointer");
}

// Lines type over portraits and the choice rows sway: typing repaints a few glyphs, not the
// screen.
TEST_F(SoftwareFrames, TheStoryShowsWhatAWholeFrameDraws) {
    driver.engine().Boot(DialogueScene::kBuildIndex);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(150);
    auto* story = FindObjectOfType<dialogue_system>();
    ASSERT_NE(story, nullptr);
    const Vector2 storyArea{400, 600};
    for (int i = 0; i < 40 && (story->exDialogueBox->activeSelf() || !story->player_1->sprite); ++i) {
        driver.Click(storyArea);
        driver.Step(90);
    }
    driver.Step(60);
    // A line typing after a click (a portrait slides in first), compared as it types.
    driver.Click(storyArea);
    StepComparing(30, 2, "a portrait entering");
    const long drawn = driver.host().framesDrawn();
    const long long pixels = driver.host().pixelsDrawn();
    StepComparing(60, 3, "typing");
    const long typed = driver.host().framesDrawn() - drawn;
    EXPECT_GT(typed, 5) << "the line did not type";
    EXPECT_LT(ScreensDrawn(pixels), 0.05 * static_cast<double>(typed)) << "typing redrew whole screens";

    for (int i = 0; i < 40 && !story->AnyChoiceShown(); ++i) {
        driver.Click(storyArea);
        driver.Step(90);
    }
    ASSERT_TRUE(story->AnyChoiceShown());
    StepComparing(120, 10, "choice");
    driver.MoveMouse(CentreOf(story->Selection[0]->transform()));
    StepComparing(30, 5, "choice under the pointer");
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

// The battle's background drifts under panels, a dim and the dice: waiting draws it under the
// kept layer, the dice reveal and a hover repaint their own parts, and the drift goes on at its
// own rate through all of it.
TEST_F(SoftwareFrames, TheBattleShowsWhatAWholeFrameDraws) {
    driver.engine().Boot(0);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(2);
    ASSERT_TRUE(EnterBattle(1));
    StepComparing(60, 2, "dice reveal");

    for (int i = 0; i < 600 && Battle()->isDiceRevealing; ++i) driver.Step();
    driver.Step(60);
    const long layered = driver.host().layerFrames();
    StepComparing(240, 7, "waiting for a command");
    EXPECT_GT(driver.host().layerFrames() - layered, 10) << "the drift was not drawn under the kept layer";

    driver.MoveMouse(CentreOf(Battle()->all_button[0]->transform()));
    StepComparing(40, 4, "a command under the pointer");
    driver.MoveMouse({5, 5});
    driver.Step(40);
    StepComparing(120, 6, "waiting again");
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

namespace {
struct SoftwareFramesLooks : SoftwareFrames, testing::WithParamInterface<uint32_t> {};
}  // namespace

// The rolling dice tilt and settle by fractions of a pixel; a frame is drawn again only when a
// corner reaches another whole pixel, so the window keeps dice drawn from positions a little off
// the latest. Drawn from whole pixels, as the change is judged, they are the same pixels. Swept
// over the looks' seeds (6 rolled a die whose frame drew a pixel off), in a window whose picture
// lies between bars.
TEST_P(SoftwareFramesLooks, SettlingDiceShowWhatAWholeFrameDraws) {
    CosmeticRandom::InitState(GetParam());
    driver.engine().Boot(0);
    driver.host().SetResolution(960, 600, WindowMode::Windowed);
    driver.Step(3);
    ASSERT_TRUE(EnterBattle(0));
    StepComparing(56, 7, "dice settling");
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoftwareFramesLooks, testing::Values(6u, 7u, 8u, 9u, 10u, 11u, 142u, 1u));

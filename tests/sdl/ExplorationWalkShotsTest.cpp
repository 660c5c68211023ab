// Rounds 0 to 10 of the exploration scene played through the real renderer as a new player
// plays them, in both languages: a place, a slot training, the morning run, rests, the
// tournament trip into the story and the battle and back, then a save in a round without a
// music cue loaded from the title. At each step the test keeps a screenshot and says (on
// stderr) which round shows and which music plays; the pictures land in screenshots/walk_*.
#include <gtest/gtest.h>

#include <iostream>
#include <utility>

#include "Script/SaveSystem/SaveManager.h"
#include "Script/SettingPanel.h"
#include "Script/audiomanager.h"
#include "Script/battle/battlemag.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/playerdata_.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "scenes/ExplorationScene.h"
#include "scenes/SceneTable.h"
#include "tests/sdl/ScreenPoints.h"
#include "tests/sdl/SdlTestDriver.h"

using namespace engine;

namespace {
// Each language gets its own fixture with a freshly booted driver; the parameter true keeps
// Traditional and false switches to Simplified. The test drives the engine by clicks and counted
// frames, the helpers carry it past dialogues and training animations, and Look records where it
// stands. Since the walk crosses several scenes, the round manager and the music hub are looked up
// again on each call.
struct ExplorationWalk : testing::TestWithParam<bool> {
    SdlTestDriver driver{1280, 720};
    int shot = 0;
    // The boot and its two frames come before the language switch, because the setting panel is
    // searched for among live objects and used without a null check.
    void SetUp() override {
        SettingPanel::ResetForTest();
        RegisterScenes(driver.engine());
        driver.engine().Boot(0);
        driver.host().SetResolution(1280, 720, WindowMode::Windowed);
        driver.Step(2);
        if (!GetParam()) FindObjectOfType<SettingPanel>(true)->SetLanguageCN();
    }
    void TearDown() override { SettingPanel::ResetForTest(); }
    // Null while the scene has no such manager, as Look and DialogueShown allow for.
    eventmanager_* rounds() const { return FindObjectOfType<eventmanager_>(); }
    std::string Music() const {
        const audiomanager* hub = FindObjectOfType<audiomanager>();
        if (!hub || !hub->bgm_as || !hub->bgm_as->isPlaying() || !hub->bgm_as->clip()) return "(silence)";
        return hub->bgm_as->clip()->name();
    }
    // Keeps a picture of the step and says what shows and sounds.
    void Look(const std::string& step) {
        // The running number sorts the pictures in walking order, and the suffix keeps the two
        // languages from overwriting each other.
        const std::string name = "walk_" + std::to_string(shot++) + "_" + step + (GetParam() ? "_tc" : "_cn");
        driver.Shot(name);
        const eventmanager_* r = rounds();
        std::cerr << name << ": scene " << SceneManager::activeSceneName() << " round "
                  << (r ? std::to_string(r->currentRound) : std::string("-")) << " music " << Music() << "\n";
    }
    bool DialogueShown() const { return rounds() && rounds()->dialogue_Canvas->activeSelf(); }
    void ReadDialogue() {
        // Ends as soon as the canvas hides or the manager goes away with its scene. After 40
        // clicks it gives up without failing, so callers check the round afterwards.
        for (int i = 0; i < 40 && DialogueShown(); ++i) {
            driver.Click({640, 420});
            driver.Step(40);
        }
        driver.Step(90);
    }
    void DismissTraining() {
        driver.Step(200);
        driver.Click({640, 360});
        driver.Step(90);
    }
};
}  // namespace

// One continuous playthrough: each part starts from the round the last one reached, so the round
// checks are ASSERTs that stop the walk before clicks land in the wrong place.
TEST_P(ExplorationWalk, RoundsZeroToTenWithTheTournamentTripAndALoadFromTheTitle) {
    FindObjectOfType<playerdata_>()->eventround = 0;
    SceneManager::LoadSceneAsync(ExplorationScene::kBuildIndex);
    driver.Step(100);
    Look("round0_free");
    EXPECT_NE(Music(), "(silence)");

    driver.Click(CentreOf("Button15"));  // 宅邸大廳
    driver.Click(CentreOf("Button1"));   // 確定前往
    driver.Step(60);
    Look("hall_lesson");
    ReadDialogue();  // its {RETURNMAIN} leads into round 1
    ASSERT_EQ(rounds()->currentRound, 1);
    Look("round1_after_place");

    driver.Click(CentreOf("TrainingSlot0"));
    driver.Click(CentreOf("Button2"));  // 確定訓練
    driver.Step(200);
    Look("slot_training");
    driver.Click({640, 360});
    driver.Step(90);
    ASSERT_TRUE(DialogueShown()) << "round 2 plays its extra content";
    Look("round2_extra");
    ReadDialogue();
    ASSERT_EQ(rounds()->currentRound, 3);
    Look("round3_notes");

    // Counts rounds, not clicks: from 3, two rests are enough if each moves on by one.
    while (rounds()->currentRound < 5) {
        driver.Click(CentreOf("Button0"));  // 休息
        driver.Step(90);
        ReadDialogue();
    }
    driver.Click(CentreOf("Button30"));  // 晨跑
    DismissTraining();
    Look("morning_run_dialogue");
    ReadDialogue();
    Look("round5_after_run");
    while (rounds() && rounds()->currentRound < 7) {
        driver.Click(CentreOf("Button0"));
        driver.Step(90);
        ReadDialogue();
    }
    driver.Click(CentreOf("Button0"));  // into round 8: the tournament
    driver.Step(120);
    Look("tournament_story");
    // At most 3000 passes of one click and ten frames, so a stuck story or battle ends the loop
    // and fails the scene check below.
    for (int step = 0; step < 3000 && SceneManager::activeSceneName() != ExplorationScene::kName; ++step) {
        if (SceneManager::activeSceneName() == "battleScene") {
            battlemag* b = FindObjectOfType<battlemag>();
            // The win is forced only in a settled player turn, and battleResultStarted keeps it
            // from being set off again while the result plays.
            if (b && b->enemy && b->currentPhase == BattlePhase::PlayerTurn && !b->isDiceRevealing &&
                !b->battleResultStarted && b->isPlayerTurnStarting) {
                // Only passes divisible by 50 take a picture: a ready turn at pass 150 does, one
                // at 151 does not.
                if (step % 50 == 0) Look("battle");
                b->enemy->curHp = 0;
                b->enemy_statecheck();
            }
        }
        // Runs in story and battle alike, to move on whatever waits for a press.
        driver.Click({640, 200});
        driver.Step(10);
    }
    ASSERT_EQ(SceneManager::activeSceneName(), ExplorationScene::kName);
    driver.Step(100);
    Look("back_from_the_tournament");
    EXPECT_NE(Music(), "(silence)") << "round 9 and after keep music";
    while (rounds()->currentRound < 10) {
        driver.Click(CentreOf("Button0"));
        driver.Step(90);
        ReadDialogue();
    }
    Look("round10");
    ASSERT_TRUE(SaveManager::instance->Save(3, ""));
    SceneManager::LoadScene(0);
    driver.Step(10);
    Look("title");
    ASSERT_TRUE(SaveManager::instance->Load(3));
    // Load leaves the scene's name in pendingSceneName; the exchange takes it and empties the
    // field, so the request is used once.
    SceneManager::LoadScene(std::exchange(SaveManager::instance->pendingSceneName, std::string()));
    driver.Step(100);
    ASSERT_EQ(rounds()->currentRound, 10);
    Look("round10_loaded");
    // Compared by clip name, as a check against silence would pass with any other track.
    EXPECT_EQ(Music(), "sect") << "a round without a cue plays the music of the last one";
    EXPECT_TRUE(rounds()->setup_callaction.at(0).openbutton.at(0)->activeSelf()) << "the old notes";
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, ExplorationWalk, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "tc" : "cn"; });

// Walks every screen a player meets (title, settings, save and achievement panels, character
// creation, dialogue with its page, choice, menu, log and end panels, the exploration free round
// with its panels and player screens, the battle with its panels) at every resolution the
// settings offer and in windows of other shapes (4:3 to 21:9), in both languages, and fails when
// two things to press overlap, when one leaves the screen or touches its edge, when texts run into
// each other or off the screen, or when the bars beside a 16:9 picture show anything but black.
// The screenshots land in the build folder's screenshots/ (layout_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/SettingPanel.h"
#include "Script/TutorialOverlay.h"
#include "Script/battle/battlemag.h"
#include "Script/battle/battlemag_button.h"
#include "Script/battle/ui/BattleSkillConfirmController.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/exploremanager/eventplace_button.h"
#include "Script/exploremanager/traningSlot.h"
#include "Script/playerdata_.h"
#include "platform/app/Random.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Files.h"
#include "platform/ui/Button.h"
#include "scenes/BattleScene.h"
#include "scenes/ExplorationScene.h"
#include "scenes/SceneTable.h"
#include "tests/sdl/LayoutCheck.h"
#include "tests/sdl/ScreenPoints.h"
#include "tests/sdl/SdlTestDriver.h"

using namespace engine;

namespace {
using Window = Vector2Int;

// One run walks the whole game in order, each stage leaving the next one what it needs. Layout
// faults are gathered in problems and reported only in TearDown, so a fault on the title does not
// keep the battle from being looked at.
struct LayoutWalk : testing::TestWithParam<std::tuple<Window, const char*>> {
    Window window = std::get<0>(GetParam());
    std::string language = std::get<1>(GetParam());
    // Declared after window because members are built in that order and the driver takes its size
    // from it. It is mutable so that const methods such as view() can use it.
    mutable SdlTestDriver driver{window.x, window.y};
    std::vector<std::string> problems;

    void SetUp() override {
        SettingPanel::ResetForTest();
        // A fixed seed keeps the random draws the same from run to run, so the screenshots can be
        // compared.
        Random::InitState(5);
        // The language goes in through the settings file, so it must be on disk before Boot. A
        // failed write ends SetUp here and the walk is not run.
        ASSERT_TRUE(
            Files::WriteAllText(Files::DataPath("game_settings.json"), R"({"language": ")" + language + "\"}"));
        RegisterScenes(driver.engine());
        driver.engine().Boot(0);
        driver.host().SetResolution(window.x, window.y, WindowMode::Windowed);
        driver.Step(3);
    }
    void TearDown() override {
        // ADD_FAILURE does not stop the test, so each gathered fault is listed.
        for (const std::string& p : problems) ADD_FAILURE() << p;
        SettingPanel::ResetForTest();
    }

    // Looks at the screen: a screenshot, and every layout fault under the screen's name.
    void Look(const std::string& screen) {
        driver.Step(2);
        // For example, title_1024x768_cn, which names the picture and also starts each fault line.
        const std::string name = screen + "_" + std::to_string(window.x) + "x" + std::to_string(window.y) + "_" +
                                 language;
        driver.Shot("layout_" + name);
        ExpectBlackBars(name);
        // Measured against the picture, not the window: in a 1024x768 window the 16:9 picture is
        // 1024x576, and an element reaching into the remaining 192 rows has left the screen.
        for (const std::string& p : LayoutCheck(driver.engine().viewSize()).Problems())
            problems.push_back(name + ": " + p);
    }
    // The game's picture (16:9) within the window: clicks at fractions of it.
    Vector2 view() const {
        const Vector2Int v = driver.engine().viewSize();
        return {static_cast<float>(v.x), static_cast<float>(v.y)};
    }
    // Rows and columns of the bars, a few pixels apart, that are not black.
    void ExpectBlackBars(const std::string& name) {
        // Samples every third pixel in both directions and skips those inside the picture. A 16:9
        // window has no bars, so nothing is counted there, while 1560x720 leaves 280 columns
        // beside a 1280x720 picture. One channel above zero is enough to count as lit.
        const RectInt v = driver.engine().view();
        SdlTestDriver::Frame frame = driver.Capture();
        ASSERT_TRUE(frame);
        int lit = 0;
        for (int y = 0; y < frame->h; y += 3) {
            for (int x = 0; x < frame->w; x += 3) {
                if (v.Contains(x, y)) continue;
                const Color32 c = SdlTestDriver::Pixel(*frame, x, y);
                if (c.r > 0 || c.g > 0 || c.b > 0) ++lit;
            }
        }
        if (lit > 0) problems.push_back(name + ": " + std::to_string(lit) + " lit pixels in the bars");
    }
    // Many objects share a name, so n picks one of them, counting from zero.
    void Press(const std::string& button, size_t n = 0) { driver.Click(CentreOfNth(button, n)); }
    void Tap(const Component* c) { driver.Click(CentreOf(c->transform())); }
    // The condition is tested before each step, so one that already holds costs no frame. Running
    // out of frames is not reported: the caller simply goes on.
    void StepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) driver.Step();
    }

    void Title() {
        Look("title");
        Press("MenuButton", 3);
        Look("settings");
        Press("CloseButton");
        Press("MenuButton", 1);
        Look("load_panel");
        Press("CloseButton");
        Press("MenuButton", 2);
        Look("achievements");
        Press("CloseButton");
        // Entry 0 comes last because it leaves the title for character creation; the panels before
        // it close back onto the menu.
        Press("MenuButton", 0);
        Look("creation");
        Press("TalentButton", 1);
        Look("creation_talent");
        Press("ConfirmTalent");
        Look("creation_chosen");
        Press("Button25");  // 踏入江湖
        driver.Step(60);
    }

    void Dialogue() {
        auto* story = FindObjectOfType<dialogue_system>();
        ASSERT_NE(story, nullptr);
        // A fraction of the picture, so the click lands on the same part of the page at every
        // size: (384, 576) at 1280x720.
        const Vector2 storyArea{view().x * 0.3f, view().y * 0.8f};
        Look("story_page");
        // Reads on until the page box is gone and a portrait has its sprite, so that the next look
        // shows a spoken line. The 90 frames give each click time to play out, and 40 clicks are
        // the limit.
        for (int i = 0; i < 40 && (story->exDialogueBox->activeSelf() || !story->player_1->sprite); ++i) {
            driver.Click(storyArea);
            driver.Step(90);
        }
        driver.Step(60);
        Look("story_line");
        Press("MenuButton");
        Look("story_menu");
        Press("MenuItem", 0);
        Look("story_log");
        Press("CloseButton");
        Press("MenuButton");
        Press("MenuItem", 1);
        Look("save_panel");
        Press("SaveSlot", 0);
        // The first press fills the slot; the second finds it taken and brings up the overwrite
        // question, which NoButton declines.
        Press("SaveSlot", 0);
        Look("save_overwrite");
        Press("NoButton");
        Press("CloseButton");
        for (int i = 0; i < 40 && !story->Selection[0]->activeSelf(); ++i) {
            driver.Click(storyArea);
            driver.Step(90);
        }
        driver.Step(30);
        Look("story_choice");
        // The two endings are called up directly instead of being played to. The first panel is
        // hidden before the second command, or both would be in the next picture.
        story->callAction("{gameover}");
        Look("story_gameover");
        story->gameoverPanel->SetActive(false);
        story->callAction("{gameclear}");
        Look("story_gameclear");
    }

    void Exploration() {
        playerdata_* record = FindObjectOfType<playerdata_>();
        // The record is filled in before the scene loads, so that the scene starts from these
        // values.
        record->eventround = 0;
        record->i0101 = record->i0203 = record->i0302 = "1";
        SceneManager::LoadSceneAsync(ExplorationScene::kBuildIndex);
        driver.Step(100);
        // Every place open at once, as on the days whose objective is the seventh.
        for (eventplace_button* place : FindObjectsOfType<eventplace_button>(true)) place->gameObject()->SetActive(true);
        Look("explore_free_round");
        LookAtTrainingLevels();
        Press("Button15");  // 宅邸大廳
        Look("explore_place_preview");
        Press("TrainingSlot2");
        Look("explore_training_preview");
        // The training is cancelled first so that the next press confirms the visit to the place.
        Press("Button4");  // 取消 of the training
        Press("Button1");  // 確定前往
        driver.Step(60);
        Look("explore_extra_content");
        // Clicks through the place's dialogue until its canvas closes, at most 30 times, so that
        // the next look shows the exploration screen again.
        for (int i = 0; i < 30 && FindObjectOfType<eventmanager_>()->dialogue_Canvas->activeSelf(); ++i) {
            driver.Click({view().x * 0.5f, view().y * 0.5f});
            driver.Step(30);
        }
        driver.Step(60);
        Look("explore_event_panel");
        Press("PlayerScreenButton", 0);
        Press("BookButton", 0);
        Look("explore_skill_books");
        Press("CloseButton");
        Press("PlayerScreenButton", 1);
        Look("explore_stats");
        Press("CloseButton");
        Press("PlayerScreenButton", 2);
        Look("explore_backpack");
        Press("CloseButton");
        Press("Button29");  // 設置
        Look("explore_settings");
        Press("CloseButton");
        Press("Button12");  // 存檔
        Look("explore_save_panel");
        Press("CloseButton");
    }

    // The slots at their higher levels, whose titles are the longest, then back to the first.
    void LookAtTrainingLevels() {
        // Level 0 comes last to put the slots back for the rest of the walk. It gets no look of
        // its own, since the free round was already looked at.
        for (int level : {1, 2, 0}) {
            for (const auto& slot : FindObjectOfType<eventmanager_>()->traningslot) {
                // The flag is set before the slot is bound again, since binding is what brings the
                // new level onto the slot.
                FlagManager::instance->SetFlag(slot->flagName, level);
                slot->BindTrainingData();
            }
            if (level > 0) Look("explore_training_level" + std::to_string(level));
        }
    }

    battlemag* battle() const { return FindObjectOfType<battlemag>(); }
    // Skips empty entries and gives null when no button has the state. Tap dereferences its
    // argument, so ask only for states that have a button.
    battlemag_button* CommandButton(buttonstate s) const {
        for (const auto& b : battle()->all_button)
            if (b && b->mystate == s) return b.get();
        return nullptr;
    }
    void WaitForPlayerTurn() {
        StepUntil(
            [&] {
                return battle()->currentPhase == BattlePhase::PlayerTurn && !battle()->isDiceRevealing &&
                       !battle()->isTurnTransitioning;
            },
            900);
        // Does nothing after a wait that succeeded, as the dice are then no longer revealing; the
        // clicks matter only when the 900 frames ran out.
        for (int i = 0; i < 40 && battle()->isDiceRevealing; ++i) driver.Click({view().x * 0.5f, view().y - 30.0f});
        driver.Step(5);
    }

    void Battle() {
        playerdata_* record = FindObjectOfType<playerdata_>();
        record->battle_id = "tournament";
        // With 0 the tutorial is still to come, and the steps below wait for its overlay.
        record->battletutorial = 0;
        record->i0201 = "1";
        SceneManager::LoadSceneAsync(BattleScene::kBuildIndex);
        driver.Step(24);
        Look("battle_opening");
        StepUntil([&] { return battle()->dicepanel->activeSelf(); });
        driver.Step(50);
        Look("battle_dice");
        StepUntil([&] { return battle()->tutorialOverlay->gameObject()->activeSelf(); }, 900);
        for (int i = 0; i < 60 && !battle()->tutorialOverlay->gameObject()->activeSelf(); ++i)
            driver.Click({view().x * 0.5f, view().y - 30.0f});
        Look("battle_tutorial");
        // Presses through the steps until the overlay hides itself; the battle commands are used
        // only after that.
        while (battle()->tutorialOverlay->gameObject()->activeSelf()) {
            Transform* next = battle()->tutorialOverlay->transform()->Find("Button18");
            ASSERT_NE(next, nullptr);
            driver.Click(CentreOf(next));
        }
        battle()->player->dicePool = {DieFace::JIN, DieFace::QI, DieFace::DING, DieFace::BIAN};
        // Kept equal to the number of faces in the pool, and both are set before checkdice() so
        // that it judges the new pool.
        battle()->player->currentDice = 4;
        battle()->checkdice();
        Look("battle_turn");
        Tap(CommandButton(buttonstate::技能_1));
        driver.Step(10);
        Look("battle_preview");
        Tap(BattleSkillConfirmController::instance->confirmButton.get()->transform()->gameObject()->GetComponent<Image>());
        // A short wait, so that the picture catches the hit while its number is still up.
        driver.Step(12);
        Look("battle_hit");
        // The confirmed skill hands the turn on, so the switch button is tapped only once the
        // player's turn is back.
        WaitForPlayerTurn();
        Tap(CommandButton(buttonstate::切換武功));
        driver.Step(5);
        Look("battle_switch");
        battle()->cancelSwitchSkillPanel();
        driver.Step(5);
        // Resting heals both HP and MP: their two numbers rise side by side.
        battle()->player->curHp = battle()->player->maxHP / 2;
        // Both values must be below their maximum, or there would be no gain to show for one of
        // them.
        battle()->player->curMp = 0;
        Tap(CommandButton(buttonstate::休息));
        driver.Step(5);
        // Confirms only if the panel is up, so the walk works whether or not resting asks first.
        // The order of the tests keeps a null from being dereferenced.
        if (BattleSkillConfirmController::instance && BattleSkillConfirmController::instance->confirmButton &&
            BattleSkillConfirmController::instance->confirmButton->activeSelf())
            Tap(BattleSkillConfirmController::instance->confirmButton.get()->transform()->gameObject()->GetComponent<Image>());
        driver.Step(8);
        Look("battle_rest");
        WaitForPlayerTurn();
        // Ends the fight at once: the state check finds the enemy at zero, and 40 frames bring up
        // the banner.
        battle()->enemy->curHp = 0;
        battle()->enemy_statecheck();
        driver.Step(40);
        Look("battle_win");
    }
};
}  // namespace

TEST_P(LayoutWalk, EveryScreenKeepsItsElementsApartAndOnScreen) {
    Title();
    // The later stages need the story scene and the player record, so the walk stops here if
    // character creation did not lead on.
    ASSERT_EQ(SceneManager::activeSceneName(), "dialogueScene");
    Dialogue();
    Exploration();
    Battle();
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

namespace {
std::vector<Window> Windows() {
    // Sizes become test names, and GoogleTest refuses duplicates, so a size added below must not
    // be among the settings' resolutions already.
    std::vector<Window> windows(SettingPanel::Resolutions.begin(), SettingPanel::Resolutions.end());
    // Windows the player shapes by hand, and the shapes of tablets and phones: 16:10, 4:3, 3:2,
    // 19.5:9 and 21:9.
    for (Window w : {Window{960, 600}, Window{1920, 1200}, Window{1024, 768}, Window{1440, 960}, Window{1560, 720},
                     Window{1720, 720}})
        windows.push_back(w);
    return windows;
}
}  // namespace

// Each window is paired with each language: n resolutions in the settings give (n + 6) x 2 walks.
INSTANTIATE_TEST_SUITE_P(Windows, LayoutWalk, testing::Combine(testing::ValuesIn(Windows()), testing::Values("tc", "cn")),
                         [](const testing::TestParamInfo<LayoutWalk::ParamType>& info) {
                             const Window w = std::get<0>(info.param);
                             // Gives names such as 1024x768_cn, using only the letters, digits and
                             // underscores that GoogleTest accepts.
                             return std::to_string(w.x) + "x" + std::to_string(w.y) + "_" + std::get<1>(info.param);
                         });

// Screenshots of the player screens (skill books, stats, backpack, character creation) in both
// interface languages, opened the way a player opens them.
#include <gtest/gtest.h>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/SettingPanel.h"
#include "Script/UI/PlayerStatPanel.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/playerdata_.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/ExplorationScene.h"
#include "scenes/SceneTable.h"
#include "scenes/ScreenTexts.h"
#include "tests/sdl/LayoutCheck.h"
#include "tests/sdl/ScreenPoints.h"
#include "tests/sdl/SdlTestDriver.h"

using namespace engine;

namespace {
// Opens the player screens by clicking named buttons in a 1280 by 720 window and takes a shot of
// each state. SetUp leaves each test on the title; a test then either edits playerdata_ and enters
// exploration, or stays there for character creation. The language is switched on the live
// SettingPanel, so one test covers both without a restart. Most pictures are not compared with
// anything: the checks are on buttons found, equipped book, scene reached and logged errors.
struct PlayerScreensShots : testing::Test {
    SdlTestDriver driver{1280, 720};
    void SetUp() override {
        SettingPanel::ResetForTest();
        RegisterScenes(driver.engine());
        driver.engine().Boot(0);
        driver.host().SetResolution(1280, 720, WindowMode::Windowed);
        driver.Step(3);
    }
    void TearDown() override { SettingPanel::ResetForTest(); }
    // The n-th active button of that name.
    void ClickButton(const std::string& name, size_t n = 0) {
        // The search leaves out inactive objects, so n counts only buttons that are showing. With
        // too few, the ASSERT returns before any click is sent, but the calling test goes on.
        std::vector<Button*> found;
        for (Button* b : FindObjectsOfType<Button>())
            if (b->gameObject()->name() == name) found.push_back(b);
        ASSERT_LT(n, found.size()) << "no button " << name << " #" << n;
        driver.Click(CentreOf(RectTransform::Of(found[n]->transform())));
    }
    // Values the scene should start with must be put in playerdata_ before this call.
    void EnterExploration() {
        SceneManager::LoadSceneAsync(ExplorationScene::kBuildIndex);
        driver.Step(120);
    }
    void UseLanguage(const char* code) {
        // The argument true finds the panel while it is closed, so the language changes without
        // opening it.
        SettingPanel* panel = FindObjectOfType<SettingPanel>(true);
        ASSERT_NE(panel, nullptr);
        // Any code other than tc selects Simplified.
        std::string(code) == "tc" ? panel->SetLanguageTC() : panel->SetLanguageCN();
        driver.Step(2);
    }
};
}  // namespace

TEST_F(PlayerScreensShots, StatusStatsAndBackpackInBothLanguages) {
    // These three are set so that the book list has a third entry: BookButton 2 below counts from
    // zero.
    playerdata_::instance->i0101 = "1";
    playerdata_::instance->i0203 = "1";
    playerdata_::instance->i0302 = "1";
    EnterExploration();
    driver.Shot("explore_free_round");
    for (const char* language : {"tc", "cn"}) {
        UseLanguage(language);
        const std::string suffix = std::string("_") + language;
        ClickButton("PlayerScreenButton", 0);
        ClickButton("BookButton", 2);
        driver.Shot("skillbook" + suffix);
        ClickButton("EquipButton");
        driver.Shot("skillbook_equipped" + suffix);
        ClickButton("CloseButton");
        ClickButton("PlayerScreenButton", 1);
        driver.Shot("stats" + suffix);
        ClickButton("CloseButton");
        ClickButton("PlayerScreenButton", 2);
        driver.Shot("backpack" + suffix);
        ClickButton("CloseButton");
    }
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

// 屬性 with three- and four-digit figures, the widest the panel shows: in both languages each
// number of the attribute column ends at least a character's width before the caption beside it
// in the combat column («10 氣血上限» read as one phrase before).
TEST_F(PlayerScreensShots, StatNumbersStandClearOfTheNextColumn) {
    playerdata_& record = *playerdata_::instance;
    record.體魄 = record.神識 = record.勁道 = record.氣脈 = record.悟性 = 150;
    EnterExploration();
    for (const char* language : {"tc", "cn"}) {
        UseLanguage(language);
        ClickButton("PlayerScreenButton", 1);
        driver.Shot(std::string("stats_wide_") + language);
        const auto* panel = FindObjectOfType<PlayerStatPanel>();
        ASSERT_NE(panel, nullptr);
        const Ref<Label>* numbers[] = {&panel->tmp_體魄, &panel->tmp_神識, &panel->tmp_勁道, &panel->tmp_氣脈,
                                       &panel->tmp_悟性};
        for (int i = 0; i < 5; ++i) {
            const std::string caption = "Name" + std::to_string(ScreenTexts::kMaxHP + i);
            Transform* next = (*numbers[i])->transform()->parent()->Find(caption);
            ASSERT_NE(next, nullptr) << caption;
            Rect number, label;
            ASSERT_TRUE(LayoutCheck::InkBox(**numbers[i], number));
            ASSERT_TRUE(LayoutCheck::InkBox(*next->gameObject()->GetComponent<Label>(), label));
            EXPECT_GE(label.xMin() - number.xMax(), label.height)
                << language << ": " << (*numbers[i])->text() << " against "
                << next->gameObject()->GetComponent<Label>()->text();
        }
        ClickButton("CloseButton");
    }
}

// The status screen in round 0 with one book, then after the elder's talk at 宅邸大廳 gives
// 青霞劍法, and with that book equipped: the list refills at each opening.
TEST_F(PlayerScreensShots, StatusScreenBeforeAndAfterTheElderBook) {
    playerdata_::instance->i0101 = "1";
    // Starts with the first book equipped, so the change to i0102 checked at the end can only come
    // from the clicks.
    playerdata_::instance->player秘籍 = "i0101";
    playerdata_::instance->eventround = 0;
    EnterExploration();
    ClickButton("PlayerScreenButton", 0);
    driver.Shot("skillbook_before_elder");
    ClickButton("CloseButton");
    driver.Click(CentreOf("Button15"));  // 宅邸大廳
    driver.Click(CentreOf("Button1"));   // 確定前往
    // Clicks through the talk until the book is recorded, for at most 60 clicks of 20 frames each.
    // The ASSERT after it tells success from running out.
    for (int i = 0; i < 60 && playerdata_::instance->i0102 != "1"; ++i) {
        driver.Click({640, 420});
        driver.Step(20);
    }
    ASSERT_EQ(playerdata_::instance->i0102, "1") << "the elder's talk gives 青霞劍法";
    // The book arrives before the talk is over, so the rest is clicked away until the dialogue
    // canvas closes and the player buttons can be used.
    for (int i = 0; i < 40 && FindObjectOfType<dialogue_system>() &&
                    FindObjectOfType<eventmanager_>()->dialogue_Canvas->activeSelf();
         ++i) {
        driver.Click({640, 420});
        driver.Step(20);
    }
    driver.Step(100);
    ClickButton("PlayerScreenButton", 0);
    driver.Shot("skillbook_after_elder");
    // Index 1 is the book just gained, listed after i0101.
    ClickButton("BookButton", 1);
    ClickButton("EquipButton");
    driver.Shot("skillbook_elder_equipped");
    EXPECT_EQ(playerdata_::instance->player秘籍, "i0102");
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

// New game on the title menu opens character creation; a talent chosen shows 解除 when clicked
// again; setting out loads the prologue.
TEST_F(PlayerScreensShots, CharacterCreationInBothLanguages) {
    for (const char* language : {"cn", "tc"}) {
        UseLanguage(language);
        const std::string suffix = std::string("_") + language;
        // Each language uses its own pair of talents: 1 and 4 for cn, 2 and 5 for tc.
        const size_t first = suffix == "_cn" ? 1 : 2;
        ClickButton("MenuButton", 0);
        driver.Step(2);
        driver.Shot("creation" + suffix);
        ClickButton("TalentButton", first);
        driver.Shot("creation_talent" + suffix);
        ClickButton("ConfirmTalent");
        ClickButton("TalentButton", first + 3);
        ClickButton("ConfirmTalent");
        // Back to the first talent after confirming another, so the shot shows one already chosen.
        ClickButton("TalentButton", first);
        driver.Shot("creation_chosen" + suffix);
        // Returns to the title menu, where the next pass, and the new game after the loop, look
        // for MenuButton.
        ClickButton("Button33");  // 返回
    }
    ClickButton("MenuButton", 0);
    ClickButton("Button25");  // 踏入江湖
    driver.Step(10);
    EXPECT_EQ(SceneManager::activeSceneName(), "dialogueScene");
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

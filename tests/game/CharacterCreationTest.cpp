// The character creation screen: the roll with scripted draws (cap, wasted draws, the draw
// budget, the extra points), its colours, the talent list file, choosing and removing talents
// by mouse and by touch, the shipped talent texts, and the New game road through the screen to the prologue.
#include <gtest/gtest.h>

#include "Script/playerCreate/ccs.h"
#include "Script/playerCreate/csvreader.h"
#include "Script/ui_translation.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "scenes/CharacterCreationScreen.h"
#include "scenes/ContentAssets.h"
#include "scenes/SceneTable.h"
#include "tests/game/PlayerScreensFixture.h"
#include "tests/game/TouchInput.h"

using namespace engine;

namespace {
class CharacterCreation : public PlayerScreensFixture {
protected:
    // The screen with a talent list file of `talents` and the roll points given, opened.
    void Open(const std::string& talents, int total = 75, int extra = 10) {
        Build([](Transform*) { root = CharacterCreationScreen::Build([] {}); });
        screen = root->GetComponent<ccs>();
        reader = FindObjectOfType<csvreader>(true);
        reader->talent_csvFile = TextAsset::Make("talents", talents);
        screen->total_true = total;
        screen->extraTotal_true = extra;
        root->SetActive(true);
        game.Step();
    }
    std::vector<Button*> TalentButtons() const {
        std::vector<Button*> found;
        for (const TalentData& t : *reader->talentList) found.push_back(t.button.get());
        return found;
    }
    void ClickConfirm() { Click(screen->comfirmbutton->GetComponent<Button>()); }
    static std::string Caption(const Button* b) {
        return b->gameObject()->GetComponentInChildren<Label>()->text();
    }

    static inline GameObject* root = nullptr;
    ccs* screen = nullptr;
    csvreader* reader = nullptr;
};

const Color kChosen{226 / 255.0f, 195 / 255.0f, 135 / 255.0f, 1};
const std::string kOrange = "<color=#FF8F59>2.0</color>";
}  // namespace

TEST_F(CharacterCreation, RollWithScriptedDraws) {
    struct Case {
        int total, extra;
        std::vector<int> draws;  // index, amount, index, amount ...
        std::vector<int> values;
    };
    const Case cases[] = {
        {0, 0, {}, {7, 7, 7, 7, 7}},
        // 13 points fill value 0 to the cap; the draw after it is wasted, the next goes on.
        {49, 2, {0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 2, 1, 3, 2, 3}, {20, 8, 9, 7, 7}},
        // Amounts are cut to what is left, in both phases; extra points pass 20.
        {37, 1, {4, 3, 0, 3}, {8, 7, 7, 7, 9}},
        {100, 3, {}, {23, 20, 20, 20, 20}},
    };
    for (const Case& c : cases) {
        Random::ClearScript();
        Random::ScriptInts(c.draws);
        std::vector<int> v = ccs::Roll(c.total, c.extra);
        if (c.total == 100) std::sort(v.begin(), v.end(), std::greater<>());
        EXPECT_EQ(v, c.values) << c.total;
    }
}

TEST_F(CharacterCreation, PastAHundredPointsTheBudgetRunsOutAndNoExtraPointIsGiven) {
    Random::InitState(3);
    EXPECT_EQ(ccs::Roll(101, 30), std::vector<int>(5, 20));
}

TEST_F(CharacterCreation, ValueColoursAndTheExtraText) {
    const std::pair<int, std::string> cases[] = {{7, "0.7"},
                                                 {16, "1.6"},
                                                 {17, "<color=#FF8F59>1.7</color>"},
                                                 {20, kOrange},
                                                 {21, "<color=#FF2D2D>2.1</color>"},
                                                 {123, "<color=#FF2D2D>12.3</color>"}};
    for (const auto& [tenths, text] : cases) EXPECT_EQ(ccs::ValueText(tenths), text);

    Open("id,name,description\n", 35, 15);
    EXPECT_EQ(screen->extraTMP->text(), "額外加成: 1.5");
    Random::ScriptInts({1, 3, 1, 3, 1, 3, 1, 3, 1, 3});  // the extra points all go to value 1
    screen->random_dice();
    EXPECT_EQ(screen->屬性_TMP->text(), "0.7\n<color=#FF2D2D>2.2</color>\n0.7\n0.7\n0.7");
    screen->extraTotal_true = 0;
    screen->random_dice();
    EXPECT_EQ(screen->extraTMP->text(), "");
}

TEST_F(CharacterCreation, TalentListFile) {
    struct Case {
        const char* text;
        std::vector<std::vector<std::string>> talents;
    };
    const Case cases[] = {
        {"id,name,description", {}},
        {"", {}},
        {"id,name,description\nt01,甲,乙,丙", {{"t01", "甲", "乙"}}},
        {"h\r\n  t1,a b, c \r\n\r\nt2,only\n,,\nt1,dup,again\n",
         {{"t1", "a b", " c"}, {"", "", ""}, {"t1", "dup", "again"}}},
        {"h\nx,名,說明，全形逗號不分格\n\tt3,,", {{"x", "名", "說明，全形逗號不分格"}, {"t3", "", ""}}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> got;
        for (const TalentData& t : csvreader::Parse(c.text)) got.push_back({t.id, t.name, t.description});
        EXPECT_EQ(got, c.talents) << c.text;
    }
}

TEST_F(CharacterCreation, ChoosingAndRemovingATalentThroughItsButton) {
    Open("id,name,description\nt1,甲,一\nt2,乙,二\n");
    std::vector<Button*> buttons = TalentButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(Caption(buttons[1]), "乙");
    EXPECT_FALSE(screen->comfirmbutton->activeSelf());

    Click(buttons[1]);
    EXPECT_EQ(reader->descriptionText->text(), "【<color=#FFBB77>乙</color>】\n二");
    EXPECT_EQ(screen->comfirmbutton_UI->text(), "選擇");
    ClickConfirm();
    EXPECT_EQ(screen->talents, std::vector<std::string>{"t2"});
    EXPECT_EQ(buttons[1]->colors.normalColor, kChosen);
    EXPECT_FALSE(screen->comfirmbutton->activeSelf());
    EXPECT_EQ(screen->current_talent, "");

    Click(buttons[1]);
    EXPECT_EQ(screen->comfirmbutton_UI->text(), "解除");
    ClickConfirm();
    EXPECT_TRUE(screen->talents.empty());
    EXPECT_EQ(buttons[1]->colors.normalColor, Color::white());
    EXPECT_EQ(buttons[1]->colors.highlightedColor, (Color{0.9f, 0.9f, 0.9f, 1}));
    EXPECT_EQ(Caption(buttons[1]), "乙");
    ClickConfirm();  // hidden now: nothing
    EXPECT_TRUE(screen->talents.empty());
    // Nothing reaches the player record.
    EXPECT_TRUE(record->playerTalentIds.empty());
    EXPECT_EQ(record->體魄, 10);
}

// Mended: the chosen look follows the talent, so a talent listed twice shows the same on both
// of its buttons, whichever one chose or removed it. Driven by touch.
TEST_F(CharacterCreation, ATalentListedTwiceLooksChosenOnBothButtons) {
    Open("id,name,description\nt1,甲,一\nt2,乙,二\nt1,丙,三\n");
    std::vector<Button*> buttons = TalentButtons();
    auto tapConfirm = [this] { touch::Tap(game, Centre(screen->comfirmbutton->GetComponent<Button>())); };
    touch::Tap(game, Centre(buttons[0]));
    tapConfirm();
    EXPECT_EQ(screen->talents, std::vector<std::string>{"t1"});
    EXPECT_EQ(buttons[0]->colors.normalColor, kChosen);
    EXPECT_EQ(buttons[2]->colors.normalColor, kChosen);
    EXPECT_EQ(buttons[1]->colors.normalColor, Color::white());
    touch::Tap(game, Centre(buttons[2]));  // the other button of t1 offers to remove it
    EXPECT_EQ(screen->comfirmbutton_UI->text(), "解除");
    tapConfirm();
    EXPECT_TRUE(screen->talents.empty());
    EXPECT_EQ(buttons[0]->colors.normalColor, Color::white()) << "the first button stayed gold";
    EXPECT_EQ(buttons[2]->colors.normalColor, Color::white());
    EXPECT_EQ(Caption(buttons[0]), "甲");
    EXPECT_EQ(Caption(buttons[2]), "丙");
}

// The screen's choices reach no record, so the shipped talent texts may tell a character's past
// but not promise a rule of play.
TEST(CharacterCreationContent, ShippedTalentTextsPromiseNoRule) {
    TextAssetRef asset = ContentAssets::Text(CharacterCreationScreen::kTalentList);
    ASSERT_TRUE(asset);
    const std::vector<TalentData> talents = csvreader::Parse(asset->text);
    ASSERT_EQ(talents.size(), 10u);
    const char* promises[] = {"傷害", "骰",   "回合", "戰鬥", "會心", "更快", "見效", "更重",
                              "略增", "略減", "加成", "提高", "增加", "額外", "出手"};
    for (const TalentData& t : talents)
        for (const char* word : promises)
            EXPECT_EQ(t.description.find(word), std::string::npos) << t.id << " promises: " << word;
}

TEST(CharacterCreationRoad, NewGamePassesThroughTheScreenToThePrologue) {
    SettingPanel::ResetForTest();
    HeadlessGame game;
    RegisterScenes(game.engine());
    game.engine().Boot(0);
    game.Step(2);
    playerdata_::instance->體魄 = 30;
    std::vector<Button*> menu;
    for (Button* b : FindObjectsOfType<Button>())
        if (b->gameObject()->name() == "MenuButton") menu.push_back(b);
    ASSERT_FALSE(menu.empty());
    menu[0]->Press();
    game.Step();
    auto* screen = FindObjectOfType<ccs>();
    ASSERT_NE(screen, nullptr) << "New game did not open character creation";
    EXPECT_EQ(SceneManager::activeSceneName(), "TitleScene");
    EXPECT_EQ(FindObjectOfType<csvreader>()->talentList->size(), 10u);
    auto named = [](const char* name) -> Button* {
        for (Button* b : FindObjectsOfType<Button>())
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    };
    // The screen's backdrop hides the whole title, which is off beneath it and back on its close.
    GameObject* title = FindObjectOfType<ui_translation>(true)->gameObject();
    ASSERT_EQ(title->name(), "TitleCanvas");
    EXPECT_FALSE(title->activeSelf());
    EXPECT_EQ(named("MenuButton"), nullptr);
    ASSERT_NE(named("Button33"), nullptr);
    touch::Tap(game, ScreenCentre(named("Button33")));  // 返回
    EXPECT_TRUE(title->activeSelf());
    EXPECT_FALSE(screen->gameObject()->activeInHierarchy());
    named("MenuButton")->Press();
    game.Step();
    EXPECT_FALSE(title->activeSelf());
    named("Button25")->Press();  // 踏入江湖
    game.Step(5);
    EXPECT_EQ(SceneManager::activeSceneName(), "dialogueScene");
    EXPECT_EQ(playerdata_::instance->體魄, 10);  // the new game's reset, not the roll
    SettingPanel::ResetForTest();
}

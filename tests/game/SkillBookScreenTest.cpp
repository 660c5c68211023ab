// The skill-book screen: book buttons from the owned ids (gaps stay), tier and equipped
// colours, the skill rows and their cost, power and bonus texts, and equipping a book.
#include <gtest/gtest.h>

#include "Script/playerstate/playerstate_manager.h"
#include "platform/core/Find.h"
#include "scenes/ScreenTexts.h"
#include "platform/app/Screen.h"
#include "scenes/SkillBookPanel.h"
#include "tests/game/PlayerScreensFixture.h"
#include "tests/game/ScreenBounds.h"
#include "tests/game/TouchInput.h"

using namespace engine;

namespace {
// Opens the skill-book panel on a prepared library and player record, then lets each test click or
// tap it and compare the widgets with the record. Open must come first, since it sets both `panel`
// and `manager`. The panel reads the record when it is activated, so library, owned ids and
// equipped book are put in place before that.
class SkillBookScreen : public PlayerScreensFixture {
protected:
    // The panel with the given library, opened with the given owned ids.
    void Open(std::shared_ptr<SkillLibrary> library, std::initializer_list<const char*> owned,
              std::string equipped = "") {
        // The lambda captures just the library; it can set `panel` without capturing `this`
        // because that member is static.
        Build([library](Transform* canvas) {
            ScreenTexts texts = ScreenTexts::On(canvas->gameObject());
            panel = SkillBookPanel::Build(canvas, texts);
            // This lookup passes true because the panel has not been opened yet; once it is open,
            // the plain lookup further down is enough.
            FindObjectOfType<playerstate_manager>(true)->skillLibrary = library;
        });
        // A book is owned when the record holds "1" under its id. A failed ASSERT leaves Open but
        // not the test that called it.
        for (const char* id : owned) ASSERT_TRUE(record->TrySetString(id, "1"));
        record->player秘籍 = std::move(equipped);
        panel->SetActive(true);
        game.Step();
        manager = FindObjectOfType<playerstate_manager>();
        ASSERT_NE(manager, nullptr);
    }
    playerstate_button* ButtonAt(int k) const { return manager->all_button[k].get(); }
    // Looks at the object's own flag and not at its parents, so it tells whether the screen
    // switched this element on, whether or not the panel is open.
    bool Shown(const Component* c) const { return c->gameObject()->activeSelf(); }
    Color Caption(int k) const { return ButtonAt(k)->skillnameUGUI->color; }
    void ClickEquip() {
        for (Button* b : FindObjectsOfType<Button>())
            if (b->gameObject()->name() == "EquipButton") Click(b);
    }
    Button* Named(const std::string& name) const {
        // Gives null when no button has the name. Callers pass the result straight on, so the
        // button must exist at that moment.
        for (Button* b : FindObjectsOfType<Button>())
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }

    // Shared by all tests of this fixture and replaced by each Open, so its value means nothing
    // before that call.
    static inline GameObject* panel = nullptr;
    playerstate_manager* manager = nullptr;
};

// Caption colours: grey for tiers 0 and 1, blue for 2, gold for 3 and 7. Orange marks the equipped
// book and takes the place of its tier colour.
const Color kGrey{0.8f, 0.8f, 0.8f, 1}, kBlue{0.33f, 0.78f, 1, 1}, kGold{1, 0.84f, 0.2f, 1},
    kOrange{1, 0.65f, 0.1f, 1};
}  // namespace

// A button's index is the place of its id among the owned ones. The owned i0101 has no library
// entry, so button 0 is hidden and i0102 stays at 1 rather than moving up.
TEST_F(SkillBookScreen, ButtonsKeepTheirPlaceWhenABookIsMissingAndTakeTheTierColour) {
    Open(Library({Book("i0102", 2, skillState::jian, 1), Book("i0103", 0, skillState::dao, 1),
                  Book("i0104", 7, skillState::gun, 1)}),
         {"i0101", "i0102", "i0103", "i0104"});
    EXPECT_FALSE(Shown(ButtonAt(0)));  // i0101 is not in the library
    for (int k : {1, 2, 3}) EXPECT_TRUE(Shown(ButtonAt(k)));
    for (int k = 4; k < SkillBookPanel::kBookButtons; ++k) EXPECT_FALSE(Shown(ButtonAt(k)));
    EXPECT_EQ(ButtonAt(1)->skillnameUGUI->text(), "書i0102");
    EXPECT_EQ(ButtonAt(3)->myBook->bookId, "i0104");
    EXPECT_EQ(Caption(1), kBlue);
    EXPECT_EQ(Caption(2), kGrey);  // tier 0
    EXPECT_EQ(Caption(3), kGold);  // tier 7
    // Opening the screen selects no book, so the skill rows stay hidden until one is clicked.
    for (auto& row : manager->all_skillslot) EXPECT_FALSE(Shown(row.get()));
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "i0101"));
}

// The record names an equipped book that isn't owned. With nothing selected, pressing equip must
// neither clear nor replace that name.
TEST_F(SkillBookScreen, NoOwnedBookLeavesTheScreenEmptyAndTheEquipActionDoesNothing) {
    Open(Library({Book("i0101", 1, skillState::quan, 4)}), {}, "i0101");
    for (auto& b : manager->all_button) EXPECT_FALSE(Shown(b.get()));
    ClickEquip();
    EXPECT_EQ(manager->selectedBook, nullptr);
    EXPECT_EQ(record->player秘籍, "i0101");
}

TEST_F(SkillBookScreen, CostPowerAndBonusTexts) {
    struct Case {
        int mp;
        std::vector<DieFace> faces;
        float power;
        StatType t1;
        float r1;
        StatType t2;
        float r2;
        const char* cost;
        const char* powerText;
        const char* bonus;
    };
    // A cost of 0 or less leaves out the MP part, and faces are joined by "|", an unknown one as
    // its number. A bonus needs both a stat and a rate above 0: None with 0.3 and 悟性 with 0 are
    // both dropped, which leaves a dash. Rates show two decimals, so 0.5 reads 0.50.
    const Case cases[] = {
        {5,
         {DieFace::JIN, DieFace::JIN, DieFace::QI},
         120,
         StatType::勁道,
         0.5f,
         StatType::None,
         0,
         "消耗 5 MP  勁|勁|氣",
         "基本威力(120)",
         "勁道加成(0.50)"},
        {0,
         {DieFace::QI, DieFace::ANY},
         1.5f,
         StatType::None,
         0.3f,
         StatType::悟性,
         0,
         "氣|全",
         "基本威力(1.5)",
         "—"},
        {3,
         {},
         0,
         StatType::體魄,
         0.02f,
         StatType::神識,
         1.25f,
         "消耗 3 MP",
         "基本威力(0)",
         "體魄加成(0.02) + 神識加成(1.25)"},
        {0,
         {DieFace::DING, DieFace::BIAN, static_cast<DieFace>(9)},
         0.8f,
         StatType::None,
         0,
         StatType::氣脈,
         0.1f,
         "定|變|9",
         "基本威力(0.8)",
         "氣脈加成(0.10)"},
        {-2, {}, 2, StatType::None, 0, StatType::None, 0, "", "基本威力(2)", "—"},
    };
    for (const Case& c : cases) {
        SkillEntry e;
        e.mpCost = c.mp;
        e.diceCostFaces = c.faces;
        e.powerPercent = c.power;
        e.skillStatType = c.t1;
        e.statBonusRate = c.r1;
        e.skillStatType2 = c.t2;
        e.statBonusRate2 = c.r2;
        // The three text functions are static and take only the entry, so this test doesn't have
        // to open the panel.
        EXPECT_EQ(playerstate_skillslot::CostText(e), c.cost);
        EXPECT_EQ(playerstate_skillslot::PowerText(e), c.powerText);
        EXPECT_EQ(playerstate_skillslot::BonusText(e), c.bonus);
    }
}

TEST_F(SkillBookScreen, ClickingABookFillsItsRowsInTheInterfaceLanguage) {
    // Six skills against four rows: the rows take the first four and the last two are not shown.
    SkillBookData six = Book("i0201", 2, skillState::jian, 6);
    six.skills[0].mpCost = 4;
    six.skills[0].diceCostFaces = {DieFace::QI};
    Open(Library({Book("i0101", 1, skillState::none, 2), six}), {"i0101", "i0201"});
    // Switched after opening but before the click, so the rows must take the language at the
    // moment they are filled.
    SelectLanguage(false);
    Click(ButtonAt(1));
    ASSERT_EQ(manager->selectedBook->bookId, "i0201");
    for (int i = 0; i < SkillBookPanel::kSkillRows; ++i) {
        playerstate_skillslot* row = manager->all_skillslot[i].get();
        EXPECT_TRUE(Shown(row));
        EXPECT_EQ(row->skillname->text(), "招cn" + std::to_string(i));  // the first four of six
        EXPECT_EQ(row->skilldiceeffect->text(), "被动i0201");
        EXPECT_EQ(row->skill_image->sprite, manager->jian);
    }
    EXPECT_EQ(manager->all_skillslot[0]->skilldecrease->text(), "消耗 4 MP  氣");  // Traditional in both

    Click(ButtonAt(0));  // two skills, no weapon type
    // A book with fewer skills has to hide the rows the previous one filled. Two skills leave rows
    // 0 and 1 shown.
    EXPECT_TRUE(Shown(manager->all_skillslot[1].get()));
    EXPECT_FALSE(Shown(manager->all_skillslot[2].get()));
    EXPECT_FALSE(Shown(manager->all_skillslot[3].get()));
    // The sword image from the book clicked before must be taken away, since this one has no
    // weapon type.
    EXPECT_EQ(manager->all_skillslot[0]->skill_image->sprite, nullptr);
}

TEST_F(SkillBookScreen, EquippingRecoloursTheButtonsAndFillsTheEquippedNames) {
    // The library holds i0000 but the record doesn't own it, so it gets no button: button 0 is
    // i0101 and button 1 is i0301.
    Open(Library({Book("i0000", 1, skillState::quan, 4), Book("i0101", 1, skillState::quan, 4),
                  Book("i0301", 3, skillState::jian, 2)}),
         {"i0101", "i0301"}, "i0101");
    EXPECT_EQ(Caption(0), kOrange);
    EXPECT_EQ(Caption(1), kGold);
    // Mended: the opening shows the equipped book's skills (they stayed empty until an equip).
    EXPECT_EQ(manager->equited_skill_Name[0]->text(), "招0");
    // An empty entry stands for i0000, whose four skills fill the fourth label as well.
    record->player秘籍 = "";
    manager->UpdateEquippedSkillNames();
    EXPECT_EQ(manager->equited_skill_Name[3]->text(), "招3");

    // The click merely selects the book; the record changes when equip is pressed, and the
    // captions follow.
    Click(ButtonAt(1));
    ClickEquip();
    EXPECT_EQ(record->player秘籍, "i0301");
    // The book that was replaced falls back to its tier colour, grey for tier 1.
    EXPECT_EQ(Caption(0), kGrey);
    EXPECT_EQ(Caption(1), kOrange);
    EXPECT_EQ(manager->equited_skill_Name[1]->text(), "招1");
    EXPECT_EQ(manager->equited_skill_Name[2]->text(), "");  // the book has two skills
}

TEST_F(SkillBookScreen, AnEquippedBookTheLibraryLacksLeavesTheNamesEmpty) {
    Open(Library({Book("i0101", 1, skillState::quan, 4)}), {"i0101"});
    // With no book to take names from, the labels are emptied and the id that wasn't found is
    // logged.
    manager->UpdateEquippedSkillNames();  // "" stands for i0000, which this library lacks
    for (auto& label : manager->equited_skill_Name) EXPECT_EQ(label->text(), "");
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "i0000"));
}

// Mended: each opening refills the screen from the record as it is then, so a book gained while
// the screen was closed shows, captions take the language of this opening, and the equipped
// book's skills show at once. Driven by touch, as on a phone.
TEST_F(SkillBookScreen, ReopeningShowsABookGainedMeanwhileInTheCurrentLanguage) {
    // i0102 is in the library from the start but not yet owned, so what changes between the two
    // openings is the record alone.
    Open(Library({Book("i0000", 1, skillState::quan, 4), Book("i0101", 1, skillState::quan, 4),
                  Book("i0102", 2, skillState::jian, 3)}),
         {"i0101"});
    EXPECT_TRUE(Shown(ButtonAt(0)));
    EXPECT_FALSE(Shown(ButtonAt(1)));
    EXPECT_EQ(manager->equited_skill_Name[0]->text(), "招0") << "the default book is equipped";
    touch::Tap(game, Centre(ButtonAt(0)));
    // Makes sure a book was selected before closing; otherwise the null check after reopening
    // would prove nothing.
    ASSERT_NE(manager->selectedBook, nullptr);
    touch::Tap(game, Centre(Named("CloseButton")));
    EXPECT_FALSE(panel->activeSelf());

    ASSERT_TRUE(record->TrySetString("i0102", "1"));  // the elder's book, gained meanwhile
    SelectLanguage(false);
    panel->SetActive(true);
    game.Step();
    EXPECT_TRUE(Shown(ButtonAt(1)));
    // Captions are rewritten too, not just the rows: the same book now begins with the Simplified
    // 书.
    EXPECT_EQ(ButtonAt(0)->skillnameUGUI->text(), "书i0101");
    EXPECT_EQ(ButtonAt(1)->skillnameUGUI->text(), "书i0102");
    EXPECT_EQ(manager->selectedBook, nullptr) << "no hidden book left to equip";
    EXPECT_EQ(manager->equited_skill_Name[0]->text(), "招cn0");
    for (auto& row : manager->all_skillslot) EXPECT_FALSE(Shown(row.get()));

    touch::Tap(game, Centre(ButtonAt(1)));
    touch::Tap(game, Centre(Named("EquipButton")));
    EXPECT_EQ(record->player秘籍, "i0102");
    EXPECT_EQ(Caption(1), kOrange);
    touch::Tap(game, Centre(Named("CloseButton")));
    panel->SetActive(true);
    // A further opening reads the equipped id back from the record and has to show the same mark
    // and names.
    game.Step();
    EXPECT_EQ(Caption(1), kOrange);
    EXPECT_EQ(manager->equited_skill_Name[2]->text(), "招cn2");
    EXPECT_EQ(manager->equited_skill_Name[3]->text(), "") << "the book has three skills";
}

// The screen's frame fits every window: the listed sizes keep it as laid out, a narrower
// window shrinks it rather than cutting its edges off.
TEST_F(SkillBookScreen, TheScreenStaysOnScreenAtEveryWindowSize) {
    Open(Library({Book("i0101", 1, skillState::quan, 4)}), {"i0101"});
    // The frame is what gets measured and scaled, so it is looked up by name; the ASSERT guards
    // the uses below.
    Transform* frame = panel->transform()->Find("Frame");
    ASSERT_NE(frame, nullptr);
    for (Vector2Int size : screenbounds::kSizes) {
        Screen::SetResolution(size.x, size.y, WindowMode::Windowed);
        game.Step(2);
        screenbounds::ExpectOnScreen(frame, size, "status screen");
        // Whole-number test for a 16:9 window: 1280 * 9 and 720 * 16 are both 11520. For 960x600
        // it is 8640 against 9600, so the scale there is not checked, just that the frame fits.
        if (size.x * 9 == size.y * 16) {
            EXPECT_EQ(frame->localScale().x, 1) << screenbounds::Name(size);
        }
    }
    // The window still has the loop's last size, 800x800, so this relies on that entry staying
    // last in kSizes.
    EXPECT_LT(frame->localScale().x, 1) << "the square window (the last size) is narrower than the frame";
    touch::Tap(game, Centre(ButtonAt(0)));  // still answers taps when shrunk
    EXPECT_NE(manager->selectedBook, nullptr);
}

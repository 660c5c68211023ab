// The player screens in the exploration scene: opened from the free-round buttons, over the
// round's controls, equipping a book that a save keeps, and the stat panel after training.
#include <gtest/gtest.h>

#include "Script/SaveSystem/SaveManager.h"
#include "Script/UI/PlayerStatPanel.h"
#include "Script/playerstate/playerstate_manager.h"
#include "platform/ui/Button.h"
#include "tests/game/ExplorationSceneFixture.h"
#include "tests/game/PlayerScreensFixture.h"
#include "tests/game/TouchInput.h"
#include "scenes/UiFactory.h"

using namespace engine;

namespace {
class PlayerScreensInExploration : public ExplorationSceneFixture {
protected:
    void ClickButton(const std::string& name, size_t n = 0) {
        std::vector<Button*> found;
        for (Button* b : FindObjectsOfType<Button>())
            if (b->gameObject()->name() == name) found.push_back(b);
        ASSERT_LT(n, found.size()) << name;
        game.Click(ScreenCentre(found[n]));
        game.Step();
    }
    void OpenStatus() { ClickButton("PlayerScreenButton", 0); }
    // The same presses by a finger, with no hover before them.
    void TouchButton(const std::string& name, size_t n = 0) {
        std::vector<Button*> found;
        for (Button* b : FindObjectsOfType<Button>())
            if (b->gameObject()->name() == name) found.push_back(b);
        ASSERT_LT(n, found.size()) << name;
        touch::Tap(game, ScreenCentre(found[n]));
    }
    std::vector<std::string> ShownBooks() const {
        std::vector<std::string> shown;
        for (const auto& b : Status()->all_button)
            if (b->gameObject()->activeSelf()) shown.push_back(b->skillnameUGUI->text());
        return shown;
    }
    playerstate_manager* Status() const { return FindObjectOfType<playerstate_manager>(); }
};
}  // namespace

TEST_F(PlayerScreensInExploration, EquippingABookFromTheStatusScreenLastsThroughASave) {
    record()->i0102 = "1";
    record()->i0301 = "1";
    Enter(4);
    OpenStatus();
    ASSERT_NE(Status(), nullptr);
    ClickButton("BookButton", 1);
    ASSERT_NE(Status()->selectedBook, nullptr);
    EXPECT_EQ(Status()->selectedBook->bookId, "i0301");
    // The panel lies over the free round: a press where a place button is reaches nothing below.
    eventplace_button* place = OpenPlaces().front();
    game.Click(ScreenCentre(place));
    EXPECT_FALSE(PlaceConfirmController::instance->confirmButton->activeSelf());
    ClickButton("EquipButton");
    EXPECT_EQ(record()->player秘籍, "i0301");
    EXPECT_EQ(Status()->equited_skill_Name[0]->text(), "極意");
    ClickButton("CloseButton");
    EXPECT_EQ(Status(), nullptr);

    ASSERT_TRUE(SaveManager::instance->Save(0, ""));
    record()->player秘籍 = "";
    LoadSlot(0);
    EXPECT_EQ(record()->player秘籍, "i0301");
    OpenStatus();
    EXPECT_EQ(Status()->all_button[1]->skillnameUGUI->color, playerstate_button::equippedColor);
    ExpectNoErrors();
}

TEST_F(PlayerScreensInExploration, TheStatPanelShowsTrainingAtItsNextOpening) {
    Enter(4);
    ClickButton("PlayerScreenButton", 1);
    auto* stats = FindObjectOfType<PlayerStatPanel>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->tmp_maxHP->text(), "100");
    EXPECT_EQ(stats->tmp_attack->text(), "6~12");
    ClickButton("CloseButton");
    Random::ScriptInts({4});  // the first card gives 2 to 4
    Train(0);
    FinishTrainingAnimation();
    ClickButton("PlayerScreenButton", 1);
    EXPECT_EQ(stats->tmp_體魄->text(), "14");
    EXPECT_EQ(stats->tmp_maxHP->text(), "140");
    ExpectNoErrors();
}

TEST_F(PlayerScreensInExploration, TheScreensTextsFollowTheInterfaceLanguage) {
    Enter(4);
    std::vector<std::string> captions;
    auto read = [&] {
        captions.clear();
        for (Button* b : FindObjectsOfType<Button>())
            if (b->gameObject()->name() == "PlayerScreenButton")
                captions.push_back(UiFactory::CaptionOf(b)->text());
    };
    read();
    EXPECT_EQ(captions, (std::vector<std::string>{"狀態", "屬性", "行囊"}));
    UseLanguage(false);
    read();
    EXPECT_EQ(captions, (std::vector<std::string>{"状态", "属性", "行囊"}));
    ClickButton("PlayerScreenButton", 1);
    EXPECT_EQ(FindObjectOfType<PlayerStatPanel>()
                  ->transform()
                  ->Find("Frame")
                  ->Find("Title")
                  ->gameObject()
                  ->GetComponent<Label>()
                  ->text(),
              "人物属性");
}

// Mended: the status screen filled its list only at its first opening, so the elder's book never
// showed until the scene reloaded. By touch: open it in round 0, hear the elder, open it again.
TEST_F(PlayerScreensInExploration, TheElderBookShowsAtTheNextOpeningAndCanBeEquipped) {
    record()->i0101 = "1";
    record()->player秘籍 = "i0101";
    Enter(0);
    TouchButton("PlayerScreenButton", 0);
    ASSERT_NE(Status(), nullptr);
    EXPECT_EQ(ShownBooks(), std::vector<std::string>{"松風拳譜"});
    EXPECT_FALSE(Status()->equited_skill_Name[0]->text().empty()) << "the equipped book shows on opening";
    TouchButton("CloseButton");

    Visit(Place("宅邸大廳"));
    ReadDialogue();
    ASSERT_EQ(record()->i0102, "1") << "the elder gives 青霞劍法";
    TouchButton("PlayerScreenButton", 0);
    EXPECT_EQ(ShownBooks(), (std::vector<std::string>{"松風拳譜", "青霞劍法"}));
    TouchButton("BookButton", 1);
    TouchButton("EquipButton");
    EXPECT_EQ(record()->player秘籍, "i0102");
    EXPECT_EQ(Status()->equited_skill_Name[0]->text(), "青霞一劍");
    ExpectNoErrors();
}

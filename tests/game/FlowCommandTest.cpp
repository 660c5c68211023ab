// Flow command lines: the dispatcher's order and outcomes, choice sets built from Buttonset
// lines, flag branches in normal and reader mode, the chapter card, the swipe transition and
// malformed commands that must warn and stay put.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "StorySceneFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"

using namespace engine;

namespace {

class FlowCommandTest : public StorySceneFixture {
protected:
    void SetUp() override { Build(); }

    // Group 0 is the line under test and a follower; groups 1 and 2 are jump targets.
    void Run(const std::string& line) { Play({{line, "下一句"}, {"第一組"}, {"第二組"}}); }
    bool Advanced() const { return Playing(0) && story->index == 1; }
    bool Stayed() const { return Playing(0) && story->index == 0; }
};

enum class Outcome { Advances, Stays, JumpsTo1, JumpsTo2 };

TEST_F(FlowCommandTest, DispatcherOrderAndOutcomes) {
    struct Case {
        std::string line;
        Outcome outcome;
        bool textboxShown;  // after the command (an advance types the next line, which shows it)
    };
    const Case cases[] = {
        {"{SChap_1}", Outcome::Advances, true},
        {"{Aubgm_1}", Outcome::Advances, true},
        {"{AuStop_now}", Outcome::Advances, true},
        {"{ClearVoice}", Outcome::Advances, true},
        {"{BattleSetting_E01}", Outcome::Advances, true},
        {"{G_2}", Outcome::JumpsTo2, true},
        {"  {G_1}  ", Outcome::JumpsTo1, true},
        {"{EVE_forest}", Outcome::Stays, false},
        {"{Whatever}", Outcome::Stays, false},
        {"{FUNC:fade:x:y:}", Outcome::Stays, true},  // {FUNC without "swipe": waits, box untouched
        // The first test that holds decides: an earlier command wins over a later one.
        {"{Ausfx_2}{G_1}", Outcome::Advances, true},
        {"{EVE}{G_1}", Outcome::JumpsTo1, true},
        {"{ClearVoice}{gameover}", Outcome::Advances, true},
        {"{RETURNMAIN}{S_0}", Outcome::Stays, true},  // "S_" is tested before the return: a choice set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Run(c.line);
        switch (c.outcome) {
            case Outcome::Advances:
                EXPECT_TRUE(Advanced());
                break;
            case Outcome::Stays:
                EXPECT_TRUE(Stayed());
                break;
            case Outcome::JumpsTo1:
                EXPECT_TRUE(Playing(1));
                break;
            case Outcome::JumpsTo2:
                EXPECT_TRUE(Playing(2));
                break;
        }
        EXPECT_EQ(Shown(textbox), c.textboxShown);
    }
}

TEST_F(FlowCommandTest, AudioAndBattleCommandsReachTheirTargets) {
    Run("{Aubgm_1}");
    EXPECT_EQ(PlayedOn(music), std::vector<std::string>{"battle"});
    Run("{Ausfx_2}");
    EXPECT_EQ(PlayedOn(effects), std::vector<std::string>{"chime"});
    Run("{BattleSetting_E01}");
    EXPECT_EQ(record->battle_id, "E01");

    story->isReaderMode = true;
    Run("{BattleSetting_E02}");
    EXPECT_TRUE(Advanced());
    EXPECT_EQ(record->battle_id, "E01");
    EXPECT_TRUE(game.logs().Contains("[StoryReader] {BattleSetting}"));
}

TEST_F(FlowCommandTest, GameOverAndClearStopTheStory) {
    for (bool clear : {false, true}) {
        Run(clear ? "{gameclear}" : "{gameover}");
        EXPECT_TRUE(Stayed());
        EXPECT_FALSE(story->cantype);
        EXPECT_FALSE(Shown(textbox));
        EXPECT_TRUE(Shown(clear ? gameclearPanel : gameoverPanel));
    }
    story->gameoverPanel = nullptr;
    Run("{gameover}");
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "gameoverPanel 未設定"));

    story->isReaderMode = true;
    Run("{gameclear}");
    EXPECT_FALSE(Shown(gameclearPanel));  // the group start hid it and reader mode only logs
    EXPECT_TRUE(game.logs().Contains("[StoryReader] {gameclear} — 閱讀器略過"));
}

TEST_F(FlowCommandTest, SceneLoadNeedsAKnownBuildIndex) {
    game.engine().RegisterScene(1, "explore", [] { GameObject::Create("explore marker"); });
    Run("{GOSCENE_7}");
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "GOSCENE"));
    game.Step(3);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);

    Run("{GOSCENE_1}");
    EXPECT_TRUE(Stayed());
    game.Step(3);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

TEST_F(FlowCommandTest, ReaderModeSkipsLeavingCommands) {
    story->isReaderMode = true;
    for (const char* line : {"{GOSCENE_1}", "{GOCHAPTER_1}章:文、{G_1}", "{LOADCHAPTER_1}", "{RETURNMAIN}"}) {
        SCOPED_TRACE(line);
        game.logs().Clear();
        Run(line);
        EXPECT_TRUE(Stayed());
        EXPECT_FALSE(story->cantype);
        EXPECT_TRUE(game.logs().Contains("[StoryReader] "));
    }
    EXPECT_FALSE(Shown(cardPanel));
}

TEST_F(FlowCommandTest, ChapterCardJumpsAfterFiveSeconds) {
    Run("{GOCHAPTER_3}第一章:風起、{G_2}");
    EXPECT_TRUE(Shown(cardPanel));
    EXPECT_EQ(cardTitle->text(), "第一章");
    EXPECT_EQ(cardText->text(), "風起");
    EXPECT_TRUE(story->cantype);  // clicks are not blocked while the card shows
    game.StepSeconds(4.8f);
    EXPECT_TRUE(Stayed());
    game.StepSeconds(0.4f);
    EXPECT_TRUE(Playing(2));
}

TEST_F(FlowCommandTest, SwipeSwapsPortraitsAndBackgroundThenAdvances) {
    AddSprite("character/hero");
    AddSprite("background/forest");
    Run("{FUNC:swipe:hero:forest:}");
    EXPECT_TRUE(Stayed());
    EXPECT_FALSE(story->cantype);
    EXPECT_TRUE(Shown(swipeObject));
    EXPECT_EQ(swipe->action_, ":hero:forest:");
    swipe->changeThing();
    for (SpriteRenderer* p : portraits) EXPECT_EQ(SpriteName(p), "hero");
    EXPECT_EQ(SpriteName(background), "forest");
    EXPECT_TRUE(Advanced());
    swipe->closeME();
    EXPECT_FALSE(Shown(swipeObject));

    // Without the closing ":" the brace becomes part of the background's name; "null" names no
    // portrait, so all three slots empty.
    AddSprite("background/forest}");
    Run("{FUNC:swipe:null:forest}");
    swipe->changeThing();
    EXPECT_EQ(SpriteName(background), "forest}");
    for (SpriteRenderer* p : portraits) EXPECT_EQ(SpriteName(p), "(none)");
}

TEST_F(FlowCommandTest, BlankAndClearEditTheOpenPage) {
    // A blank line before the page opens does nothing; on the page each adds a line of one space.
    Play({{"{blank}", "{exdialogue_1}", "{blank}", "{blank}", "{EVE}"}});
    EXPECT_EQ(exText->text(), " \n ");
    EXPECT_EQ(story->index, 4);
    Play({{"{exdialogue_1}", "{blank}", "{blank}", "{ex_clear}", "{blank}", "{EVE}"}});
    EXPECT_EQ(exText->text(), " ");
}

// ---- choice sets ------------------------------------------------------------------------------

TEST_F(FlowCommandTest, ButtonsetLinesBuildTheRows) {
    story->button_state_list = {
        {{"Buttonset:走:{G_1}"}},
        {{"Buttonset:null:{G_1}",             // "null" anywhere: no row
          "Buttonset:Go{f_courage>=2}{G_2}",  // two fields: the jump tag is the action
          "Buttonset:沒有動作",               // two fields, no jump: no row
          "Buttonset",                        // one field: no row
          "Buttonset:聽:{Ausfx_2}:ignored",   // fields past the third are ignored
          "Buttonset:{f_courage>=0}走:{G_1}", "Buttonset:多出來:{G_1}"}}};  // more lines than rows
    flags->SetFlag("courage", 2);
    Run("{S_1}");
    EXPECT_TRUE(Stayed());
    EXPECT_FALSE(story->cantype);
    EXPECT_TRUE(Shown(textbox));  // the previous line stays on screen under the rows
    struct Expected {
        std::string label, action;
    };
    const Expected expected[] = {{"Go", "{G_2}"}, {"聽", "{Ausfx_2}"}, {"走", "{G_1}"}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(Shown(rowObjects[r]));
        EXPECT_EQ(Row(r)->text_->text(), expected[r].label);
        EXPECT_EQ(Row(r)->actionString, expected[r].action);
        EXPECT_FALSE(Row(r)->disabled);
    }

    // A row whose action is no jump runs it and the rows stay.
    Row(1)->clickME();
    EXPECT_TRUE(Shown(rowObjects[1]));
    Row(0)->clickME();
    EXPECT_TRUE(Playing(2));
    EXPECT_FALSE(Shown(rowObjects[0]));  // the group start hides the rows
}

TEST_F(FlowCommandTest, FailedConditionsDisableARowInPlace) {
    story->button_state_list = {{{"Buttonset:Go{f_courage>=2}{G_2}", "Buttonset:留:{G_1}"}}};
    flags->SetFlag("courage", 1);
    Run("{S_0}");
    EXPECT_TRUE(Row(0)->disabled);
    EXPECT_EQ(Row(0)->text_->text(), "條件不足");
    EXPECT_EQ(Row(1)->actionString, "{G_1}");
    EXPECT_FALSE(Shown(rowObjects[2]));
    audio().ClearRequests();
    Row(0)->clickME();  // only the press sound
    EXPECT_TRUE(Stayed());
    EXPECT_EQ(PlayedOn(effects), std::vector<std::string>{"press"});

    // Reader mode does not test conditions.
    story->isReaderMode = true;
    Run("{S_0}");
    EXPECT_FALSE(Row(0)->disabled);
    EXPECT_EQ(Row(0)->text_->text(), "Go");
}

// A disabled row looks disabled (its button's disabled colour, on the frame and the caption,
// hovered or not) and looks usable again once a later choice enables it.
TEST_F(FlowCommandTest, DisabledRowsShowTheirButtonsDisabledColour) {
    auto* frame = rowObjects[0]->AddComponent<Image>();
    auto* button = rowObjects[0]->AddComponent<Button>();
    button->colors.fadeDuration = 0;
    const Color caption = Row(0)->text_->color;
    const Color disabled = button->colors.disabledColor;
    story->button_state_list = {{{"Buttonset:Go{f_courage>=2}{G_2}"}}};
    Run("{S_0}");
    game.Step();
    EXPECT_EQ(frame->color, disabled);
    EXPECT_EQ(Row(0)->text_->color, caption * disabled);
    PointerEventData hover;
    button->OnPointerEnter(hover);
    game.Step();
    EXPECT_EQ(frame->color, disabled);

    flags->SetFlag("courage", 2);
    Run("{S_0}");
    button->OnPointerExit(hover);
    game.Step();
    EXPECT_EQ(frame->color, Color::white());
    EXPECT_EQ(Row(0)->text_->color, caption);
}

TEST_F(FlowCommandTest, MissingSelectionSetClosesTheStory) {
    story->button_state_list = {{{"Buttonset:走:{G_1}"}}};
    Run("{S_4}");
    EXPECT_TRUE(game.logs().Contains(LogLevel::Error, "選項 SE_4 不存在"));
    EXPECT_FALSE(story->cantype);
    for (GameObject* row : rowObjects) EXPECT_FALSE(Shown(row));
}

// ---- branches ---------------------------------------------------------------------------------

TEST_F(FlowCommandTest, BranchFollowsTheFlagCondition) {
    Run("{IF_gold>=10:G_1:G_2}");
    EXPECT_TRUE(Playing(2));
    EXPECT_TRUE(game.logs().Contains("條件分支: gold>=10 = False, 前往 Group 2"));
    flags->SetFlag("gold", 10);
    Run("{IF_ gold>=10 :G_1:G_2}");
    EXPECT_TRUE(Playing(1));
}

TEST_F(FlowCommandTest, ReaderModeOffersBothBranches) {
    story->isReaderMode = true;
    Run("{IF_gold>=10:G_1:G_2}");
    EXPECT_TRUE(Stayed());
    EXPECT_FALSE(story->cantype);
    EXPECT_EQ(Row(0)->text_->text(), "✓ gold>=10 成立");
    EXPECT_EQ(Row(0)->actionString, "{G_1}");
    EXPECT_EQ(Row(1)->text_->text(), "✗ gold>=10 不成立");
    EXPECT_EQ(Row(1)->actionString, "{G_2}");
    EXPECT_FALSE(Shown(rowObjects[2]));
    EXPECT_TRUE(game.logs().Contains("[StoryReader] IF 分支: gold>=10 → G_1 / G_2"));
    Row(1)->clickME();
    EXPECT_TRUE(Playing(2));
}

// ---- malformed commands -----------------------------------------------------------------------

TEST_F(FlowCommandTest, MalformedCommandsWarnAndStay) {
    struct Case {
        std::string line;
        bool advances;
        std::string warning;
    };
    const Case cases[] = {
        {"{Ausfx_99999999999}", false, "指令數字"},
        {"{Ausfx_x}", false, "指令數字"},
        {"{Ausfx_9}", true, "sfx"},  // outside the clip table: the hub warns, the story goes on
        {"{G_99999999999}", false, "指令數字"},
        {"{IF_gold>=1:G_99999999999:G_1}", false, "指令數字"},
        {"{IF_broken}", false, "無法解析條件分支指令: {IF_broken}"},
        {"{S_x}", false, "指令數字"},
        {"{GOSCENE_99999999999}", false, "指令數字"},
        {"{GOCHAPTER_1}標題沒有冒號、{G_1}", false, "GOCHAPTER"},
        {"{GOCHAPTER_1標題:內容、{G_1}", false, "GOCHAPTER"},
        {"{LOADCHAPTER_x}", false, "指令數字"},
        {"{exdialogue_}", false, "exdialogue"},
        {"{FUNC:swipe:hero}", false, "swipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        game.logs().Clear();
        Run(c.line);
        EXPECT_EQ(Advanced(), c.advances);
        if (!c.advances) {
            EXPECT_TRUE(Stayed());
        }
        EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, c.warning));
    }
    EXPECT_FALSE(Shown(cardPanel));
}

TEST_F(FlowCommandTest, KeywordTipAndVoiceReplay) {
    story->showTips_("劍");
    EXPECT_EQ(tipLabel->text(), "獲得關鍵字\n[<color=yellow>劍</color>]");
    story->replaySound();  // no current voice: nothing to play
    EXPECT_TRUE(audio().requests().empty());
}

}  // namespace

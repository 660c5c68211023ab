// The line runner and the click gate: line classes, typing, completing and advancing on clicks,
// the wait before an auto-advance line, read marks and the read colour, auto-skip, the click-gate
// blockers and the small components that feed them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/DialogueSystem/StoryLine.h"
#include "Script/DialogueSystem/ExtraData.h"
#include "Script/FlagManager.h"
#include "platform/text/Regex.h"
#include "tests/game/StoryTestScene.h"

using namespace engine;
using namespace storytest;

namespace {

// ---- plain-text tests ------------------------------------------------------------------------

TEST(StoryLineClass, Classifier) {
    // These three outcomes come from two predicates, IsFlowLine and IsCommandOnlyLine; Mixed is
    // what remains when both say no.
    enum Kind { Flow, Only, Mixed };
    struct Case {
        const char* line;
        Kind kind;
        bool autoAdvance;
    };
    // Auto-advance is independent of the kind: {G_3} is Flow but does not advance by itself, while
    // {addcurrentround}{RETURNMAIN} is Only and does. Spoken text beside a flow tag does not save
    // the line from being Flow, as the {S_2} row shows.
    const Case cases[] = {
        {"甲：你好", Mixed, false},
        {"旁白沒有冒號", Mixed, false},
        {"{G_3}", Flow, false},
        {"說了也不會顯示{S_2}", Flow, false},
        {"{RETURNMAIN}", Flow, true},
        {"  {GOSCENE_2}  ", Flow, true},
        {"{BattleSetting_b01}", Flow, true},
        {"{Call_0:hero}", Only, false},
        {"{Call_0:hero}{SlideIn_0_L} only", Only, false},
        {"{Call_0:hero}{G_2}", Only, false},  // an inline prefix makes the line played
        {"甲：你好{setflag:met:1}", Mixed, false},
        {"{Open_door}開門", Mixed, false},
        {"{TextShake}", Only, false},
        {"{textshake}", Flow, false},       // the prefixes are case-sensitive
        {"{setflag:a:1}{}", Mixed, false},  // "{}" is no tag, so text is left
        {"{Delay_2", Mixed, false},         // never closed: no tag
        {"{Tbox_Close}　", Only, false},    // a full-width space trims away
        {"{addcurrentround}{RETURNMAIN}", Only, true},
    };
    for (const Case& c : cases) {
        // Flow is asked first, so a line that both predicates accept counts as Flow. Swapping the
        // order could change the expected kinds.
        const bool flow = StoryLine::IsFlowLine(c.line);
        const Kind kind = flow ? Flow : StoryLine::IsCommandOnlyLine(c.line) ? Only : Mixed;
        EXPECT_EQ(kind, c.kind) << c.line;
        EXPECT_EQ(StoryLine::IsAutoAdvanceLine(c.line), c.autoAdvance) << c.line;
    }
    // Leading blanks, the full-width space included, are passed over before looking for "//", so
    // an indented or commented-out group header is skipped as well.
    for (const char* skipped : {"", "   ", "\t\r", "// x", "  //【Group_1】", "　// 全形空白"}) {
        EXPECT_TRUE(StoryLine::ShouldSkipLine(skipped)) << skipped;
    }
    // Two slashes make a comment when the line starts with them, not after a speaker's name, and a
    // single slash is ordinary text.
    EXPECT_FALSE(StoryLine::ShouldSkipLine("甲：//不是註解"));
    EXPECT_FALSE(StoryLine::ShouldSkipLine("/ 單斜線"));
}

// Read lines are recoloured around the colours they already have: text outside a colour span is
// wrapped in the read colour, and the span itself is left alone. With a red word in the middle,
// the result is three pieces: wrapped front, untouched span, wrapped tail.
TEST(StoryLineClass, ReadColor) {
    const Regex& spans = StoryLine::ColorSpanRegex();
    struct Case {
        std::string text;
        std::string shown;
    };
    // Must stay the same colour as the "#FFC78E" passed to ApplyReadColor below, or the expected
    // strings no longer match.
    const std::string r = "<color=#FFC78E>";
    // Two rows guard the span pattern: a span may run across a line break and still count as one,
    // and <b> is not a colour, so it is wrapped together with its text.
    const Case cases[] = {
        {"", ""},
        {"你好", r + "你好</color>"},
        {"前<color=#FF0000>紅</color>後", r + "前</color><color=#FF0000>紅</color>" + r + "後</color>"},
        {"<color=#00FF00>綠</color>", "<color=#00FF00>綠</color>"},
        {"<color=#FF0000>沒有結尾", "<color=#FF0000>沒有結尾"},  // starts with an open tag: kept as is
        {"前<color=#FF0000>沒有結尾", r + "前<color=#FF0000>沒有結尾</color>"},
        {"<color=#1>跨\n行</color>尾", "<color=#1>跨\n行</color>" + r + "尾</color>"},
        {"<b>粗</b>", r + "<b>粗</b></color>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoryLine::ApplyReadColor(c.text, spans, "#FFC78E"), c.shown) << c.text;
}

// ---- the runner in a scene -------------------------------------------------------------------

class LineRunner : public ::testing::Test {
protected:
    // Builds the scene but plays no group yet; a test calls scene.Play(n) afterwards. The
    // configure callback is for extra objects or data; a test that also needs a selection text
    // fills the Options itself.
    void Start(const std::string& script, std::function<void(StoryScene&)> configure = {}) {
        StoryScene::Options options;
        options.script = script;
        options.configure = std::move(configure);
        scene.Start(options);
    }
    // The raw label text, rich-text tags included, so expectations have to spell out the colour
    // tags.
    const std::string& Text() const { return scene.text->text(); }
    // Counts from 0 within the playing group, and the group header is not a line: the first line
    // below it is index 0.
    int Index() const { return scene.story->index; }

    // GoogleTest builds a new fixture object for each test, so gate, flags and read marks do not
    // carry over between the tests of this class.
    StoryScene scene;
};

TEST_F(LineRunner, TypesWithoutTagsAndClicksCompleteThenAdvance) {
    // The tag in the middle splits the line into 你好 and 世界, which tells a completed line (first
    // part) apart from one typed to its end (both parts).
    Start("【Group_1】\n甲：你好{setflag:met:1}世界\n旁白\n");
    scene.Play(1);
    EXPECT_EQ(scene.name->text(), "甲");
    EXPECT_TRUE(scene.namebox->activeSelf());
    EXPECT_EQ(Text(), "你");  // the first character shows at once, the next after textSpeed
    EXPECT_FALSE(scene.arrow->activeSelf());

    scene.Click();  // during typing: the line completes up to its first tag
    EXPECT_EQ(Text(), "你好");
    EXPECT_TRUE(scene.arrow->activeSelf());
    // Typing had reached one character when the click came, so the completing click itself has to
    // run the tag; otherwise cutting a line short would lose its flag.
    EXPECT_EQ(FlagManager::instance->GetFlag("met"), 1);
    scene.Settle();
    EXPECT_EQ(Text(), "你好");  // the runner is gone: nothing more is typed

    scene.Click();
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(scene.name->text(), "");
    EXPECT_FALSE(scene.namebox->activeSelf());
    scene.Settle();
    EXPECT_EQ(Text(), "旁白");
}

TEST_F(LineRunner, TypedToTheEndAClickShowsThePartBeforeTheTagThenMovesOn) {
    Start("【Group_1】\n你好{setflag:met:1}世界\n下一行\n");
    scene.Play(1);
    scene.Settle();
    EXPECT_EQ(Text(), "你好世界");
    EXPECT_TRUE(scene.arrow->activeSelf());
    scene.Click();
    EXPECT_EQ(Text(), "你好");
    EXPECT_EQ(Index(), 0);
    scene.Click();
    EXPECT_EQ(Index(), 1);
}

// The opening tag arrives together with the first visible character, and three frames are enough
// for the closing tag and the second character. If tags were typed letter by letter, the label
// would show broken markup in between.
TEST_F(LineRunner, RichTextTagsCostNoTime) {
    Start("【Group_1】\n<color=#FF0000>紅</color>白\n");
    scene.Play(1);
    EXPECT_EQ(Text(), "<color=#FF0000>紅");
    scene.game.Step(3);
    EXPECT_EQ(Text(), "<color=#FF0000>紅</color>白");
}

TEST(LineRunnerTable, TheWaitBeforeAnAutoAdvanceLineIgnoresClicks) {
    // Line 1 sets the battle id and advances by itself; a second runner would reach line 3.
    const std::string script = "【Group_1】\n出發\n{BattleSetting_b01}\n到了\n之後\n";
    // Both ways into the wait are covered, typing to the end and completing by click, because
    // either one could start the wait and a click must not start another.
    struct Case {
        const char* what;
        bool clickDuringTyping;
        bool reopenGate;  // something sets cantype again during the wait
    };
    for (const Case& c : {Case{"typed to its end", false, false}, Case{"completed by a click", true, false},
                          Case{"gate reopened during the wait", true, true}}) {
        // A new scene per case keeps battle_id empty and the index at 0 at the start.
        StoryScene s;
        StoryScene::Options options;
        options.script = script;
        s.Start(options);
        s.Play(1);
        if (c.clickDuringTyping) {
            s.Click();
            EXPECT_EQ(s.text->text(), "出發") << c.what;
        } else {
            // Long enough to type the two characters, short enough that the wait is still running
            // when the checks below look at it.
            s.Settle(0.5f);
        }
        // During the wait the gate is closed and the arrow hidden, so the player is not invited to
        // click.
        EXPECT_FALSE(s.story->cantype) << c.what;
        EXPECT_FALSE(s.arrow->activeSelf()) << c.what;
        // Even an open gate must not let the two clicks below end the wait early or start a second
        // advance.
        if (c.reopenGate) s.story->setcantype(true);
        s.Click();
        s.game.StepSeconds(1.0f);
        s.Click();
        EXPECT_EQ(s.story->index, 0) << c.what;
        EXPECT_EQ(s.record->battle_id, "") << c.what;
        s.game.StepSeconds(1.2f);
        EXPECT_EQ(s.record->battle_id, "b01") << c.what;
        EXPECT_EQ(s.story->index, 2) << c.what;
        s.Settle();
        EXPECT_EQ(s.text->text(), "到了") << c.what;
    }
}

TEST(LineRunnerTable, ClickGateBlockers) {
    // A row blocks either by state, through block, or by where the press lands, through at. Rows
    // that block by position, and the free one, have no state to undo, so their unblock is null.
    struct Case {
        const char* what;
        std::function<void(StoryScene&)> block;
        Vector2 at;
        std::function<void(StoryScene&)> unblock;  // then a click advances again
    };
    const Case cases[] = {
        {"nothing in the way", [](StoryScene&) {}, kStoryArea, nullptr},
        {"dialogue log open", [](StoryScene& s) { s.logPanel->SetActive(true); }, kStoryArea,
         [](StoryScene& s) { s.logPanel->SetActive(false); }},
        {"right-click menu open", [](StoryScene& s) { s.menuPanel->SetActive(true); }, kStoryArea,
         [](StoryScene& s) { s.menuPanel->SetActive(false); }},
        {"save panel open", [](StoryScene& s) { s.savePanelRoot->SetActive(true); }, kStoryArea,
         [](StoryScene& s) { s.savePanelRoot->SetActive(false); }},
        {"settings opener", [](StoryScene& s) { s.openerA->Open(); }, kStoryArea,
         [](StoryScene& s) { s.openerA->Close(); }},
        {"log flag onUI", [](StoryScene& s) { s.story->onUI = true; }, kStoryArea,
         [](StoryScene& s) { s.story->onUI = false; }},
        {"gate closed", [](StoryScene& s) { s.story->setcantype(false); }, kStoryArea,
         [](StoryScene& s) { s.story->setcantype(true); }},
        {"a choice row shown", [](StoryScene& s) { s.rows[0]->SetActive(true); }, kStoryArea,
         [](StoryScene& s) { s.rows[0]->SetActive(false); }},
        {"press on a button", [](StoryScene&) {}, kButtonPoint, nullptr},
        {"press on an image with mouseonUIdetector", [](StoryScene&) {}, kDetectorPoint, nullptr},
    };
    for (const Case& c : cases) {
        StoryScene s;
        StoryScene::Options options;
        options.script = "【Group_1】\n一\n二\n";
        s.Start(options);
        s.Play(1);
        // The line must be fully typed before the block is set. Then a free click would advance at
        // once, and an index still at 0 can be put down to the blocker.
        s.Settle();
        c.block(s);
        s.Click(c.at);
        const bool advanced = s.story->index == 1;
        // The first row is the control: it alone must advance, which shows that the click does
        // reach the story area.
        EXPECT_EQ(advanced, std::string(c.what) == "nothing in the way") << c.what;
        // A second click after clearing shows that the blocker was the cause and leaves nothing
        // behind that keeps the story stuck.
        if (c.unblock) {
            c.unblock(s);
            s.Click();
            EXPECT_EQ(s.story->index, 1) << c.what << ", after it cleared";
        }
    }
}

TEST_F(LineRunner, AChoiceKeepsThePreviousTextAndOnlyItsRowsMoveOn) {
    StoryScene::Options options;
    options.script = "【Group_1】\n甲：選吧\n{S_1}\n不該到這裡\n【Group_2】\n去了\n";
    // One Buttonset entry, with a label and the command its row runs, so row 0 appears and row 1
    // stays hidden.
    options.selection = "【SE_1】\nButtonset:去:{G_2}\n";
    scene.Start(options);
    scene.Play(1);
    scene.Settle();
    scene.Click();
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(Text(), "選吧");  // stays on screen under the rows
    EXPECT_TRUE(scene.rows[0]->activeSelf());
    EXPECT_FALSE(scene.rows[1]->activeSelf());
    scene.story->setcantype(true);  // even with the gate reopened, a click in the story area waits
    scene.Click();
    EXPECT_EQ(Index(), 1);
    // The row runs its {G_2}: the record moves to group 2, the rows close and the new group starts
    // typing, without passing the line after {S_1}.
    scene.Click(kRow0);
    EXPECT_EQ(scene.record->story_group, 2);
    EXPECT_FALSE(scene.rows[0]->activeSelf());
    scene.Settle();
    EXPECT_EQ(Text(), "去了");
}

// Blocks held, step by step: A opens 1, A again 1, B 2, A closes 1, so the first click is refused.
// B closes 0, the extra release stays 0, A opens 1, disabling A gives 0, and the last click
// advances.
TEST_F(LineRunner, SettingsOpenersAddUp) {
    Start("【Group_1】\n一\n二\n");
    scene.Play(1);
    scene.Settle();
    scene.openerA->Open();
    scene.openerA->Open();  // one opener holds one block
    scene.openerB->Open();
    scene.openerA->Close();
    scene.Click();
    EXPECT_EQ(Index(), 0);
    scene.openerB->Close();
    scene.story->AllowDialogueAdvance();  // no block left: stays at 0
    scene.openerA->Open();
    scene.openerA->gameObject()->SetActive(false);  // disabling releases its block
    scene.Click();
    EXPECT_EQ(Index(), 1);
}

// Hovering closes the gate so that a press on the button does not also advance the story. Leaving
// reopens it if the button was what closed it.
TEST_F(LineRunner, SmallButtonReopensOnlyTheGateItClosed) {
    Start("【Group_1】\n一\n二\n");
    scene.Play(1);
    scene.Settle();
    scene.game.MoveTo(kSmallButton);
    EXPECT_FALSE(scene.story->cantype);
    EXPECT_TRUE(scene.Logged("Cursor Entering smallbutton"));
    scene.game.MoveTo(kAway);
    EXPECT_TRUE(scene.story->cantype);

    scene.story->setcantype(false);  // closed by something else (a choice, a delay)
    scene.game.MoveTo(kSmallButton);
    scene.game.MoveTo(kAway);
    EXPECT_FALSE(scene.story->cantype);
    EXPECT_TRUE(scene.Logged("Cursor Exiting smallbutton"));

    scene.story->setcantype(true);
    // With this flag set, leaving keeps the gate closed although the hover itself had closed it.
    scene.smallButton->GetComponent<smallbutton_>()->按鈕離開後不會恢復cantype = true;
    scene.game.MoveTo(kSmallButton);
    scene.game.MoveTo(kAway);
    EXPECT_FALSE(scene.story->cantype);
}

TEST_F(LineRunner, ReadLinesShowInTheReadColourAndAutoSkipOverThem) {
    Start("【Group_1】\n一\n二<color=#FF0000>紅</color>\n三\n四\n");
    scene.record->story_group = 1;
    scene.history->MarkRead(0, 1, 0);
    scene.history->MarkRead(0, 1, 1);
    scene.history->MarkRead(0, 1, 2);
    scene.Play(1);
    scene.Settle();
    EXPECT_EQ(Text(), "<color=#FFC78E>一</color>");

    scene.story->autoskip();
    EXPECT_TRUE(scene.story->autoskipread);
    EXPECT_EQ(Index(), 1);
    scene.Settle();
    // Read lines type at 0.01 s a character and move on by themselves; the unread line 3 stops it.
    EXPECT_EQ(Index(), 3);
    EXPECT_FALSE(scene.story->autoskipread);
    EXPECT_EQ(Text(), "四");
    EXPECT_TRUE(scene.history->IsRead(0, 1, 2));
    EXPECT_FALSE(scene.history->IsRead(0, 1, 3));

    scene.story->autoskip();  // on an unread line the button does nothing
    EXPECT_FALSE(scene.story->autoskipread);
}

TEST_F(LineRunner, AutoSkipCompletesTheLineOnlyWhileTheGateIsOpen) {
    Start("【Group_1】\n一\n二\n");
    scene.record->story_group = 1;
    scene.history->MarkRead(0, 1, 0);
    scene.Play(1);
    scene.Settle();
    // With the gate closed, skip mode switches on but cannot move the finished line, so the index
    // stays at 0.
    scene.story->setcantype(false);
    scene.story->autoskip();
    EXPECT_TRUE(scene.story->autoskipread);
    EXPECT_EQ(Index(), 0);
    // A click in the story area turns it off again.
    scene.Click();
    // This click is spent on ending skip mode; it does not advance the story as well.
    EXPECT_FALSE(scene.story->autoskipread);
    EXPECT_EQ(Index(), 0);
}

TEST_F(LineRunner, AutoSkipButtonShowsTheState) {
    Start("【Group_1】\n一\n", [](StoryScene& s) {
        GameObject* go = Element("autoskip", s.textbox->transform(), 10, 10, 50, 50);
        s.story->autoskipButton = go->AddComponent<Button>();
    });
    scene.record->story_group = 1;
    scene.history->MarkRead(0, 1, 0);
    scene.Play(1);
    auto* image = scene.story->autoskipButton->GetComponent<Image>();
    scene.story->autoskip();
    // No frame has passed since autoskip(), so the call itself paints the button.
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_FLOAT_EQ(image->color.g, 0.55f);
    scene.story->autoskipread = false;  // changed directly: repainted next frame
    scene.game.Step();
    EXPECT_FLOAT_EQ(image->color.a, 0);
}

TEST_F(LineRunner, EndOfAGroup) {
    // Main content: the text box goes; extra content: back to the event canvas.
    Start("【Group_1】\n最後一行\n", [](StoryScene& s) {
        // The extra content has its own script with its own group 1, separate from the main group
        // of the same number.
        s.story->extraData = std::make_shared<ExtraData>();
        s.story->extraData->dialogueAsset = TextAsset::Make("extra", "【Group_1】\n支線最後\n");
    });
    scene.Play(1);
    scene.Settle();
    scene.Click();
    EXPECT_FALSE(scene.textbox->activeSelf());
    // Makes the later log check meaningful: the message must come from the end of the extra
    // content, not from the main group ending here.
    EXPECT_FALSE(scene.Logged("Extra 對話結束"));

    scene.story->LoadExtraContent(1);
    EXPECT_EQ(scene.story->loadedContentType(), dialogue_system::LoadedContentType::Extra);
    scene.Settle();
    scene.Click();
    EXPECT_TRUE(scene.Logged("[DialogueSystem] Extra 對話結束，切換回 EventCanvas"));
    EXPECT_EQ(scene.story->loadedContentType(), dialogue_system::LoadedContentType::None);
}

// nextsection() goes to the last line but one and shows it complete. Three lines give index 3 - 2
// = 1; one line would give -1 and is held at 0.
TEST_F(LineRunner, NextSectionAndMissingLines) {
    Start("【Group_1】\n唯一\n【Group_2】\n一\n二\n三\n");
    // The gate is opened by hand so that the missing group is what stops the click, not a closed
    // gate.
    scene.story->setcantype(true);
    scene.Click();  // nothing loaded: a click does nothing
    EXPECT_EQ(Index(), 0);

    scene.Play(1);
    scene.story->nextsection();  // one line: clamps to line 0 and completes it
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(Text(), "唯一");

    scene.story->go_dialogue(2);
    scene.story->nextsection();
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(Text(), "二");
    EXPECT_FALSE(scene.history->IsRead(0, 2, 0));  // lines passed over are not marked
}

// Flow lines run straight into one another, so handling them by nested calls would deepen the
// stack with each line. The runner works through a limited run and continues in later frames.
TEST_F(LineRunner, AChainOfFlowLinesRunsOnInPiecesInsteadOfOverflowing) {
    std::string script = "【Group_1】\n";
    for (int i = 0; i < 5000; ++i) script += "{SChap_x}\n";
    script += "終點\n";
    Start(script);
    scene.Play(1);
    // Play(1) must get through some of the chain but not the whole of it, which proves that it is
    // cut into pieces.
    EXPECT_GT(Index(), 0);
    EXPECT_LT(Index(), 5000);
    // Fewer than 5000 lines are left for 200 frames, so about 25 lines a frame are enough; a much
    // smaller piece size would fail here.
    scene.game.Step(200);
    EXPECT_EQ(Index(), 5000);
    scene.Settle();
    EXPECT_EQ(Text(), "終點");
}

// This loop has no end, so the real check is that Play and Step return at all. Which group is
// current depends on how many jumps fit into a frame, hence either is accepted.
TEST_F(LineRunner, TwoGroupsJumpingIntoEachOtherKeepRunningFrameByFrame) {
    Start("【Group_1】\n{G_2}\n【Group_2】\n{G_1}\n");
    scene.Play(1);
    scene.game.Step(3);
    EXPECT_TRUE(scene.record->story_group == 1 || scene.record->story_group == 2);
}

// The same call opens and closes the menu. With the save panel open it changes nothing, so the
// third call, made after that panel is hidden, is the one that closes the menu.
TEST_F(LineRunner, RightClickMenuToggles) {
    Start("【Group_1】\n一\n");
    scene.story->OpenRightClickMenu();
    EXPECT_TRUE(scene.menuPanel->activeSelf());
    scene.savePanelRoot->SetActive(true);
    scene.story->OpenRightClickMenu();
    EXPECT_TRUE(scene.menuPanel->activeSelf());  // not while the save panel is open
    scene.savePanelRoot->SetActive(false);
    scene.story->OpenRightClickMenu();
    EXPECT_FALSE(scene.menuPanel->activeSelf());
}

}  // namespace

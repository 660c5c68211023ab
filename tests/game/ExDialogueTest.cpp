// The ExDialogue page (lines piling up under a blinking cursor, its open and close commands and
// the close fade) and the dialogue log of lines typed in the ordinary text box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "tests/game/StoryTestScene.h"

using namespace engine;
using namespace storytest;

namespace {

// The page's text without the blinking cursor, and whether the cursor was showing.
std::string Page(const Label* label, bool* cursor = nullptr) {
    std::string text = label->text();
    const bool blinking = !text.empty() && text.back() == '_';
    if (cursor) *cursor = blinking;
    if (blinking) text.pop_back();
    return text;
}

class ExDialogue : public ::testing::Test {
protected:
    void Start(const std::string& script) {
        StoryScene::Options options;
        options.script = script;
        options.configure = [this](StoryScene& s) { AddLogView(s); };
        scene.Start(options);
    }
    // A scroll view in the log panel whose content holds the log label.
    void AddLogView(StoryScene& s) {
        GameObject* view = Element("logview", s.logPanel->transform(), 0, 0, 600, 100);
        scroll = view->AddComponent<ScrollRect>();
        GameObject* content = Element("logcontent", view->transform(), 0, 0, 600, 100, false);
        scroll->content = static_cast<RectTransform*>(content->transform());
        logLabel = LabelOn("logtext", content->transform());
        logLabel->setFontSize(40);
        s.story->dialogueLogText = logLabel;
    }
    // Types the current line to its end, then clicks it away.
    void ReadOn() {
        scene.Settle();
        scene.Click();
    }
    const std::vector<std::string>& Log() const { return scene.story->dialogueLogEntries; }

    StoryScene scene;
    ScrollRect* scroll = nullptr;
    Label* logLabel = nullptr;
};

TEST_F(ExDialogue, LinesPileUpOnThePageAndTheCloseFadeAdvancesOnce) {
    Start(
        "【Group_1】\n{exdialogue_1}\n{blank}\n甲：第一行\n第二行\n{Call_0:hero}\n"
        "第三行要打很久很久很久很久\n{exdialogue_0}\n之後\n");
    scene.Play(1);
    scene.Settle();
    EXPECT_TRUE(scene.exBox->activeSelf());
    EXPECT_FALSE(scene.textbox->activeSelf());
    EXPECT_FALSE(scene.namebox->activeSelf());
    EXPECT_EQ(scene.story->index, 2);
    EXPECT_EQ(Page(scene.exText), " \n甲：第一行");  // the speaker stays part of the page line

    // The cursor blinks: both forms show within a second.
    bool sawCursor = false, sawPlain = false;
    for (int frame = 0; frame < 70; ++frame) {
        bool cursor = false;
        EXPECT_EQ(Page(scene.exText, &cursor), " \n甲：第一行");
        (cursor ? sawCursor : sawPlain) = true;
        scene.game.Step();
    }
    EXPECT_TRUE(sawCursor && sawPlain);

    scene.Click();
    scene.Settle();
    EXPECT_EQ(Page(scene.exText), " \n甲：第一行\n第二行");
    scene.Click();  // past the command-only line without a click of its own
    EXPECT_EQ(scene.story->index, 5);
    EXPECT_EQ(Page(scene.exText).rfind(" \n甲：第一行\n第二行\n第", 0), 0u) << scene.exText->text();
    EXPECT_NE(Page(scene.exText), " \n甲：第一行\n第二行\n第三行要打很久很久很久很久");

    scene.Click();  // during typing: the line completes at once, under the cursor
    const std::string page = " \n甲：第一行\n第二行\n第三行要打很久很久很久很久";
    EXPECT_EQ(Page(scene.exText), page);
    EXPECT_EQ(scene.story->index, 5);
    scene.Settle(0.3f);
    EXPECT_EQ(Page(scene.exText), page);  // the typing is gone

    scene.Click();  // takes the line: the close command starts its fade
    EXPECT_EQ(scene.story->index, 6);
    auto* group = scene.exBox->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    scene.game.StepSeconds(0.2f);
    EXPECT_TRUE(scene.exBox->activeSelf());
    EXPECT_LT(group->alpha, 0.8f);
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_EQ(Page(scene.exText), page);  // the cursor stopped with the plain page
    scene.Click();                        // during the fade: no second advance
    scene.game.StepSeconds(0.4f);
    EXPECT_FALSE(scene.exBox->activeSelf());
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(scene.story->index, 7);
    EXPECT_TRUE(scene.textbox->activeSelf());
    scene.Settle();
    EXPECT_EQ(scene.text->text(), "之後");
    // Only the line typed in the text box was logged.
    EXPECT_EQ(Log(), std::vector<std::string>{"之後"});
}

TEST_F(ExDialogue, ClearStartsAFreshPage) {
    Start("【Group_1】\n舊\n{exdialogue_1}\n新\n{ex_clear}\n再\n");
    scene.Play(1);
    ReadOn();
    scene.Settle();
    EXPECT_EQ(Page(scene.exText), "新");
    scene.Click();
    scene.Settle();
    EXPECT_EQ(Page(scene.exText), "再");  // cleared, then the next line starts a fresh page
}

TEST_F(ExDialogue, LogKeepsTaglessDistinctLinesWithSpeakers) {
    Start(
        "【Group_1】\n你好\n你好\n甲：<color=#FF0000>紅</color>字\n乙：說{setflag:x:1}完\n"
        "<b></b>\n丙：嗯\n");
    scene.Play(1);
    for (int i = 0; i < 6; ++i) ReadOn();
    const std::vector<std::string> expected = {"你好", "<b>甲</b>：紅字", "<b>乙</b>：說完", "<b>丙</b>：嗯"};
    EXPECT_EQ(Log(), expected);

    scene.story->OpenDialogueLog();
    EXPECT_EQ(logLabel->text(), "你好\n\n<b>甲</b>：紅字\n\n<b>乙</b>：說完\n\n<b>丙</b>：嗯");
    EXPECT_TRUE(scene.logPanel->activeSelf());
    EXPECT_TRUE(scene.story->onUI);
    auto* labelRect = static_cast<RectTransform*>(logLabel->transform());
    EXPECT_FLOAT_EQ(labelRect->rect().height, logLabel->preferredHeight());
    ASSERT_GT(logLabel->preferredHeight(), 100);  // taller than the view, so it can scroll
    EXPECT_FLOAT_EQ(scroll->content->rect().height, logLabel->preferredHeight());
    scroll->setVerticalNormalizedPosition(1);
    scene.game.Step();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);

    const int before = scene.story->index;
    scene.Click();  // held while the log is open
    EXPECT_EQ(scene.story->index, before);
    scene.story->CloseDialogueLog();
    EXPECT_FALSE(scene.logPanel->activeSelf());
    EXPECT_FALSE(scene.story->onUI);

    scene.story->ClearDialogueLog();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(logLabel->text(), "");
    scene.story->OpenDialogueLog();
    EXPECT_EQ(logLabel->text(), "<color=#888888>（目前沒有對話記錄）</color>");
}

TEST(ExDialogueLog, DropsTheOldestPastItsLimit) {
    struct Case {
        int max;
        int prefill;
        std::size_t size;
        std::string first;
    };
    const Case cases[] = {
        {200, 200, 200, "e3"},  // three more lines push out the three oldest
        {0, 200, 200, "e3"},    // 0 or less means 200
        {-5, 10, 13, "e0"},
        {2, 0, 2, "二"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        StoryScene s;
        StoryScene::Options options;
        options.script = "【Group_1】\n一\n二\n新的\n";
        s.Start(options);
        s.story->dialogueLogMaxEntries = c.max;
        for (int i = 0; i < c.prefill; ++i) s.story->dialogueLogEntries.push_back("e" + std::to_string(i));
        s.Play(1);
        for (int line = 0; line < 2; ++line) {
            s.Settle();
            s.Click();
        }
        s.Settle();
        const std::vector<std::string>& log = s.story->dialogueLogEntries;
        EXPECT_EQ(log.size(), c.size);
        EXPECT_EQ(log.front(), c.first);
        EXPECT_EQ(log.back(), "新的");
    }
}

TEST_F(ExDialogue, MissingLogPanelWarns) {
    Start("【Group_1】\n一\n");
    scene.story->dialogueLogPanel = nullptr;
    scene.story->OpenDialogueLog();
    EXPECT_TRUE(scene.game.logs().Contains(LogLevel::Warning, "[DialogueSystem] dialogueLogPanel 尚未指定"));
    EXPECT_FALSE(scene.story->onUI);
}

TEST_F(ExDialogue, WithoutABoxThePageStillWorksAndClosingAdvancesAtOnce) {
    Start("【Group_1】\n{exdialogue_1}\n頁上\n{exdialogue_0}\n之後\n");
    scene.story->exDialogueBox = nullptr;
    scene.Play(1);
    scene.Settle();
    EXPECT_FALSE(scene.textbox->activeSelf());
    EXPECT_EQ(Page(scene.exText), "頁上");
    scene.Click();
    EXPECT_EQ(scene.story->index, 3);
    scene.Settle();
    EXPECT_EQ(scene.text->text(), "之後");
}

}  // namespace

// The story start: the flag store and its seeding, the chapter from the player record, the start
// line of a resumed save with the silent replay, reader mode, chapter jumps and previews.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/ExtraData.h"
#include "Script/FlagManager.h"
#include "Script/SettingPanel.h"
#include "platform/core/Find.h"
#include "tests/game/StoryTestScene.h"

using namespace engine;
using namespace storytest;

namespace {

// Makes a chapter in memory with only the base script set; a test that needs a language variant
// adds it afterwards. The name may be empty, and the expected logs show the effect: number 1 with
// "二" is titled "第一章：二", while number 2 with "" is just "第二章".
std::shared_ptr<ChapterData> Chapter(int number, const std::string& name, const std::string& script) {
    auto chapter = std::make_shared<ChapterData>();
    chapter->chapterIndex = number;
    chapter->chapterName = name;
    chapter->dialogueAsset = TextAsset::Make("chapter" + std::to_string(number), script);
    return chapter;
}

// Resets the settings on both sides of each test, so a language chosen elsewhere cannot change
// which script is loaded. Scenes are built inside the tests, since several need a fresh one per
// case.
class StoryStart : public ::testing::Test {
protected:
    StoryStart() { SettingPanel::ResetForTest(); }
    ~StoryStart() override { SettingPanel::ResetForTest(); }
};

TEST_F(StoryStart, PlaysTheRecordsChapterFromItsGroup) {
    struct Case {
        int storyChapter;
        const char* expectLog;
        const char* expectText;  // first character typed, "" when nothing plays
    };
    // Each chapter's group 2 holds a different character, so the typed text shows which chapter
    // ran. The two bad indices behave differently: 5 falls back to chapter 0, while -1 is reported
    // and plays nothing.
    const Case cases[] = {
        {1, "[DialogueSystem] 載入章節: 第一章：二, 起始 Group: 2", "乙"},
        {2, "[DialogueSystem] 載入章節: 第二章, 起始 Group: 2", "丙"},
        {5, "[DialogueSystem] 載入章節: 序章：一, 起始 Group: 2", "甲"},  // beyond the list: chapter 0
        {-1, "[DialogueSystem] 無效的章節索引: -1", ""},
    };
    for (const Case& c : cases) {
        StoryScene s;
        StoryScene::Options options;
        options.canCall = true;
        // The record has to be filled here, inside the scene builder, because the story reads it
        // when Start runs in the first step.
        options.configure = [&](StoryScene& scene) {
            scene.record->story_chapter = c.storyChapter;
            scene.record->story_group = 2;
            scene.story->mainChapters = {Chapter(0, "一", "【Group_1】\n無\n【Group_2】\n甲\n"),
                                         Chapter(1, "二", "【Group_1】\n無\n【Group_2】\n乙\n"),
                                         Chapter(2, "", "【Group_1】\n無\n【Group_2】\n丙\n")};
        };
        s.Build(options);
        s.game.Step();
        EXPECT_TRUE(s.Logged(c.expectLog)) << c.storyChapter;
        EXPECT_EQ(s.text->text(), c.expectText) << c.storyChapter;
        // An empty expected text marks the case where nothing was loaded, so there is no content
        // type or chapter index to check.
        if (*c.expectText) {
            EXPECT_EQ(s.story->loadedContentType(), dialogue_system::LoadedContentType::MainChapter);
            EXPECT_EQ(s.story->currentChapterIndex, c.storyChapter == 5 ? 0 : c.storyChapter);
        }
    }
}

// The record keeps its defaults, which lead to chapter 0 and group 0, the only ones present. Both
// scripts contain that group, so only the language decides between them.
TEST_F(StoryStart, TakesTheLanguagesScript) {
    StoryScene s;
    StoryScene::Options options;
    options.canCall = true;
    options.configure = [](StoryScene& scene) {
        auto chapter = Chapter(0, "", "【Group_0】\n基本\n");
        chapter->dialogueAsset_tc = TextAsset::Make("tc", "【Group_0】\n繁體\n");
        scene.story->mainChapters = {chapter};
    };
    s.Build(options);
    s.game.Step();
    // A precondition: if the reset did not leave "tc" as the language, the checks below would
    // prove nothing.
    ASSERT_EQ(SettingPanel::CurrentLanguage(), "tc");
    EXPECT_EQ(s.story->textAsset->name, "tc");
    // One step types one character, so "繁體" shows only "繁".
    EXPECT_EQ(s.text->text(), "繁");
}

// The scene builder adds no FlagManager, so the one found here was made by the story itself. That
// happens with canCall on or off, but seeding and playing need canCall.
TEST_F(StoryStart, CreatesAndSeedsTheFlagStore) {
    for (bool canCall : {true, false}) {
        StoryScene s;
        StoryScene::Options options;
        options.canCall = canCall;
        options.configure = [](StoryScene& scene) {
            scene.story->flag_textAsset = TextAsset::Make("flags", "勇氣: 3\n");
            // With no main chapters the older start is used, and the record's default chapter 0
            // selects this single group.
            scene.story->dialogue_list = {dialogue_system::dialogue{{"開始"}}};  // filled in the editor
        };
        s.Build(options);
        s.game.Step();
        // Must be an ASSERT, because the next lines dereference the instance.
        ASSERT_NE(FlagManager::instance, nullptr) << canCall;
        EXPECT_EQ(FlagManager::instance->gameObject()->name(), "FlagManager");
        EXPECT_TRUE(s.Logged("[FLAG_DEBUG] ")) << canCall;
        EXPECT_EQ(FlagManager::instance->GetFlag("勇氣"), canCall ? 3 : 0) << canCall;
        // The older single-table start plays the group numbered by the record's chapter.
        EXPECT_EQ(s.text->text(), canCall ? "開" : "") << canCall;
    }
}

// Lines "L0" .. "L<n-1>", with the given ones replaced.
std::string Group(int n, const std::vector<std::pair<int, std::string>>& replaced) {
    std::string script = "【Group_1】\n";
    for (int i = 0; i < n; ++i) {
        std::string line = "L" + std::to_string(i);
        // Group(3, {{1, "{gameover}"}}) gives the lines L0, {gameover}, L2. If an index is listed
        // twice, the later entry wins.
        for (const auto& [at, text] : replaced) {
            if (at == i) line = text;
        }
        script += line + "\n";
    }
    return script;
}

TEST_F(StoryStart, ResumesAtThePendingLine) {
    const std::vector<std::pair<int, std::string>> commands = {
        {3, "{setflag:a:5}"}, {4, "{addflag:b:2}"}, {5, "說{addflag:b:2}"},  {10, "{gameover}"},
        {11, "{gameover}"},   {12, "{gameover}"},   {15, "{setflag:late:1}"}};
    struct Case {
        const char* what;
        bool withSave;
        int pending;
        std::string script;
        int start;
        bool consumed;
    };
    const Case cases[] = {
        {"no pending line", true, 0, Group(20, commands), 0, false},
        {"pending -1", true, -1, Group(20, commands), 0, false},
        {"no save store", false, 12, Group(20, commands), 0, false},
        {"steps back over game-over lines", true, 12, Group(20, commands), 9, true},
        {"clamped to the last line", true, 40, Group(30, {}), 29, true},
        {"steps back as far as line 0", true, 2, Group(5, {{1, "{gameover}"}, {2, "{gameover}"}}), 0, true},
        {"line 0 kept even with a game over", true, 1, Group(5, {{0, "{gameover}"}, {1, "{gameover}"}}), 0,
         true},
    };
    for (const Case& c : cases) {
        StoryScene s;
        StoryScene::Options options;
        options.script = c.script;
        options.withSaveManager = c.withSave;
        s.Start(options);
        // The save is null in the case without a store. Start() has played nothing, since canCall
        // is off by default, so the pending fields are in place before Play() reads them.
        if (s.save) {
            s.save->pendingDialogueIndex = c.pending;
            s.save->pendingChapterIdx = 2;
            s.save->pendingDialogueGroup = 1;
        }
        s.Play(1);
        EXPECT_EQ(s.story->index, c.start) << c.what;
        if (s.save) {
            // Consuming a resume resets all three fields to -1, so the next group starts normally.
            // When no resume happens they keep their values.
            EXPECT_EQ(s.save->pendingDialogueIndex, c.consumed ? -1 : c.pending) << c.what;
            EXPECT_EQ(s.save->pendingChapterIdx, c.consumed ? -1 : 2) << c.what;
            EXPECT_EQ(s.save->pendingDialogueGroup, c.consumed ? -1 : 1) << c.what;
        }
        // Also checks the opposite: a start without a resume must not log a finished replay.
        EXPECT_EQ(s.Logged("[DialogueSystem] 靜默回放完成，還原至 line " + std::to_string(c.start)),
                  c.consumed)
            << c.what;
        if (c.start == 9) {
            // The earlier lines' flag commands ran again; later ones did not.
            EXPECT_EQ(FlagManager::instance->GetFlag("a"), 5);
            EXPECT_EQ(FlagManager::instance->GetFlag("b"), 4);
            EXPECT_EQ(FlagManager::instance->GetFlag("late"), 0);
            EXPECT_EQ(s.text->text(), "L");
        }
    }
}

TEST_F(StoryStart, ResumeRebuildsTheExDialoguePage) {
    StoryScene s;
    StoryScene::Options options;
    // The whitespace line is dropped in parsing, so the lines count as 0 {exdialogue_1}, 1
    // "甲：第一段", 2 {blank}, 3 "第二段" with its command, and 4 "現在".
    options.script = "【Group_1】\n{exdialogue_1}\n甲：第一段\n{blank}\n第二段{setflag:x:1}\n  \n現在\n";
    s.Start(options);
    s.save->pendingDialogueIndex = 4;  // the blank line is not part of the group
    s.Play(1);
    EXPECT_EQ(s.story->index, 4);
    // The replay has to restore the page mode as well as the text: the page box is open and the
    // normal text box hidden.
    EXPECT_TRUE(s.exBox->activeSelf());
    EXPECT_FALSE(s.textbox->activeSelf());
    // rfind with position 0 tests for a prefix, because the current line is being typed after the
    // replayed ones. {blank} leaves a line holding one space, and the setflag command is stripped
    // from the text.
    EXPECT_EQ(s.exText->text().rfind("甲：第一段\n \n第二段", 0), 0u) << s.exText->text();
    // A line typed on the page runs none of its commands, so neither does its replay.
    EXPECT_EQ(FlagManager::instance->GetFlag("x"), 0);
}

TEST_F(StoryStart, ReaderModeStartsAtLineZeroAndKeepsTheStoryPosition) {
    StoryScene s;
    StoryScene::Options options;
    options.script = "【Group_1】\n一\n二\n三\n四\n";
    options.configure = [](StoryScene& scene) {
        scene.story->isReaderMode = true;
        scene.story->mainChapters = {Chapter(0, "", "【Group_1】\n讀\n")};
    };
    s.Start(options);
    s.record->story_group = 7;
    s.save->pendingDialogueIndex = 3;
    s.Play(1);
    EXPECT_EQ(s.story->index, 0);
    EXPECT_EQ(s.save->pendingDialogueIndex, 3);
    // Playing group 1 must leave the reader's real story position at 7.
    EXPECT_EQ(s.record->story_group, 7);
    s.Settle();
    // The click comes after typing has finished, so it acts on a completed line, the moment when a
    // read mark could be expected.
    s.Click();
    EXPECT_FALSE(s.history->IsRead(0, 7, 0));  // reader mode writes no read marks

    s.story->LoadChapterForReader(0, 1);
    EXPECT_TRUE(s.Logged("[StoryReader] 載入章節: 序章, Group: 1"));
    EXPECT_EQ(s.text->text(), "讀");
    // There is one chapter, so 4 is rejected; unlike the start from the record, the reader does
    // not fall back to chapter 0.
    s.story->LoadChapterForReader(4, 1);
    EXPECT_TRUE(s.Logged("[StoryReader] 無效的章節索引: 4"));
}

TEST_F(StoryStart, ChapterJumpsNavigationAndPreviews) {
    std::string script;
    // Groups run up to 19 because that is where godialogueChapter(3) lands.
    for (int g = 0; g <= 19; ++g)
        script += "【Group_" + std::to_string(g) + "】\n第" + std::to_string(g) + "組\n";
    StoryScene s;
    StoryScene::Options options;
    options.script = script;
    options.configure = [](StoryScene& scene) {
        scene.story->mainChapters = {Chapter(0, "", "【Group_0】\n零\n"),
                                     Chapter(1, "", "【Group_0】\n一\n")};
    };
    s.Start(options);
    s.story->LoadLegacyContent();
    s.story->godialogueChapter(3);
    EXPECT_EQ(s.record->story_group, 19);
    EXPECT_EQ(s.text->text(), "第");
    // Cleared so that the empty-log check below covers only the calls with 8 and -1, which must
    // change nothing and say nothing.
    s.game.logs().Clear();
    s.story->godialogueChapter(8);
    s.story->godialogueChapter(-1);
    EXPECT_EQ(s.record->story_group, 19);
    EXPECT_TRUE(s.game.logs().lines().empty());

    // The jump left 19 in the record, while both main chapters contain only group 0.
    s.record->story_group = 0;
    EXPECT_FALSE(s.story->HasPreviousChapter());
    s.story->LoadPreviousChapter();
    EXPECT_TRUE(s.Logged("[DialogueSystem] 已經是第一章"));
    // Moves from chapter 0 to 1, the last of two. The second call below therefore only logs, as
    // stepping back from chapter 0 did.
    s.story->LoadNextChapter();
    EXPECT_EQ(s.story->currentChapterIndex, 1);
    EXPECT_EQ(s.story->GetCurrentChapter(), s.story->mainChapters[1].get());
    EXPECT_FALSE(s.story->HasNextChapter());
    s.story->LoadNextChapter();
    EXPECT_TRUE(s.Logged("[DialogueSystem] 已經是最後一章"));
    EXPECT_EQ(s.story->GetChapterCount(), 2);
}

TEST_F(StoryStart, GroupPreview) {
    const std::string sixty(60, 'x');
    StoryScene s;
    StoryScene::Options options;
    options.script = "【Group_1】\n{Call_0:hero}\n甲：第二行{setflag:a:1}\n【Group_2】\n" + sixty +
                     "\n【Group_3】\n{G_1}\n";
    s.Start(options);
    s.story->LoadLegacyContent();
    // The first line is only a command and is passed over; the second keeps its speaker and loses
    // its command.
    EXPECT_EQ(s.story->GetGroupPreview(1), "甲：第二行");
    // Sixty characters are cut to 47 plus three dots, 50 in total.
    EXPECT_EQ(s.story->GetGroupPreview(2), std::string(47, 'x') + "...");
    // Group 3 holds nothing but a command, 4 does not exist and -1 is out of range; all three give
    // an empty preview.
    EXPECT_EQ(s.story->GetGroupPreview(3), "");
    EXPECT_EQ(s.story->GetGroupPreview(4), "");
    EXPECT_EQ(s.story->GetGroupPreview(-1), "");
}

TEST_F(StoryStart, ExtraContentLoads) {
    StoryScene s;
    StoryScene::Options options;
    s.Start(options);
    // No extra data is set yet, so the call ends in a message instead of a group.
    s.story->LoadExtraContent(3);
    EXPECT_TRUE(s.Logged("[DialogueSystem] 探索/支線資料未設定或無效"));

    s.story->extraData = std::make_shared<ExtraData>();
    s.story->extraData->dialogueAsset =
        TextAsset::Make("extra", "【Group_1】\n一\n【Group_2】\n二\n【Group_3】\n三\n");
    // The number decides the kind of content: 1500 is logged as exploration and 3 as a side story.
    // The message appears although the script has no group 1500.
    s.story->LoadExtraContent(1500);
    EXPECT_TRUE(s.Logged("[DialogueSystem] 載入探索內容, Group: 1500"));
    s.story->LoadExtraContent(3);
    EXPECT_TRUE(s.Logged("[DialogueSystem] 載入支線內容, Group: 3"));
    EXPECT_EQ(s.text->text(), "三");
    // Extra content does move the record's group, but the main chapter index stays at 0.
    EXPECT_EQ(s.record->story_group, 3);
    EXPECT_EQ(s.story->currentChapterIndex, 0);
}

}  // namespace

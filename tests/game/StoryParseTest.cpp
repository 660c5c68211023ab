// Story and selection scripts: the two parse passes into the group and selection-set tables, the
// chapter and extra-content assets and their language choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/ExtraData.h"
#include "platform/io/Resources.h"
#include "tests/game/StoryTestScene.h"

using namespace engine;
using storytest::StoryScene;

namespace {

using Lines = std::vector<std::string>;

// The story engine of an otherwise empty scene, for parsing only.
class StoryParse : public ::testing::Test {
protected:
    // The builder callback stores the component in `story`, so the pointer is set once the scene
    // has been built. The extra step lets the scene run a frame before a test parses anything.
    void SetUp() override {
        game.LoadScene([this] { story = GameObject::Create("dialogue")->AddComponent<dialogue_system>(); });
        game.Step();
    }
    // An empty argument becomes a null asset rather than an asset with empty text, which is how
    // the tests reach the paths for an unset script.
    void Parse(const std::string& script, const std::string& selection = "") {
        story->textAsset = script.empty() ? nullptr : TextAsset::Make("story", script);
        story->section_textAsset = selection.empty() ? nullptr : TextAsset::Make("selection", selection);
        // The order matters: old state is cleared first, then the first pass collects the lines
        // and sizes the tables by counting headers, then the second pass fills them.
        story->resetdata_();
        story->getdataLength();
        story->getdictionarydata();
    }
    // Returns copies, so a result taken before a later Parse can still be compared afterwards.
    std::vector<Lines> Groups() const {
        std::vector<Lines> out;
        for (const auto& g : story->dialogue_list) out.push_back(g.dictionary);
        return out;
    }
    std::vector<Lines> Sets() const {
        std::vector<Lines> out;
        for (const auto& s : story->button_state_list) out.push_back(s.state);
        return out;
    }

    // Owns the scene and so the component; `story` below only points into it.
    HeadlessGame game;
    dialogue_system* story = nullptr;
};

TEST_F(StoryParse, GroupTable) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<Lines> groups;
    };
    // The table has one slot more than the counted headers, because slot 0 takes the lines above
    // the first one. With headers 1, 2 and 7 there are slots 0 to 3: slot 3 stays empty and the
    // text under 7 is dropped. Two headers numbered 1 give slots 0 to 2, both fill slot 1, and
    // slot 2 stays empty.
    const Case cases[] = {
        {"four headers from 1 give five groups; lines above the first header form group 0",
         "前言\n【Group_1】\n甲：一\n【Group_2】\n二\n【Group_3】\n三\n【Group_4】\n四\n",
         {{"前言"}, {"甲：一"}, {"二"}, {"三"}, {"四"}}},
        {"a header number beyond the header count falls outside the table",
         "【Group_1】\n一\n【Group_2】\n二\n【Group_7】\n七\n",
         {{}, {"一"}, {"二"}, {}}},
        {"a commented GroupSection line still ends the script",
         "【Group_1】\n一\n//【GroupSection_2】\n【Group_2】\n二\n",
         {{}, {"一"}}},
        {"blank, spaced comment and white-space lines go; a // after the text stays",
         "【Group_1】\n\n   // 註解\n \t \n甲：看//這裡\n",
         {{}, {"甲：看//這裡"}}},
        {"Group_ without the bracket is a header in pass 2 only",
         "【Group_1】\n一\nGroup_0】\n零\n",
         {{"零"}, {"一"}}},
        {"CR LF line ends keep the carriage return",
         "【Group_1】\r\n甲：一\r\n二\r\n",
         {{}, {"甲：一\r", "二\r"}}},
        {"two headers with one number continue one group",
         "【Group_1】\n一\n【Group_1】\n又一\n",
         {{}, {"一", "又一"}, {}}},
        {"a header with spaces around its number", "【Group_ 1 】\n一\n", {{}, {"一"}}},
        {"a header without a number leaves the lines in the current group",
         "【Group_1】\n一\n【Group_x】\n仍是一\n",
         {{}, {"一", "仍是一"}, {}}},
    };
    for (const Case& c : cases) {
        // One component parses every case in turn, so lines left over from the case before would
        // show up here too.
        Parse(c.script);
        EXPECT_EQ(Groups(), c.groups) << c.what;
        EXPECT_EQ(story->GetLoadedGroupCount(), static_cast<int>(c.groups.size())) << c.what;
    }
}

TEST_F(StoryParse, ContentKeepsEveryStoryLineUnchanged) {
    Parse("  \n【Group_1】\n  甲：一  \n//x\n");
    // The blank line and the comment are gone, while the header stays and the spoken line keeps
    // its outer spaces, unlike the selection lines, which are trimmed.
    EXPECT_EQ(story->content, (Lines{"【Group_1】", "  甲：一  "}));
}

TEST_F(StoryParse, UnsetScriptWarnsAndLeavesOneEmptyGroup) {
    Parse("");
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[DialogueSystem] textAsset 為 null"));
    // No headers still leaves slot 0, so index 0 is in range but empty and index 3 is out of
    // range; each gets its own error message.
    EXPECT_EQ(story->GetLoadedGroupCount(), 1);
    story->go_dialogue(0);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Error, "[DialogueSystem] Group 0 的內容為空"));
    story->go_dialogue(3);
    EXPECT_TRUE(
        game.logs().Contains(LogLevel::Error, "[DialogueSystem] go_dialogue 索引越界: 3, 陣列長度: 1"));
}

TEST_F(StoryParse, SelectionSets) {
    Parse("【Group_1】\n一\n",
          "Buttonset:太早:{G_1}\n"
          "【SE_1】\n"
          "  Buttonset:去:{G_2}  \n"
          "說明文字\n"
          "// Buttonset:註解\n"
          "Buttonset:留{f_勇氣>=1}:{G_3}\n"
          "【SE_2】\n"
          "Buttonset:只有一個欄位\n");
    // The button above the first header belongs to no set, so set 0 is empty. Plain text and
    // comments are left out of set 1, and the button with a single field is kept as written, since
    // parsing does not check fields.
    EXPECT_EQ(Sets(),
              (std::vector<Lines>{
                  {}, {"Buttonset:去:{G_2}", "Buttonset:留{f_勇氣>=1}:{G_3}"}, {"Buttonset:只有一個欄位"}}));
    // Eight lines less the comment; the plain text line and both headers count.
    EXPECT_EQ(story->section_content.size(), 7u);
}

TEST_F(StoryParse, NoSelectionScriptLeavesTheSetTableAlone) {
    Parse("【Group_1】\n一\n", "【SE_1】\nButtonset:a:{G_1}\n");
    // Only the first pass runs again: it empties the selection lines but keeps the two slots, set
    // 0 and set 1, from the earlier parse.
    story->section_textAsset = nullptr;
    story->getdataLength();
    EXPECT_TRUE(story->section_content.empty());
    EXPECT_EQ(story->button_state_list.size(), 2u);
}

TEST_F(StoryParse, ParsingAgainGivesTheNewScriptOnly) {
    const std::string script = "【Group_1】\n一\n【Group_2】\n二\n";
    Parse(script);
    auto first = Groups();
    Parse(script);
    EXPECT_EQ(Groups(), first);
    // Fewer groups and a longer line than before: the table must shrink from three slots to two,
    // with nothing of the old text left.
    Parse("【Group_1】\n很長很長的一行文字\n");
    EXPECT_EQ(story->content, (Lines{"【Group_1】", "很長很長的一行文字"}));
    EXPECT_EQ(Groups(), (std::vector<Lines>{{}, {"很長很長的一行文字"}}));
}

TEST(ChapterAssets, LabelsAndDisplayNames) {
    EXPECT_EQ(ChapterData::GetChapterLabel(0), "序章");
    EXPECT_EQ(ChapterData::GetChapterLabel(4), "第四章");
    // Index 4 still gets a Chinese numeral; 5 and negative indexes are written in digits.
    EXPECT_EQ(ChapterData::GetChapterLabel(5), "第5章");
    EXPECT_EQ(ChapterData::GetChapterLabel(-2), "第-2章");
    ChapterData chapter;
    chapter.chapterIndex = 1;
    chapter.chapterName = "風起";
    EXPECT_EQ(chapter.GetDisplayName(), "第一章：風起");
    // Without a name the colon goes as well.
    chapter.chapterName.clear();
    EXPECT_EQ(chapter.GetDisplayName(), "第一章");
}

TEST(ChapterAssets, LanguageChoiceFallsBackToTheBaseScript) {
    ChapterData chapter;
    chapter.dialogueAsset = TextAsset::Make("base", "b");
    chapter.dialogueAsset_tc = TextAsset::Make("tc", "t");
    chapter.selectionAsset_cn = TextAsset::Make("sel_cn", "s");
    EXPECT_EQ(chapter.GetDialogueAsset("tc"), chapter.dialogueAsset_tc);
    EXPECT_EQ(chapter.GetDialogueAsset("cn"), chapter.dialogueAsset);
    EXPECT_EQ(chapter.GetDialogueAsset("TC"), chapter.dialogueAsset);  // only exactly "tc" is Traditional
    EXPECT_EQ(chapter.GetSelectionAsset("cn"), chapter.selectionAsset_cn);
    // Neither a Traditional nor a base selection script is set, and the other language's script is
    // not borrowed.
    EXPECT_EQ(chapter.GetSelectionAsset("tc"), nullptr);
    EXPECT_TRUE(chapter.IsValid());
    chapter.dialogueAsset = nullptr;
    EXPECT_FALSE(chapter.IsValid());  // language scripts do not make a chapter valid

    ExtraData extra;
    EXPECT_FALSE(extra.IsValid());
    EXPECT_TRUE(extra.IsExplorationGroup(1500));
    // The exploration range ends just below 2000, where side quests begin, so no group tested here
    // is in both.
    EXPECT_FALSE(extra.IsExplorationGroup(2000));
    EXPECT_TRUE(extra.IsSideQuestGroup(2000));
    EXPECT_FALSE(extra.IsExplorationGroup(3));
}

TEST(ChapterAssets, LoadsFromJsonNamingScriptsByResourcePath) {
    HeadlessGame game;  // a temporary data folder; the resources go beside it
    namespace fs = std::filesystem;
    const fs::path root = fs::path(game.dataFolder()) / "resources";
    fs::create_directories(root / "text");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // chapter loads it.
    std::ofstream(root / "text" / "ch1_tc.txt") << "【Group_1】\n甲：一\n";
    // The resource root is static and outlives this test, so the old one is kept for the last line
    // to put back.
    const std::string oldRoot = Resources::root();
    Resources::SetRoot(root.string());

    // Script paths are relative to the root and omit the extension: "text/ch1_tc" reads
    // text/ch1_tc.txt. A path that cannot be loaded leaves its asset null, and the chapter itself
    // still loads.
    auto chapter = ChapterData::FromJson(
        R"({"chapterIndex": 1, "chapterName": "風起", "dialogueAsset": "text/ch1_tc",
          "dialogueAsset_tc": "text/ch1_tc", "selectionAsset": "text/missing", "dialogueAsset_cn": "../secret"})",
        "chapter1");
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->chapterIndex, 1);
    EXPECT_EQ(chapter->GetDisplayName(), "第一章：風起");
    ASSERT_NE(chapter->dialogueAsset, nullptr);
    EXPECT_EQ(chapter->dialogueAsset->text, "【Group_1】\n甲：一\n");
    EXPECT_EQ(chapter->selectionAsset, nullptr);
    EXPECT_EQ(chapter->dialogueAsset_cn, nullptr);  // outside the resource folder: refused
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "text/missing"));

    // Well-formed JSON, but an array instead of an object: the result is null and the error
    // carries the name passed in.
    EXPECT_EQ(ChapterData::FromJson("[1, 2]", "broken"), nullptr);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Error, "broken"));
    auto extra =
        ExtraData::FromJson(R"({"dialogueAsset": "text/ch1_tc", "explorationGroupStart": 10})", "extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->IsValid());
    EXPECT_EQ(extra->explorationGroupStart, 10);
    // A key absent from the JSON keeps the field's default.
    EXPECT_EQ(extra->sideQuestGroupStart, 2000);
    Resources::SetRoot(oldRoot);
}

}  // namespace

// The read-history store: the read-line key, marks in memory, and "read_history.json" loaded at
// wake and written at a pause, a quit, on request, at a group's end and a few seconds after a mark.
#include <gtest/gtest.h>

#include <string>

#include "Script/SaveSystem/ReadHistory.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"
#include "tests/platform/DeepJson.h"

using namespace engine;

namespace {

class ReadHistoryTest : public ::testing::Test {
protected:
    ~ReadHistoryTest() override { Files::FailWritesForTest(0); }

    // A scene holding one store; the file, when given, is there before it wakes.
    ReadHistory* Wake(const char* fileText = nullptr) {
        if (fileText) Files::WriteAllText(Path(), fileText);
        ReadHistory* made = nullptr;
        game.LoadScene([&] { made = GameObject::Create("history")->AddComponent<ReadHistory>(); });
        game.Step();
        return made;
    }
    static std::string Path() { return Files::DataPath("read_history.json"); }
    static std::string FileText() {
        std::string text;
        return Files::ReadAllText(Path(), text) ? text : "(missing)";
    }

    HeadlessGame game;
};

TEST_F(ReadHistoryTest, MissingFileStartsEmptyAndSilent) {
    ReadHistory* history = Wake();
    EXPECT_EQ(ReadHistory::instance, history);
    EXPECT_EQ(history->Count(), 0);
    EXPECT_FALSE(history->dirty());
    EXPECT_FALSE(game.logs().Contains("[ReadHistory]"));
    EXPECT_FALSE(Files::Exists(Path()));
}

TEST_F(ReadHistoryTest, CorruptFileWarnsAndStaysUntilTheNextFlush) {
    const std::string deep = deepjson::ValueInsideObject(R"("keys": ["0_1_2"])");
    for (const std::string& bad :
         {std::string("{\"keys\": ["), std::string("not json"), std::string("[1, 2]"), deep}) {
        SCOPED_TRACE(bad.substr(0, 20));
        game.logs().Clear();
        ReadHistory* history = Wake(bad.c_str());
        ASSERT_EQ(ReadHistory::instance, history);
        EXPECT_EQ(history->Count(), 0);
        EXPECT_TRUE(
            game.logs().Contains(LogLevel::Warning, "[ReadHistory] 載入失敗，重建: read_history.json: "));
        if (bad == deep) {
            EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "read_history.json: 巢狀過深"));
        }
        EXPECT_EQ(FileText(), bad);
        history->ForceSave();  // nothing marked: nothing to write
        EXPECT_EQ(FileText(), bad);
        history->MarkRead(0, 1, 2);
        history->ForceSave();
        EXPECT_EQ(FileText(), R"({"keys":["0_1_2"]})");
        Destroy(history->gameObject());
        game.Step();
        EXPECT_EQ(ReadHistory::instance, nullptr);
    }
}

TEST_F(ReadHistoryTest, LoadsKeysCollapsingDuplicatesAndToleratesOddShapes) {
    struct Case {
        const char* file;
        int count;
    };
    const Case cases[] = {
        {R"({"keys":["0_1_2","0_1_2","3_0_7"]})", 2},
        {R"({})", 0},          // no list: empty
        {R"({"keys":5})", 0},  // a list of the wrong type keeps the empty default
        {R"({"keys":[],"extra":1})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        game.logs().Clear();
        ReadHistory* history = Wake(c.file);
        EXPECT_EQ(history->Count(), c.count);
        EXPECT_FALSE(history->dirty());
        EXPECT_TRUE(game.logs().Contains(LogLevel::Info,
                                         "[ReadHistory] 載入 " + std::to_string(c.count) + " 筆已讀記錄"));
        Destroy(history->gameObject());
        game.Step();
    }
    ReadHistory* history = Wake(R"({"keys":["0_1_2","3_0_7"]})");
    EXPECT_TRUE(history->IsRead(0, 1, 2));
    EXPECT_TRUE(history->IsRead(3, 0, 7));
    EXPECT_FALSE(history->IsRead(0, 1, 3));
}

TEST_F(ReadHistoryTest, MarksAreKeyedAndWrittenOnlyAtFlushPoints) {
    ReadHistory* history = Wake();
    history->MarkRead(0, 4, 2);
    EXPECT_TRUE(history->dirty());
    EXPECT_TRUE(history->IsRead(0, 4, 2));
    EXPECT_FALSE(history->IsRead(1, 4, 2));   // same line and group, another chapter
    EXPECT_FALSE(history->IsRead(0, 42, 0));  // the underscores keep "4_2" apart from "42"
    EXPECT_FALSE(Files::Exists(Path()));      // marks within one group wait for a flush point

    game.engine().NotifyPause(false);  // a resume does not flush
    EXPECT_FALSE(Files::Exists(Path()));
    game.engine().NotifyPause(true);
    EXPECT_EQ(FileText(), R"({"keys":["0_4_2"]})");  // compact, one line
    EXPECT_FALSE(history->dirty());

    // Repeated marks leave it clean: the next pause writes nothing.
    Files::Delete(Path());
    history->MarkRead(0, 4, 2);
    EXPECT_FALSE(history->dirty());
    game.engine().NotifyPause(true);
    EXPECT_FALSE(Files::Exists(Path()));

    history->MarkReadUpTo(1, 0, -1);
    EXPECT_EQ(history->Count(), 1);
    history->MarkReadUpTo(1, 0, 2);
    EXPECT_EQ(history->Count(), 4);
    EXPECT_TRUE(history->IsRead(1, 0, 0) && history->IsRead(1, 0, 2));
    game.engine().NotifyQuit();
    EXPECT_EQ(FileText(), R"({"keys":["0_4_2","1_0_0","1_0_1","1_0_2"]})");
}

TEST_F(ReadHistoryTest, OneBadEntryKeepsTheOthersAndWarns) {
    ReadHistory* history = Wake(R"({"keys":["0_1_2",5,null,{"k":1},"3_0_7"]})");
    EXPECT_EQ(history->Count(), 2);
    EXPECT_TRUE(history->IsRead(0, 1, 2) && history->IsRead(3, 0, 7));
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "SerializableHistory.keys: dropped 3 of 5 entries"));
    // The next write keeps every valid mark.
    history->MarkRead(0, 1, 3);
    history->ForceSave();
    EXPECT_EQ(FileText(), R"({"keys":["0_1_2","0_1_3","3_0_7"]})");
}

// A crash or a kill loses at most the last few seconds of marks.
TEST_F(ReadHistoryTest, MarksReachTheFileAtAGroupsEndAndAfterAFewSeconds) {
    ReadHistory* history = Wake();
    history->MarkRead(0, 1, 0);
    game.StepSeconds(1.0f);
    history->MarkRead(0, 1, 1);  // the delay counts from the oldest unwritten mark
    game.StepSeconds(ReadHistory::kFlushDelay - 1.0f - 0.1f);
    EXPECT_FALSE(Files::Exists(Path()));
    game.StepSeconds(0.2f);
    EXPECT_EQ(FileText(), R"({"keys":["0_1_0","0_1_1"]})");
    EXPECT_FALSE(history->dirty());

    history->MarkRead(0, 1, 2);
    history->MarkRead(0, 2, 0);  // the story moved on to group 2: group 1 is written at once
    EXPECT_EQ(FileText(), R"({"keys":["0_1_0","0_1_1","0_1_2","0_2_0"]})");
    history->MarkRead(1, 2, 0);  // same group number, another chapter
    EXPECT_FALSE(history->dirty());

    // Time alone writes nothing once the marks are on disk; a failed write waits before retrying.
    Files::Delete(Path());
    game.StepSeconds(ReadHistory::kFlushDelay * 2);
    EXPECT_FALSE(Files::Exists(Path()));
    history->MarkRead(1, 2, 1);
    Files::FailWritesForTest(1);
    game.StepSeconds(ReadHistory::kFlushDelay + 0.1f);
    EXPECT_TRUE(history->dirty());
    game.StepSeconds(ReadHistory::kFlushDelay - 0.2f);
    EXPECT_EQ(game.logs().Count(LogLevel::Error), 1u) << "no retry every frame";
    game.StepSeconds(0.3f);
    EXPECT_FALSE(history->dirty());
    EXPECT_TRUE(Files::Exists(Path()));
}

TEST_F(ReadHistoryTest, RoundTripThroughANewInstance) {
    ReadHistory* first = Wake();
    first->MarkRead(2, 10, 5);
    first->MarkRead(0, 0, 0);
    first->ForceSave();
    Destroy(first->gameObject());
    game.Step();

    game.logs().Clear();
    ReadHistory* second = Wake();
    EXPECT_EQ(second->Count(), 2);
    EXPECT_TRUE(second->IsRead(2, 10, 5));
    EXPECT_TRUE(second->IsRead(0, 0, 0));
    EXPECT_TRUE(game.logs().Contains("[ReadHistory] 載入 2 筆已讀記錄"));
}

TEST_F(ReadHistoryTest, FailedWriteKeepsTheMarksForTheNextFlush) {
    ReadHistory* history = Wake();
    history->MarkRead(0, 1, 1);
    Files::FailWritesForTest(1);
    history->ForceSave();
    EXPECT_TRUE(game.logs().Contains(LogLevel::Error, "[ReadHistory] 存檔失敗: "));
    EXPECT_TRUE(history->dirty());
    EXPECT_FALSE(Files::Exists(Path()));
    history->ForceSave();
    EXPECT_FALSE(history->dirty());
    EXPECT_EQ(FileText(), R"({"keys":["0_1_1"]})");
}

TEST_F(ReadHistoryTest, ClearAllWritesAnEmptyListAtOnce) {
    ReadHistory* history = Wake(R"({"keys":["0_1_2"]})");
    history->ClearAll();
    EXPECT_EQ(history->Count(), 0);
    EXPECT_EQ(FileText(), R"({"keys":[]})");
}

TEST_F(ReadHistoryTest, FirstInstanceWinsAndIsKeptAcrossLoads) {
    ReadHistory* first = Wake();
    first->MarkRead(0, 0, 1);
    GameObject* copyObject = nullptr;
    game.LoadScene([&] {
        copyObject = GameObject::Create("history copy");
        copyObject->AddComponent<ReadHistory>();
    });
    game.Step();
    EXPECT_EQ(ReadHistory::instance, first);  // survived the load, kept its marks
    EXPECT_TRUE(first->IsRead(0, 0, 1));
    EXPECT_EQ(FindObjectsOfType<ReadHistory>().size(), 1u);
}

}  // namespace

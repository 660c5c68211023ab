// Saves that resume where they were made, on the shipped content: every branch of every chapter
// played from a new game, and at every line the story rests on, a save and a load (in turn from
// the dialogue scene's menu and from the title) that must bring back the chapter, group, line,
// flags, round, books, portraits, background, picture, text and choice rows of the moment of
// saving. The roads are found from the data (each shown, usable choice row is one more road), so
// the test follows the content as it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/SettingPanel.h"
#include "platform/io/Files.h"
#include "scenes/StoryChapters.h"
#include "tests/game/PlayedGame.h"

using namespace played;

namespace {

constexpr int kSlot = 0;
constexpr int kMaxRests = 400;

// One road through the story: the row taken at each choice, and how many usable rows it had.
struct Road {
    std::vector<int> picks;
    std::vector<int> choices;
};

// Plays a road from a new game. At each rest not checked before (the same line can be reached with
// other flags), saves, loads and compares. Extends the road with row 0 at choices past its end.
void PlayRoad(Road& road, std::set<std::string>& checked, std::set<std::pair<int, int>>& groupsSeen,
              int& loads) {
    PlayedGame g;
    SettingPanel::ResetForTest();
    g.NewGame();
    size_t choice = 0;
    for (int rest = 0; rest < kMaxRests; ++rest) {
        // A road that leaves for the exploration scene ends here: that scene has saves of its own.
        if (!PlayedGame::InStory()) return;
        dialogue_system* story = PlayedGame::Story();
        groupsSeen.emplace(story->currentChapterIndex, playerdata_::instance->story_group);
        if (PlayedGame::Ended()) return;

        const std::string before = PlayedGame::Describe();
        if (checked.insert(before).second) {
            SCOPED_TRACE("saved at:\n" + before);
            ASSERT_TRUE(g.SaveThroughMenu(kSlot));
            const bool fromTitle = loads++ % 2 == 1;
            ASSERT_TRUE(fromTitle ? g.LoadFromTitle(kSlot) : g.LoadThroughPanel(kSlot))
                << (fromTitle ? "from the title" : "from the menu");
            ASSERT_TRUE(PlayedGame::InStory());
            EXPECT_EQ(PlayedGame::Describe(), before)
                << (fromTitle ? "loaded from the title" : "loaded from the menu");
            story = PlayedGame::Story();
        }

        const std::vector<selection_button*> rows = PlayedGame::ShownRows();
        std::vector<selection_button*> usable;
        for (selection_button* row : rows) {
            if (!row->disabled) usable.push_back(row);
        }
        if (!rows.empty()) {
            ASSERT_FALSE(usable.empty()) << "a choice without a usable row";
            if (choice == road.picks.size()) {
                road.picks.push_back(0);
                road.choices.push_back(static_cast<int>(usable.size()));
            }
            usable[road.picks[choice++]]->clickME();
        } else {
            g.game.Click(kStoryArea);
        }
        g.Settle();
    }
    FAIL() << "the road reached no ending in " << kMaxRests << " rests";
}

}  // namespace

TEST(SaveEveryLine, EveryBranchResumesEveryLineAsItWasSaved) {
    std::set<std::string> checked;
    std::set<std::pair<int, int>> groupsSeen;
    int loads = 0;
    int roads = 0;
    Road road;
    while (true) {
        SCOPED_TRACE("road " + std::to_string(roads));
        PlayRoad(road, checked, groupsSeen, loads);
        if (::testing::Test::HasFatalFailure()) return;
        ++roads;
        // The next road: the last choice with an untried row takes it; later choices start over.
        while (!road.picks.empty() && road.picks.back() + 1 >= road.choices.back()) {
            road.picks.pop_back();
            road.choices.pop_back();
        }
        if (road.picks.empty()) break;
        ++road.picks.back();
    }
    EXPECT_GT(loads, 20);

    // Every group that holds lines, of every chapter a road from a new game reads, was played on
    // some road (later chapters open from the exploration timeline).
    const auto chapters = StoryChapters::Main();
    for (int c = 0; c < static_cast<int>(chapters.size()); ++c) {
        if (std::none_of(groupsSeen.begin(), groupsSeen.end(), [c](const auto& seen) { return seen.first == c; }))
            continue;
        ASSERT_TRUE(chapters[c] && chapters[c]->IsValid());
        const auto story = chapters[c]->GetDialogueAsset("tc");
        for (int group = 0; dialogue_system::GroupLineCount(story, group) >= 0; ++group) {
            if (dialogue_system::GroupLineCount(story, group) == 0) continue;
            EXPECT_TRUE(groupsSeen.count({c, group}))
                << "chapter " << c << " group " << group << " is on no road";
        }
    }
}

TEST(SaveEveryLine, SaveAfterAChapterLoadIsLabelledAndResumesInThatChapter) {
    PlayedGame g;
    SettingPanel::ResetForTest();
    g.NewGame();
    for (int i = 0; i < kMaxRests; ++i) {
        const dialogue_system& s = *PlayedGame::Story();
        if (s.currentChapterIndex == 1 && !s.textComponent->text().empty() && PlayedGame::ShownRows().empty())
            break;
        const std::vector<selection_button*> rows = PlayedGame::ShownRows();
        if (rows.empty()) {
            g.game.Click(kStoryArea);
        } else {
            rows.front()->clickME();
        }
        g.Settle();
    }
    ASSERT_EQ(PlayedGame::Story()->currentChapterIndex, 1) << "the story never loaded chapter 1";
    const std::string before = PlayedGame::Describe();
    ASSERT_TRUE(g.SaveThroughMenu(3));
    EXPECT_EQ(SaveManager::instance->GetSlotMeta(3)->chapterLabel.rfind(ChapterData::GetChapterLabel(1), 0),
              0u)
        << SaveManager::instance->GetSlotMeta(3)->chapterLabel;

    ASSERT_TRUE(g.LoadThroughPanel(3));
    EXPECT_EQ(PlayedGame::Describe(), before) << "loaded from the menu";
    ASSERT_TRUE(g.LoadFromTitle(3));
    EXPECT_EQ(PlayedGame::Describe(), before) << "loaded from the title";
    EXPECT_EQ(playerdata_::instance->story_chapter, 1);
}

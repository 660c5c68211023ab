// The content pack read as a player reads it: from the title's new game through the prologue
// into the first chapter, clicking through every line, to its ending or on into exploration.
#include <gtest/gtest.h>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/goscnemanager.h"
#include "Script/playerdata_.h"
#include "Script/selection_button.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "scenes/SceneTable.h"

using namespace engine;

namespace {
// Which row to take at each choice, in order, and the panel the road ends on.
struct Road {
    const char* name;
    std::vector<int> picks;
    // The road leaves chapter 1 for the exploration scene; otherwise it ends on the game-over panel.
    bool explores;
};

selection_button* ShownRow(const dialogue_system& story, int row) {
    int shown = 0;
    for (const auto& object : story.Selection) {
        if (!object || !object->activeSelf()) continue;
        if (shown++ == row) return object->GetComponent<selection_button>();
    }
    return nullptr;
}

bool Shown(const Ref<GameObject>& panel) { return panel && panel->activeSelf(); }
}  // namespace

class StoryContentTest : public testing::TestWithParam<Road> {};

TEST_P(StoryContentTest, NewGameReadsToAnEnding) {
    const Road& road = GetParam();
    HeadlessGame game;
    RegisterScenes(game.engine());
    game.engine().Boot(0);
    game.Step(2);
    FindObjectOfType<goscnemanager>()->resetdata();
    FindObjectOfType<goscnemanager>()->goSc(1);
    game.Step(3);
    ASSERT_EQ(SceneManager::activeSceneName(), "dialogueScene");

    size_t pick = 0;
    dialogue_system* story = nullptr;
    for (int step = 0; step < 600; ++step) {
        if (SceneManager::activeSceneName() != "dialogueScene") break;
        story = FindObjectOfType<dialogue_system>();
        ASSERT_NE(story, nullptr);
        if (Shown(story->gameclearPanel) || Shown(story->gameoverPanel)) break;
        if (ShownRow(*story, 0)) {
            ASSERT_LT(pick, road.picks.size()) << "an unexpected choice at step " << step;
            selection_button* chosen = ShownRow(*story, road.picks[pick++]);
            ASSERT_NE(chosen, nullptr);
            EXPECT_FALSE(chosen->disabled) << "the road takes a row whose condition fails";
            chosen->clickME();
        } else {
            game.Click({400, 900});
        }
        game.StepSeconds(0.4f);
    }
    EXPECT_EQ(pick, road.picks.size());
    EXPECT_EQ(FindObjectOfType<playerdata_>()->player秘籍, "i0101");
    if (road.explores) {
        EXPECT_EQ(SceneManager::activeSceneName(), "exploreScene");
    }
    for (const LogLine& line : game.logs().lines()) {
        if (line.level == LogLevel::Error) ADD_FAILURE() << line.text;
    }
    if (road.explores) return;
    ASSERT_NE(story, nullptr);
    bool onLine = story->index >= 0 && story->index < static_cast<int>(story->lines.size());
    SCOPED_TRACE("the story stopped at: " + (onLine ? story->lines[story->index] : std::string("no line")));
    EXPECT_TRUE(Shown(story->gameoverPanel));
    EXPECT_EQ(story->currentChapterIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, StoryContentTest,
                         testing::Values(Road{"Brave", {0, 0}, true}, Road{"Timid", {1, 1}, false}),
                         [](const testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.name);
                         });

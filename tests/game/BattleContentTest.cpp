// The chapter's battles played from their story lines as a player plays them: the story sets the
// battle up and loads the battle scene, the player fights with the scene's own buttons, and the
// result leads back into the story at the enemy's result group, with no warning or error logged.
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/selection_button.h"
#include "tests/game/BattleSceneFixture.h"

using namespace engine;

namespace {
struct RoadCase {
    const char* name;
    int group;            // the chapter 2 group that holds the battle line
    const char* enemyId;  // the battle it sets up
    bool restOnly;        // play to lose
    int resultGroup;      // where the story goes on
};
}  // namespace

class BattleContentTest : public BattleSceneFixture {
protected:
    // Starts chapter 2 at `group` in the dialogue scene and clicks on until the battle scene.
    void StoryIntoBattle(int group) {
        record()->story_chapter = 2;
        record()->story_group = group;
        SceneManager::LoadScene("dialogueScene");
        game.Step(2);
        for (int i = 0; i < 200 && Scene() != BattleScene::kName; ++i) {
            game.Click({400, 900});
            game.StepSeconds(0.4f);
        }
        ASSERT_EQ(Scene(), BattleScene::kName);
    }
    // Steps until the result has loaded the dialogue scene and its group has started.
    void BackToStory() {
        for (int i = 0; i < 60 * 20 && Scene() != "dialogueScene"; ++i) game.Step();
        ASSERT_EQ(Scene(), "dialogueScene");
        game.StepSeconds(1);
    }
};

TEST_F(BattleContentTest, EachBattleOfTheChapterGoesOnInTheStoryAfterItsResult) {
    const RoadCase cases[] = {
        {"first bout won", 0, "tournament", false, 6},
        {"first bout lost, retry offered", 0, "tournament", true, 7},
        {"final duel won", 3, "heiyifinal", false, 8},
        {"final duel lost", 3, "heiyifinal", true, 9},
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        game.logs().Clear();
        record()->battletutorial = 1;
        StoryIntoBattle(c.group);
        ASSERT_EQ(record()->battle_id, c.enemyId);
        // The tougher duel is won with the attributes a player has trained by then.
        record()->勁道 = c.group == 3 ? 12.0f : 4.0f;
        PlayToResult(c.restOnly);
        EXPECT_EQ(battle()->battleResultStarted, true);
        BackToStory();
        EXPECT_EQ(record()->story_chapter, 2);
        EXPECT_EQ(record()->story_group, c.resultGroup);
        dialogue_system* story = FindObjectOfType<dialogue_system>();
        ASSERT_NE(story, nullptr);
        EXPECT_FALSE(story->textComponent->text().empty()) << "the result group shows its first line";
        ExpectNoWarningsOrErrors();
    }
}

// The content pack played as a player plays it: New game, the prologue and chapter 1 into the
// exploration scene, then every round of the timeline to its end (visiting places, training,
// resting, reading the extra content and the chapter 2 parts the timeline jumps into), with no
// error logged on the way.
#include <iostream>
#include <set>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/battle/battlemag.h"
#include "Script/exploremanager/DailyTrainingButton.h"
#include "Script/goscnemanager.h"
#include "Script/selection_button.h"
#include "tests/game/ExplorationSceneFixture.h"

using namespace engine;

namespace {
bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

selection_button* FirstRow(const dialogue_system& story) {
    for (const auto& row : story.Selection)
        if (Shown(row)) return row->GetComponent<selection_button>();
    return nullptr;
}
}  // namespace

class ExplorationContentTest : public ExplorationSceneFixture, public testing::WithParamInterface<bool> {
protected:
    // One step of a player in the dialogue scene: answer a choice with its first row, else click.
    void DialogueStep() {
        dialogue_system* s = story();
        if (selection_button* row = s ? FirstRow(*s) : nullptr)
            row->clickME();
        else
            game.Click({400, 900});
        game.StepSeconds(0.4f);
    }

    // One decision in a free round: the morning run when it can be had, a place (once per
    // round), then training, resting every fourth round so the action points come back.
    void FreeRoundStep() {
        eventmanager_* r = rounds();
        const int round = r->currentRound;
        // The morning run when it can be had (pressed as a player presses it), before anything
        // else of the round.
        DailyTrainingButton* run = FindObjectOfType<DailyTrainingButton>();
        if (run && run->Usable()) {
            const float before = record()->體魄;
            run->Use();
            morningRunGains.push_back(static_cast<int>(record()->體魄 - before));
            FinishTrainingAnimation();
            return;
        }
        if (visitedIn.insert(round).second) {
            std::vector<eventplace_button*> open = OpenPlaces();
            if (!open.empty()) {
                placesVisited.insert(open.front()->placeName);
                Visit(open.front());
                Settle();
                return;
            }
        }
        if (round % 4 == 3) {
            r->Rest();
            ++rests;
        } else {
            Train(round % 5);
            FinishTrainingAnimation();
            ++trainings;
        }
        Settle();
    }

    void WinBattleStep() {
        battlemag* b = FindObjectOfType<battlemag>();
        if (b && b->enemy && b->currentPhase == BattlePhase::PlayerTurn && !b->isDiceRevealing &&
            !b->battleResultStarted && b->isPlayerTurnStarting) {
            b->enemy->curHp = 0;
            b->enemy_statecheck();
        }
        game.engine().input().PressKey();
        game.StepSeconds(0.2f);
    }

    std::vector<int> morningRunGains;
    // 體魄 as each main-story part of the timeline begins (its battles come there).
    std::vector<float> strengthAtMainStory;
    std::set<int> visitedIn;
    std::set<int> roundsSeen;
    std::set<std::string> placesVisited;
    int trainings = 0;
    int rests = 0;
};

TEST_P(ExplorationContentTest, NewGameThroughTheWholeTimeline) {
    if (!GetParam()) FindObjectOfType<SettingPanel>(true)->SetLanguageCN();
    FindObjectOfType<goscnemanager>()->resetdata();
    FindObjectOfType<goscnemanager>()->goSc(1);
    game.Step(3);
    bool cleared = false;
    int mainStoryVisits = 0;
    std::string lastScene;
    for (int step = 0; step < 4000 && !cleared; ++step) {
        const std::string scene = SceneManager::activeSceneName();
        if (scene != lastScene && scene == "dialogueScene" && !lastScene.empty()) {
            ++mainStoryVisits;
            strengthAtMainStory.push_back(record()->體魄);
        }
        lastScene = scene;
        if (playerdata_* pr = record()) roundsSeen.insert(static_cast<int>(pr->eventround));
        if (scene == "dialogueScene") {
            dialogue_system* s = story();
            ASSERT_NE(s, nullptr);
            cleared = Shown(s->gameclearPanel);
            ASSERT_FALSE(Shown(s->gameoverPanel)) << "the road took the wrong branch of chapter 1";
            if (!cleared) DialogueStep();
            continue;
        }
        if (scene == "battleScene") {
            // The battles have their own play test; here the player wins each at its first turn.
            WinBattleStep();
            continue;
        }
        ASSERT_EQ(scene, ExplorationScene::kName);
        eventmanager_* r = rounds();
        if (DialogueShown()) {
            game.Click({960, 700});
            game.StepSeconds(0.3f);
        } else if (r->isTrainingAnimPlaying) {
            FinishTrainingAnimation();
        } else if (FreeRoundShown() && !r->fadeOverlay->gameObject()->activeSelf()) {
            FreeRoundStep();
        } else {
            game.StepSeconds(0.2f);
        }
    }
    ASSERT_TRUE(cleared) << "the timeline never reached its ending";
    ASSERT_FALSE(roundsSeen.empty());
    const int first = *roundsSeen.begin();
    EXPECT_LE(first, 1);
    for (int round = first; round <= 29; ++round)
        EXPECT_TRUE(roundsSeen.contains(round)) << "round " << round;
    EXPECT_EQ(record()->eventround, 29);
    EXPECT_GE(mainStoryVisits, 3) << "the timeline's main-story rounds and the sparring match";
    EXPECT_GE(placesVisited.size(), 5u);
    EXPECT_GT(trainings, 5);
    EXPECT_GT(rests, 2);
    // The morning run: once each morning after chapter 1 (rounds 5, 10, 15, 20 and 25), 5 to 8
    // each; a player who trains every round meets the chapter 2 battles with 體魄 (10 HP a point)
    // well above the start's 10 but nowhere near the hundreds five runs a round gave.
    EXPECT_EQ(morningRunGains.size(), 5u);
    for (int gain : morningRunGains) {
        EXPECT_GE(gain, 5);
        EXPECT_LE(gain, 8);
    }
    ASSERT_FALSE(strengthAtMainStory.empty());
    for (float strength : strengthAtMainStory) EXPECT_LE(strength, 75) << "untouchable";
    EXPECT_GE(strengthAtMainStory.back(), 30) << "no stronger than at the start";
    std::string figures;
    for (float strength : strengthAtMainStory) figures += " " + std::to_string(static_cast<int>(strength));
    RecordProperty("strength_at_main_story", figures);
    std::cerr << "體魄 at each main-story visit:" << figures << "\n";
    ExpectNoErrors();
    for (const LogLine& line : game.logs().lines()) {
        const bool ours = line.text.starts_with("[EventManager]") ||
                          line.text.starts_with("[eventplace_button]") ||
                          line.text.starts_with("[EventLibrary]") || line.text.starts_with("[traningSlot]");
        if (line.level == LogLevel::Warning && ours) ADD_FAILURE() << line.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ExplorationContentTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "tc" : "cn"; });

// The exploration scene as built for the game: scene start, the round check, the round step and
// rest, music cues, the returns from the dialogue canvas, setup call actions and the view.
#include <cmath>

#include "Script/SaveSystem/SaveManager.h"
#include "Script/audiomanager.h"
#include "Script/exploremanager/card_.h"
#include "Script/exploremanager/exploremanager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/game/ExplorationSceneFixture.h"

using namespace engine;

namespace {
int ActiveIcons(const eventmanager_& r) {
    int n = 0;
    for (const auto& icon : r.actionPointIcons) n += icon->activeSelf();
    return n;
}
}  // namespace

struct StartCase {
    float eventround;
    int pendingPoints;
    int round;
    int points;
};

class ExplorationStartTest : public ExplorationSceneFixture, public testing::WithParamInterface<StartCase> {};

TEST_P(ExplorationStartTest, TakesTheRecordsRoundAndThePendingActionPoints) {
    const StartCase& c = GetParam();
    SaveManager::instance->pendingActionPoints = c.pendingPoints;
    SaveManager::instance->pendingDialogueIndex = 4;
    Enter(c.eventround);
    eventmanager_* r = rounds();
    EXPECT_EQ(r->currentRound, c.round);
    EXPECT_EQ(r->actionPoints, c.points);
    EXPECT_EQ(ActiveIcons(*r), c.points);
    EXPECT_EQ(r->staminaUGUI->text(), "行動點: " + std::to_string(c.points) + "/5");
    EXPECT_EQ(SaveManager::instance->pendingActionPoints, -1);
    EXPECT_EQ(SaveManager::instance->pendingDialogueIndex, -1)
        << "a saved line must not reach the next group";
    EXPECT_EQ(r->timelineUGUI->text(), r->timeline_name_tc[c.round]);
    EXPECT_EQ(r->missionObjectiveUGUI->text(), r->missionObjective_tc[c.round]);
    EXPECT_TRUE(FreeRoundShown());
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Rounds, ExplorationStartTest,
                         testing::Values(StartCase{7.9f, -1, 7, 5}, StartCase{0, 2, 0, 2},
                                         StartCase{-3, 0, 0, 0}, StartCase{1, 99, 1, 5}));

TEST_F(ExplorationSceneFixture, TimeSlotPicturesFollowTheRound) {
    Enter(26);
    EXPECT_EQ(rounds()->TimeSlot(), 1);
    EXPECT_EQ(rounds()->home_image->sprite, rounds()->home_day);
    EXPECT_EQ(rounds()->city_image->sprite, rounds()->city_day);
    rounds()->currentRound = 29;
    rounds()->UpdateTimelineUI();
    EXPECT_EQ(rounds()->home_image->sprite, rounds()->home_deepnight);
    EXPECT_EQ(rounds()->city_image->sprite, rounds()->city_deep_night);
}

// ---- the round check ----

struct CheckCase {
    const char* name;
    const char* eventId;
    enum { Free, MainStory, Extra, Recovered } outcome;
};

class RoundCheckTest : public ExplorationSceneFixture, public testing::WithParamInterface<CheckCase> {};

TEST_P(RoundCheckTest, DispatchesTheRoundsEventId) {
    const CheckCase& c = GetParam();
    Enter(4);
    rounds()->timeline_eventid[5] = c.eventId;
    game.logs().Clear();
    rounds()->Rest();
    Settle();
    switch (c.outcome) {
        case CheckCase::Free:
            EXPECT_TRUE(FreeRoundShown());
            EXPECT_FALSE(DialogueShown());
            ExpectNoErrors();
            break;
        case CheckCase::MainStory:
            EXPECT_EQ(SceneManager::activeSceneName(), "dialogueScene");
            EXPECT_EQ(record()->story_chapter, 2);
            EXPECT_EQ(record()->story_group, 1);
            break;
        case CheckCase::Extra:
            EXPECT_TRUE(DialogueShown());
            EXPECT_FALSE(rounds()->eventCanvas->activeSelf());
            EXPECT_FALSE(FreeRoundShown());
            EXPECT_EQ(story()->lines, story()->dialogue_list[4].dictionary);
            EXPECT_FALSE(rounds()->fadeOverlay->gameObject()->activeSelf()) << "faded back in";
            break;
        case CheckCase::Recovered:
            EXPECT_TRUE(game.logs().Contains(LogLevel::Error, c.eventId));
            EXPECT_TRUE(FreeRoundShown());
            EXPECT_TRUE(rounds()->eventCanvas->activeSelf());
            EXPECT_FALSE(DialogueShown());
            EXPECT_FALSE(rounds()->fadeOverlay->gameObject()->activeSelf()) << "never a black screen";
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ids, RoundCheckTest,
    testing::Values(CheckCase{"Empty", "", CheckCase::Free},
                    CheckCase{"Main", "main_2_1", CheckCase::MainStory},
                    CheckCase{"Extra", "side_4", CheckCase::Extra},
                    CheckCase{"MainWithoutNumbers", "main_two_x", CheckCase::Recovered},
                    CheckCase{"MainWithoutGroup", "main_2", CheckCase::Recovered},
                    CheckCase{"ExtraWithoutNumber", "side", CheckCase::Recovered},
                    CheckCase{"ExtraGroupNotInContent", "side_77", CheckCase::Recovered}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(ExplorationSceneFixture, RoundOutsideTheTableIsFreeAndTheNextStepTreatsItAsTheLast) {
    Enter(40);
    EXPECT_EQ(rounds()->currentRound, 40);
    EXPECT_TRUE(FreeRoundShown());
    EXPECT_EQ(rounds()->GetMissionObjective(), "");
    game.logs().Clear();
    rounds()->MoveToNextTime();
    EXPECT_EQ(rounds()->currentRound, 40);
    EXPECT_TRUE(game.logs().Contains("[EventManager] 已達到最後回合"));
}

TEST_F(ExplorationSceneFixture, RestAtTheLastRoundRefillsThePointsAndKeepsTheRound) {
    Enter(28);
    eventmanager_* r = rounds();
    r->timeline_name.resize(29);  // round 28 is now the last
    r->actionPoints = 1;
    game.logs().Clear();
    r->Rest();
    Settle();
    EXPECT_EQ(r->actionPoints, 5);
    EXPECT_EQ(r->currentRound, 28);
    EXPECT_EQ(record()->eventround, 28);
    EXPECT_TRUE(game.logs().Contains("[EventManager] 休息，行動點恢復至: 5/5"));
    EXPECT_TRUE(game.logs().Contains("[EventManager] 已達到最後回合"));
    EXPECT_TRUE(game.logs().Contains("[EventManager] 遊戲結束，30 回合完成"));
    EXPECT_FALSE(game.logs().Contains("CheckTimelineEvent_Begin"));
}

TEST_F(ExplorationSceneFixture, RestStepsTheRoundAndWritesItIntoTheRecord) {
    Enter(3);
    int raised = -1;
    rounds()->OnRoundChanged.AddListener([&raised](int round) { raised = round; });
    rounds()->actionPoints = 0;
    rounds()->Rest();
    Settle();
    EXPECT_EQ(rounds()->currentRound, 4);
    EXPECT_EQ(record()->eventround, 4);
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(rounds()->actionPoints, 5);
    EXPECT_EQ(rounds()->timelineUGUI->text(), "第一日・深夜");
}

// ---- music cues ----

struct CueCase {
    const char* name;
    int firstCue;
    int cue;
    int bgmId;
    const char* playing;
};

class BgmCueTest : public ExplorationSceneFixture, public testing::WithParamInterface<CueCase> {};

TEST_P(BgmCueTest, AppliesTheRoundsCue) {
    const CueCase& c = GetParam();
    Enter(4);
    eventmanager_* r = rounds();
    audiomanager* hub = FindObjectOfType<audiomanager>();
    hub->changeBGM(0);
    r->currentBgmId = -1;
    r->timeline_bgm[4] = c.firstCue;
    r->CheckAndPlayBGM();
    r->timeline_bgm[5] = c.cue;
    r->Rest();
    EXPECT_EQ(r->currentBgmId, c.bgmId);
    const bool playing = hub->bgm_as->isPlaying();
    EXPECT_EQ(playing ? hub->bgm_as->clip()->name() : std::string("(stopped)"), c.playing);
}

INSTANTIATE_TEST_SUITE_P(
    Cues, BgmCueTest,
    testing::Values(CueCase{"Track", -2, 1, 1, "story"}, CueCase{"Keep", -2, -2, -1, "title"},
                    CueCase{"TooLarge", -2, 99, -1, "title"}, CueCase{"BelowMinusTwo", -2, -5, -1, "title"},
                    CueCase{"StopBeforeAnyTrackDoesNothing", -2, -1, -1, "title"},
                    CueCase{"StopAfterATrack", 2, -1, -1, "(stopped)"},
                    CueCase{"SameTrackAgainDoesNothing", 2, 2, 2, "sect"}),
    [](const testing::TestParamInfo<CueCase>& info) { return std::string(info.param.name); });

// ---- returns from the dialogue canvas ----

struct ReturnCase {
    const char* name;
    const char* place;
    int round;
    std::vector<std::pair<const char*, int>> flags;
    int roundAfter;
};

class PlaceReturnTest : public ExplorationSceneFixture, public testing::WithParamInterface<ReturnCase> {};

TEST_P(PlaceReturnTest, ReturnsToTheEventCanvasWithOrWithoutANewRound) {
    const ReturnCase& c = GetParam();
    Enter(static_cast<float>(c.round));
    for (const auto& [flag, value] : c.flags) flags()->SetFlag(flag, value);
    rounds()->SetShownUIActive(true);
    eventplace_button* place = Place(c.place);
    ASSERT_TRUE(place && place->gameObject()->activeSelf());
    const int points = rounds()->actionPoints;
    Visit(place);
    EXPECT_TRUE(DialogueShown());
    EXPECT_EQ(story()->index, FirstSpokenLine());
    ReadDialogue();
    EXPECT_FALSE(DialogueShown());
    EXPECT_TRUE(rounds()->eventCanvas->activeSelf());
    EXPECT_TRUE(FreeRoundShown());
    EXPECT_EQ(rounds()->currentRound, c.roundAfter);
    EXPECT_EQ(record()->eventround, c.roundAfter);
    EXPECT_EQ(rounds()->actionPoints, points) << "a place costs no action point";
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceReturnTest,
    testing::Values(ReturnCase{"ReturnMain", "宅邸大廳", 4, {}, 5},
                    ReturnCase{"NonReduceEvent", "鏢行", 6, {{"tournament_notice", 1}}, 6},
                    ReturnCase{"GroupEndWithoutReturnMain", "市區", 6, {}, 6}),
    [](const testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

TEST_F(ExplorationSceneFixture, AddCurrentRoundThenReturnMainAdvancesOneRound) {
    Enter(4);
    rounds()->SwitchToDialogueCanvas();
    story()->LoadExtraContent(4);
    story()->dialogue_list[4].dictionary = {"一行字。", "{addcurrentround}", "{RETURNMAIN}"};
    story()->go_dialogue(4);
    ReadDialogue();
    EXPECT_EQ(rounds()->currentRound, 5);
    EXPECT_EQ(record()->eventround, 5);
    EXPECT_TRUE(FreeRoundShown());
}

TEST_F(ExplorationSceneFixture, TimelineExtraContentWithoutReturnMainGivesTheFreeRoundBack) {
    Enter(4);
    rounds()->timeline_eventid[5] = "side_4";  // the city walk ends without {RETURNMAIN}
    rounds()->Rest();
    Settle();
    ASSERT_TRUE(DialogueShown());
    ReadDialogue();
    EXPECT_FALSE(DialogueShown());
    EXPECT_TRUE(FreeRoundShown()) << "the player needs a way on";
    EXPECT_EQ(rounds()->currentRound, 5);
}

TEST_F(ExplorationSceneFixture, TheTimelinesExtraRoundPlaysAndReturnsIntoTheNextRound) {
    Enter(1);
    rounds()->Rest();
    Settle();
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(story()->lines, story()->dialogue_list[1].dictionary);
    ReadDialogue();
    EXPECT_EQ(rounds()->currentRound, 3);
    EXPECT_EQ(flags()->GetFlag("tournament_notice"), 1);
    EXPECT_TRUE(FreeRoundShown());
    EXPECT_EQ(rounds()->appliedSetups, std::vector<int>{0});
    ExpectNoErrors();
}

// ---- setup call actions ----

TEST_F(ExplorationSceneFixture, SetupRequestsApplyInOrderOfFirstRequest) {
    Enter(4);
    eventmanager_* r = rounds();
    GameObject* notes = r->setup_callaction[0].openbutton[0].get();
    GameObject* token = r->setup_callaction[1].openbutton[0].get();
    for (int index : {1, 1, 1, 0, 9}) r->RequestSetupCallAction(index);
    EXPECT_EQ(r->appliedSetups, (std::vector<int>{1, 0, 9}));
    EXPECT_FALSE(notes->activeSelf()) << "nothing shows before the actions are applied";
    game.logs().Clear();
    r->SetShownUIActive(true);
    EXPECT_TRUE(token->activeSelf());
    EXPECT_TRUE(notes->activeSelf()) << "action 0 runs after action 1 hid the notes";
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[EventManager] setup_callaction index 9 超出範圍"));
    EXPECT_TRUE(game.logs().Contains("[EventManager] 已重新套用所有 setup_callaction: [1,0,9]"));
}

// ---- the view ----

TEST_F(ExplorationSceneFixture, AttributeBarsAreEmptyForAMaximumOfZeroAndFullAboveTheMaximum) {
    Enter(4);
    eventmanager_* r = rounds();
    record()->體魄 = 150;
    record()->神識 = 50;
    r->UpdateAttributeUI();
    EXPECT_EQ(r->體魄Slider->value(), 1);
    EXPECT_FLOAT_EQ(r->神識Slider->value(), 0.5f);
    EXPECT_EQ(r->體魄TMP->text(), "150");
    for (float maximum : {0.0f, -10.0f}) {
        r->attributeMaxValue = maximum;
        r->UpdateAttributeUI();
        for (Slider* bar : {r->體魄Slider.get(), r->神識Slider.get(), r->悟性Slider.get()}) {
            EXPECT_EQ(bar->value(), 0);
            const Color fill = bar->fillRect->gameObject()->GetComponent<Image>()->color;
            EXPECT_FALSE(std::isnan(fill.r) || std::isnan(fill.g) || std::isnan(fill.b));
        }
    }
}

TEST_F(ExplorationSceneFixture, OlderCardRowDealsTrainingCardsAndChecksItsFaces) {
    Enter(4);
    exploremanager* legacy = FindObjectOfType<exploremanager>();
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(legacy->GetCurrentTrainingEvents().size(), 3u);
    for (const auto& card : legacy->GetCurrentTrainingEvents())
        EXPECT_EQ(card->eventType, EventCardType::Training);
    // Using a card of the row spends nothing and deals a fresh row in place of the old one.
    const float strength = record()->體魄;
    legacy->trainingSlotContainer->GetChild(0)->gameObject()->GetComponent<Button>()->onClick.Invoke();
    game.Step();
    EXPECT_EQ(legacy->trainingSlotContainer->childCount(), 3);
    EXPECT_EQ(record()->體魄, strength);
    EXPECT_EQ(rounds()->actionPoints, 5);
    legacy->trainingEventCount = -2;
    legacy->GenerateTrainingEvents();
    EXPECT_TRUE(legacy->GetCurrentTrainingEvents().empty());
    card_* card = FindObjectOfType<card_>();
    card->state_ = static_cast<cardstate>(42);
    card->setCard();
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[card_] 沒有第 42 面的圖片"));
    EXPECT_TRUE(game.logs().Contains("[ExploreManager] 回合變化: 4"));
}

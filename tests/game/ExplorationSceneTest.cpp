// The exploration scene as built for the game: scene start, the round check, the round step and
// rest, music cues, the returns from the dialogue canvas, setup call actions and the view.
#include <cmath>
#include <tuple>

#include "Script/SaveSystem/SaveManager.h"
#include "Script/audiomanager.h"
#include "Script/exploremanager/EventLibrary.h"
#include "Script/exploremanager/ExploreEventFile.h"
#include "Script/TrainingSystem/traningmanager.h"
#include "Script/exploremanager/card_.h"
#include "Script/exploremanager/event_sectionslot.h"
#include "Script/exploremanager/exploremanager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/io/Resources.h"
#include "scenes/UiFactory.h"
#include "scenes/UiLayout.h"
#include "tests/game/ExplorationSceneFixture.h"

using namespace engine;

namespace {
// Adding the bools counts the icons whose own active flag is set. A hidden parent does not lower
// the count, so it can be compared with the action points whatever canvas is showing.
int ActiveIcons(const eventmanager_& r) {
    int n = 0;
    for (const auto& icon : r.actionPointIcons) n += icon->activeSelf();
    return n;
}
}  // namespace

// The first two fields are what the scene finds when it starts, the last two what it must make of
// them. A pendingPoints of -1 stands for no pending value.
struct StartCase {
    float eventround;
    int pendingPoints;
    int round;
    int points;
};

class ExplorationStartTest : public ExplorationSceneFixture, public testing::WithParamInterface<StartCase> {};

// The pending values have to be in SaveManager before Enter, because the scene's start is what
// reads them and puts them back to -1. A value left over would be applied again by a later scene
// entry.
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

// Round 7.9 is cut to 7, and -1 pending points leave the full 5. A pending 0 is a real value and
// gives 0 points, while 99 is capped at 5. The negative round -3 becomes 0.
INSTANTIATE_TEST_SUITE_P(Rounds, ExplorationStartTest,
                         testing::Values(StartCase{7.9f, -1, 7, 5}, StartCase{0, 2, 0, 2},
                                         StartCase{-3, 0, 0, 0}, StartCase{1, 99, 1, 5}));

TEST_F(ExplorationSceneFixture, AMissingOrHeaderOnlyTableGivesTheOneRoundTimelineNamedQuestionMarks) {
    Enter(4);
    // The cast gives both elements the type const char*. With a bare nullptr beside a string
    // literal the list's element type could not be deduced.
    for (const char* table : {static_cast<const char*>(nullptr), "id,tc,cn,event\n"}) {
        SCOPED_TRACE(table ? "header only" : "no table");
        game.logs().Clear();
        GameObject* object = GameObject::Create("SpareController");
        // The object is switched off before the component is added, so the controller does not
        // wake until its table is in place. Otherwise both passes would test the case without a
        // table.
        object->SetActive(false);
        auto* spare = object->AddComponent<eventmanager_>();
        if (table) spare->timelineCsvAsset = TextAsset::Make("t", table);
        object->SetActive(true);  // wakes here
        EXPECT_TRUE(game.logs().Contains(LogLevel::Error, table
                                                              ? "[EventManager] CSV 沒有資料行！"
                                                              : "[EventManager] timelineCsvAsset 未指定！"));
        EXPECT_EQ(spare->TotalRounds(), 1);
        EXPECT_EQ(spare->timeline_name, std::vector<std::string>{"???"});
        EXPECT_EQ(spare->timeline_name_cn, std::vector<std::string>{"???"});
        // The fallback round still gets one entry, an empty one, in the id and objective columns,
        // so index 0 stays valid in each of them. The music column has none, so its reader must
        // cope with a list shorter than the rounds.
        EXPECT_EQ(spare->timeline_eventid, std::vector<std::string>{""});
        EXPECT_EQ(spare->missionObjective_tc, std::vector<std::string>{""});
        EXPECT_TRUE(spare->timeline_bgm.empty());
        EXPECT_EQ(spare->GetCurrentTimelineName(), "???");
        // The spare controller has to be gone before the next pass and before anything calls
        // rounds(), which takes whichever controller the search finds.
        Destroy(object);
        game.Step();
    }
}

// The authors' comment under each timeline group names the round that plays it.
TEST_F(ExplorationSceneFixture, TimelineGroupCommentsNameTheirRound) {
    Enter(0);
    const eventmanager_* r = rounds();
    // Both language files are checked against the same event ids, so a group number must mean the
    // same round in each. Just the comment prefix and the column of round names differ.
    for (const auto& [file, prefix, names] :
         {std::tuple{"text/story/explore_tc.txt", "// 時間軸：", &r->timeline_name_tc},
          std::tuple{"text/story/explore_cn.txt", "// 时间轴：", &r->timeline_name_cn}}) {
        std::string text;
        ASSERT_TRUE(Resources::LoadText(file, text));
        for (int round = 0; round < r->TotalRounds(); ++round) {
            const std::string& id = r->timeline_eventid[round];
            // Rounds whose id is empty or starts with another prefix have no header of this form
            // to look for.
            if (!id.starts_with("explore_")) continue;
            // "explore_" is 8 characters long, so "explore_1" leaves "1" and the text looked for
            // starts with 【Group_1】. The line breaks are part of the match: the comment must stand
            // directly under the group header and hold nothing after the round's name.
            const std::string header = "【Group_" + id.substr(8) + "】\n" + prefix + (*names)[round] + "\n";
            EXPECT_NE(text.find(header), std::string::npos) << file << " round " << round;
        }
    }
}

TEST_F(ExplorationSceneFixture, TimeSlotPicturesFollowTheRound) {
    Enter(26);
    EXPECT_EQ(rounds()->TimeSlot(), 1);
    EXPECT_EQ(rounds()->home_image->sprite, rounds()->home_day);
    EXPECT_EQ(rounds()->city_image->sprite, rounds()->city_day);
    // Writing currentRound directly refreshes nothing by itself, so UpdateTimelineUI has to follow
    // before the pictures can be compared.
    rounds()->currentRound = 29;
    rounds()->UpdateTimelineUI();
    EXPECT_EQ(rounds()->home_image->sprite, rounds()->home_deepnight);
    EXPECT_EQ(rounds()->city_image->sprite, rounds()->city_deep_night);
}

// ---- the round check ----

struct CheckCase {
    const char* name;
    const char* eventId;
    // Recovered means that the id could not be played: an error naming it is logged and the player
    // gets the free round back, with the event canvas on and the fade gone.
    enum { Free, MainStory, Extra, Recovered } outcome;
};

class RoundCheckTest : public ExplorationSceneFixture, public testing::WithParamInterface<CheckCase> {};

// The scene is entered in round 4 and the id written into row 5, so the check under test is the
// one that Rest starts on stepping to 5. The edit must come after Enter, since it changes the
// table of the controller now in the scene.
TEST_P(RoundCheckTest, DispatchesTheRoundsEventId) {
    const CheckCase& c = GetParam();
    Enter(4);
    rounds()->timeline_eventid[5] = c.eventId;
    // Errors are counted from here, so that the Free case judges the step into round 5 and not the
    // scene's entry.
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
            // The two numbers of "main_2_1" end up in the record as chapter 2 and group 1, which
            // is how the story scene learns what to play.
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

// The last four ids fail at different points: "main_two_x" has no readable numbers, "main_2" lacks
// the group, "side" lacks its number, and "side_77" reads well but names a group the content does
// not have. The last one is found out after the id has been accepted, so recovery must work from
// there too.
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

// A round past the table is kept as it is, not pulled back to the last row, so each lookup by
// round has to accept it: the objective comes back empty and no event is played.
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
    // Shortening the list of names is enough, because the last round is judged by its length: 29
    // names make index 28 the last. The other columns keep their full size.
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
    // The round did not change, so its check must not run again. If it did, an event of the last
    // round would replay at every rest.
    EXPECT_FALSE(game.logs().Contains("CheckTimelineEvent_Begin"));
}

// The new round has to reach three places that are read separately: the controller, the player
// record that outlives the scene, and the listeners. Points start at 0 here so that the refill to
// 5 shows.
TEST_F(ExplorationSceneFixture, RestStepsTheRoundAndWritesItIntoTheRecord) {
    Enter(3);
    // -1 is no round, so a listener that was never called cannot pass for one that was given a
    // round.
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

// Two cues are applied in turn, firstCue to row 4 by a direct call and cue to row 5 by the step
// that Rest makes. The results are read without waiting, so the cue must take effect within Rest
// and not after the fade.
TEST_P(BgmCueTest, AppliesTheRoundsCue) {
    const CueCase& c = GetParam();
    Enter(4);
    eventmanager_* r = rounds();
    audiomanager* hub = FindObjectOfType<audiomanager>();
    hub->changeBGM(0);
    // Track 0 is playing while the controller's own id says that it has started nothing. This lets
    // a case tell a cue that was ignored ("title" plays on) from one that stopped the music.
    r->currentBgmId = -1;
    r->timeline_bgm[4] = c.firstCue;
    r->CheckAndPlayBGM();
    r->timeline_bgm[5] = c.cue;
    r->Rest();
    EXPECT_EQ(r->currentBgmId, c.bgmId);
    const bool playing = hub->bgm_as->isPlaying();
    EXPECT_EQ(playing ? hub->bgm_as->clip()->name() : std::string("(stopped)"), c.playing);
}

// A cue of 0 or more picks a track, -1 stops and -2 keeps what plays; values outside that range
// act like -2. A stop counts just after a track the controller started: with firstCue 2 it ends in
// silence and id -1, but with firstCue -2 the id is already -1 and "title" plays on.
INSTANTIATE_TEST_SUITE_P(
    Cues, BgmCueTest,
    testing::Values(CueCase{"Track", -2, 1, 1, "story"}, CueCase{"Keep", -2, -2, -1, "title"},
                    CueCase{"TooLarge", -2, 99, -1, "title"}, CueCase{"BelowMinusTwo", -2, -5, -1, "title"},
                    CueCase{"StopBeforeAnyTrackDoesNothing", -2, -1, -1, "title"},
                    CueCase{"StopAfterATrack", 2, -1, -1, "(stopped)"},
                    CueCase{"SameTrackAgainDoesNothing", 2, 2, 2, "sect"}),
    [](const testing::TestParamInfo<CueCase>& info) { return std::string(info.param.name); });

// Rounds whose cue is empty keep what plays: a scene entered in one (after the tournament trip,
// after loading a save) plays the music of the last cue before it, as play round by round does.
TEST_F(ExplorationSceneFixture, TheSceneStartsWithTheMusicOfTheLastCueAtOrBeforeItsRound) {
    const std::pair<float, const char*> cases[] = {{0, "sect"},  {1, "sect"},  {2, "story"},
                                                   {10, "sect"}, {13, "sect"}, {14, "story"}};
    for (const auto& [round, track] : cases) {
        SCOPED_TRACE(round);
        Enter(round);
        const AudioSource* music = FindObjectOfType<audiomanager>()->bgm_as.get();
        ASSERT_TRUE(music->isPlaying()) << "silence";
        EXPECT_EQ(music->clip()->name(), track);
    }
    Enter(40);  // outside the table: no cue is applied
    // Round 14 left "story" playing, so silence here also shows that a track does not carry over
    // into a newly entered scene.
    EXPECT_FALSE(FindObjectOfType<audiomanager>()->bgm_as->isPlaying());
}

// ---- returns from the dialogue canvas ----

struct ReturnCase {
    const char* name;
    const char* place;
    int round;
    std::vector<std::pair<const char*, int>> flags;
    int roundAfter;
};

class PlaceReturnTest : public ExplorationSceneFixture, public testing::WithParamInterface<ReturnCase> {};

// The place's event is played to its end by clicks, and whatever way it ends, the event canvas
// must come back with the panel closed and no event marked as playing. What the ending decides is
// whether the round steps.
TEST_P(PlaceReturnTest, ReturnsToTheEventCanvasWithOrWithoutANewRound) {
    const ReturnCase& c = GetParam();
    Enter(static_cast<float>(c.round));
    for (const auto& [flag, value] : c.flags) flags()->SetFlag(flag, value);
    // The flags were set after the scene had started, so the free round's interface is shown again
    // to bring up places whose events depend on them. Without this the button checked below could
    // still be hidden.
    rounds()->SetShownUIActive(true);
    eventplace_button* place = Place(c.place);
    ASSERT_TRUE(place && place->gameObject()->activeSelf());
    const int points = rounds()->actionPoints;
    Visit(place);
    EXPECT_TRUE(DialogueShown());
    EXPECT_EQ(story()->index, FirstSpokenLine());
    EXPECT_TRUE(place->eventContentPanel->activeSelf()) << "open beneath the dialogue";
    ReadDialogue();
    EXPECT_FALSE(DialogueShown());
    EXPECT_TRUE(rounds()->eventCanvas->activeSelf());
    EXPECT_TRUE(FreeRoundShown());
    EXPECT_FALSE(place->eventContentPanel->activeSelf()) << "the event is over";
    EXPECT_EQ(rounds()->placeEventPlaying, "");
    EXPECT_EQ(rounds()->currentRound, c.roundAfter);
    EXPECT_EQ(record()->eventround, c.roundAfter);
    EXPECT_EQ(rounds()->actionPoints, points) << "a place costs no action point";
    ExpectNoErrors();
}

// From round 4 the hall's {RETURNMAIN} leads to 5. The other two start in round 6 and stay there,
// one through {non_reduceevent} and one because its group just runs out.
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
    // The group's lines are replaced once LoadExtraContent has filled dialogue_list, and
    // go_dialogue then restarts the group so that the new lines play.
    story()->dialogue_list[4].dictionary = {"一行字。", "{addcurrentround}", "{RETURNMAIN}"};
    story()->go_dialogue(4);
    ReadDialogue();
    // Both commands ask for the next round, yet 4 becomes 5 and not 6: the return must not step
    // again after {addcurrentround} has done so.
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
    // No return command ran, so the end of the group itself has to close the dialogue and show the
    // free round. The round stays at 5, as nothing asked for a step.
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
    // The rest steps from 1 to 2, whose event plays group 1, and that group's {RETURNMAIN} steps
    // on to 3. The flag and the setup it asked for must survive the second step.
    EXPECT_EQ(rounds()->currentRound, 3);
    EXPECT_EQ(flags()->GetFlag("tournament_notice"), 1);
    EXPECT_TRUE(FreeRoundShown());
    EXPECT_EQ(rounds()->appliedSetups, std::vector<int>{0});
    ExpectNoErrors();
}

// ---- language ----

TEST_F(ExplorationSceneFixture, TheRoundsTextsAndThePlaceHintFollowALanguageChangeAtOnce) {
    Enter(0);
    eventmanager_* r = rounds();
    // The hint is on screen before the language changes, so the test covers a text already shown
    // and not just one looked up afterwards.
    Place("宅邸大廳")->TapToPreview();
    for (bool traditional : {false, true}) {
        SCOPED_TRACE(traditional ? "tc" : "cn");
        UseLanguage(traditional);
        game.Step();
        const auto& objectives = traditional ? r->missionObjective_tc : r->missionObjective_cn;
        EXPECT_EQ(r->missionObjectiveUGUI->text(), objectives[0]);
        EXPECT_EQ(r->timelineUGUI->text(), (traditional ? r->timeline_name_tc : r->timeline_name_cn)[0]);
        EXPECT_EQ(r->placeHintTMP->text(),
                  traditional ? "掌門在大廳等你，似乎有話要說。" : "掌门在大厅等你，似乎有话要说。");
    }
    // A hint written in one language alone would show a blank or the wrong language after a
    // switch, so the shipped events must have both or neither.
    for (const EventContent& event : FindObjectOfType<EventManager>()->eventLibrary)
        EXPECT_EQ(event.hint.empty(), event.hint_cn.empty()) << event.key << ": a hint in both languages";
    // A file without the Simplified key shows its one hint in both.
    const auto older = ExploreEventFile::Parse(R"({"events": [{"key": "a", "hint": "甲"}]})");
    // The loop ended in Traditional, so Simplified has to be chosen again to reach the fallback
    // from the absent hint_cn to hint.
    UseLanguage(false);
    EXPECT_EQ(older.at(0).Hint(), "甲");
}

// ---- what belongs to a round ----

// A place and a slot picked, then the round moves on (by rest, or by the place's own event): the
// next round shows neither selection, nor the hint, the details or a panel, and the confirm
// buttons do nothing.
TEST_F(ExplorationSceneFixture, ARoundChangeClearsEverySelectionAndPanel) {
    for (bool byRest : {true, false}) {
        SCOPED_TRACE(byRest ? "rest" : "the place's {RETURNMAIN}");
        Enter(4);
        eventmanager_* r = rounds();
        traningSlot* slot = r->traningslot[2].get();
        slot->TapToPreview();
        Place("宅邸大廳")->TapToPreview();
        // Tapping a place without an event opens its panel but leaves the hall selected, so a
        // selection and a panel from two different places are open together when the round
        // changes.
        Place("比武場")->TapToPreview();  // no event here: the no-event panel opens
        ASSERT_TRUE(r->placeHintTMP->gameObject()->activeSelf());
        ASSERT_TRUE(PlaceConfirmController::instance->confirmButton->activeSelf());
        ASSERT_TRUE(TrainingConfirmController::instance->confirmButton->activeSelf());
        ASSERT_TRUE(slot->panel->activeSelf());
        if (byRest) {
            r->Rest();
            Settle();
        } else {
            // This confirms the hall, not the place tapped last. Its event ends with {RETURNMAIN},
            // which steps 4 to 5 just as the rest does in the other pass.
            PlaceConfirmController::instance->Confirm();
            ReadDialogue();
        }
        ASSERT_EQ(r->currentRound, 5);
        ASSERT_TRUE(FreeRoundShown());
        EXPECT_FALSE(r->placeHintTMP->gameObject()->activeSelf());
        EXPECT_FALSE(PlaceConfirmController::instance->confirmButton->activeSelf());
        EXPECT_FALSE(TrainingConfirmController::instance->confirmButton->activeSelf());
        EXPECT_EQ(TrainingConfirmController::instance->Selected(), nullptr);
        EXPECT_FALSE(slot->panel->activeSelf());
        EXPECT_FALSE(Place("宅邸大廳")->eventContentPanel->activeSelf());
        const float power = record()->勁道;
        // With the selection cleared, Confirm has nothing to train. The attribute is compared as
        // well as the animation flag, so a gain applied without an animation would also be caught.
        TrainingConfirmController::instance->Confirm();
        EXPECT_FALSE(r->isTrainingAnimPlaying);
        EXPECT_EQ(record()->勁道, power);
    }
}

// ---- setup call actions ----

TEST_F(ExplorationSceneFixture, SetupRequestsApplyInOrderOfFirstRequest) {
    Enter(4);
    eventmanager_* r = rounds();
    GameObject* notes = r->setup_callaction[0].openbutton[0].get();
    GameObject* token = r->setup_callaction[1].openbutton[0].get();
    // Repeats are dropped when they are requested, so 1, 1, 1, 0, 9 is stored as 1, 0, 9. The
    // index is not checked at this point: 9 stays in the list and is skipped with a warning when
    // the actions are applied.
    for (int index : {1, 1, 1, 0, 9}) r->RequestSetupCallAction(index);
    EXPECT_EQ(r->appliedSetups, (std::vector<int>{1, 0, 9}));
    EXPECT_FALSE(notes->activeSelf()) << "nothing shows before the actions are applied";
    game.logs().Clear();
    r->SetShownUIActive(true);
    EXPECT_TRUE(token->activeSelf());
    // The order shows in the result: action 1 hides the notes and action 0 shows them, so applying
    // 0 before 1 would leave them hidden.
    EXPECT_TRUE(notes->activeSelf()) << "action 0 runs after action 1 hid the notes";
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[EventManager] setup_callaction index 9 超出範圍"));
    EXPECT_TRUE(game.logs().Contains("[EventManager] 已重新套用所有 setup_callaction: [1,0,9]"));
}

// ---- the view ----

TEST_F(ExplorationSceneFixture, AttributeBarsAreEmptyForAMaximumOfZeroAndFullAboveTheMaximum) {
    Enter(4);
    eventmanager_* r = rounds();
    // The maximum at the start is 100: 150 is held at a full bar while its label keeps the true
    // number, and 50 gives one half.
    record()->體魄 = 150;
    record()->神識 = 50;
    r->UpdateAttributeUI();
    EXPECT_EQ(r->體魄Slider->value(), 1);
    EXPECT_FLOAT_EQ(r->神識Slider->value(), 0.5f);
    EXPECT_EQ(r->體魄TMP->text(), "150");
    // Dividing by a maximum of 0 would give infinity, or NaN for an attribute of 0, and -10 would
    // give a negative share. All of these must come out as an empty bar.
    for (float maximum : {0.0f, -10.0f}) {
        r->attributeMaxValue = maximum;
        r->UpdateAttributeUI();
        for (Slider* bar : {r->體魄Slider.get(), r->神識Slider.get(), r->悟性Slider.get()}) {
            EXPECT_EQ(bar->value(), 0);
            const Color fill = bar->fillRect->gameObject()->GetComponent<Image>()->color;
            // The fill's colour is checked apart from the value, since a NaN share could still
            // reach a colour channel while the bar itself reads 0.
            EXPECT_FALSE(std::isnan(fill.r) || std::isnan(fill.g) || std::isnan(fill.b));
        }
    }
}

// The older card row deals cards whose use changes nothing a player can see: the scene does not
// show it beside the working training.
TEST_F(ExplorationSceneFixture, TheFreeRoundOffersNoOlderCardRow) {
    Enter(4);
    // The search includes inactive objects, so a row that was merely hidden would fail here too.
    EXPECT_TRUE(FindObjectsOfType<card_>(true).empty());
    EXPECT_EQ(FindObjectOfType<exploremanager>(true), nullptr);
    for (traningSlot* slot : FindObjectsOfType<traningSlot>(true))
        EXPECT_NE(slot->currentCard, nullptr)
            << "every slot on screen trains: " << slot->gameObject()->name();
}

namespace {
// A legacy row as a scene may hold one: three card faces and a container of dealt slots.
exploremanager* BuildLegacyRow(std::shared_ptr<EventLibrary> library) {
    GameObject* canvas = UiFactory::Canvas("LegacyCanvas", 3);
    // The canvas stays off while the row is put together, so its components wake with the library,
    // container, prefab and faces already set. Switching it on at the end starts them all.
    canvas->SetActive(false);
    RectTransform* row = UiFactory::Rect("LegacyCards", canvas->transform(), UiLayout::Fill());
    auto* legacy = row->gameObject()->AddComponent<exploremanager>();
    legacy->eventLibrary = std::move(library);
    for (int i = 0; i < 3; ++i) {
        Image* face = UiFactory::Image("CardFace" + std::to_string(i), row,
                                       UiLayout::Center({-690 + 100.0f * i, 0}, {84, 104}), Color::white());
        auto* card = face->gameObject()->AddComponent<card_>();
        card->UI_image = face;
        card->UI_cardname = UiFactory::Label("Name", face->transform(), UiLayout::Fill(), "", 34);
        // Six faces are reserved without a picture, matching the six names, so indexes 0 to 5 are
        // in range even though nothing is drawn for them.
        card->state_image.assign(6, nullptr);
        card->state_name = {"", "修", "遇", "憩", "事", "終"};
    }
    legacy->trainingSlotContainer = UiFactory::Rect("Row", row, UiLayout::Center({150, 0}, {1100, 100}));
    // The template is built by the same code path as a real button, with an empty caption and no
    // click handler. Each dealt card gets its own slot from it, and the slot needs the caption
    // label to show its title.
    legacy->trainingSlotPrefab = Template([](Transform* parent) {
        Button* button =
            UiFactory::Button("CardSlot", parent, UiLayout::Center({0, 0}, {340, 96}), "", 26, nullptr);
        auto* slot = button->gameObject()->AddComponent<traningSlot>();
        slot->training_title_UGUI = UiFactory::CaptionOf(button);
        return button->gameObject();
    });
    canvas->SetActive(true);
    return legacy;
}
}  // namespace

// The scene has no such row, so one is built beside the running controller and shares its event
// library. It has to deal from that library without touching the controller's points or the
// player's attributes.
TEST_F(ExplorationSceneFixture, OlderCardRowDealsTrainingCardsAndChecksItsFaces) {
    Enter(4);
    exploremanager* legacy = BuildLegacyRow(rounds()->eventLibrary);
    game.Step();
    EXPECT_EQ(legacy->GetCurrentTrainingEvents().size(), 3u);
    for (const auto& card : legacy->GetCurrentTrainingEvents())
        EXPECT_EQ(card->eventType, EventCardType::Training);
    EXPECT_EQ(legacy->trainingSlotContainer->childCount(), 3);
    // Using a card of the row spends nothing and deals a fresh row in place of the old one.
    const float strength = record()->體魄;
    legacy->trainingSlotContainer->GetChild(0)->gameObject()->GetComponent<Button>()->onClick.Invoke();
    // The step gives the used row time to go. A count of 3 then means that the new cards replaced
    // the old ones; had they been added, there would be 6.
    game.Step();
    EXPECT_EQ(legacy->trainingSlotContainer->childCount(), 3);
    EXPECT_EQ(record()->體魄, strength);
    EXPECT_EQ(rounds()->actionPoints, 5);
    // A negative count must give an empty deal, not a failure or the cards of the deal before.
    legacy->trainingEventCount = -2;
    legacy->GenerateTrainingEvents();
    EXPECT_TRUE(legacy->GetCurrentTrainingEvents().empty());
    card_* card = FindObjectOfType<card_>();
    // 42 lies far past the six faces, so setCard has to check the index and warn before it reads a
    // picture.
    card->state_ = static_cast<cardstate>(42);
    card->setCard();
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[card_] 沒有第 42 面的圖片"));
    // This line was logged when the row took up the current round, so the log must not be cleared
    // between building the row and this check.
    EXPECT_TRUE(game.logs().Contains("[ExploreManager] 回合變化: 4"));
    // The round step refreshes the row's place buttons.
    game.logs().Clear();
    rounds()->Rest();
    EXPECT_TRUE(game.logs().Contains("[ExploreManager] 已刷新"));
}

// The holders kept for the authors: they change nothing when a scene holds them.
TEST_F(ExplorationSceneFixture, TrainingHoldersChangeNothingAndEachSlotKnowsTheSettingsPanel) {
    Enter(4);
    for (const auto& slot : rounds()->traningslot)
        EXPECT_EQ(slot->savem.get(), FindObjectOfType<SettingPanel>(true));
    GameObject* holder = GameObject::Create("Holders");
    auto* cards = holder->AddComponent<traningmanager>();
    // The holder is given a card with real values, so that if it did act on its list, the
    // attribute compared below would have something to change it.
    cards->traning_TI = {traningcard{AttributeType::體魄, "甲", "甲", 1, 2}};
    holder->AddComponent<event_sectionslot>();
    const float strength = record()->體魄;
    // Several frames pass so that work done at the first frame or on each later one would show up
    // in the checks.
    game.Step(3);
    EXPECT_EQ(cards->traning_TI.size(), 1u);
    EXPECT_EQ(record()->體魄, strength);
    EXPECT_EQ(rounds()->currentRound, 4);
    EXPECT_TRUE(FreeRoundShown());
}

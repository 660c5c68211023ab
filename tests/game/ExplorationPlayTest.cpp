// What a player does in a free round: places (preview, confirm, first available event, the
// event panel), slot training with its animation, event-card training, and saving and loading
// in the exploration scene.
#include <set>

#include "Script/SaveSystem/SaveManager.h"
#include "Script/exploremanager/DailyTrainingButton.h"
#include "Script/exploremanager/EventLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RaycastResult.h"
#include "platform/app/Screen.h"
#include "tests/game/ExplorationSceneFixture.h"
#include "tests/game/ScreenBounds.h"
#include "tests/game/TouchInput.h"

using namespace engine;

namespace {
// Averages two opposite corners of the button's rectangle: corners at (100, 50) and (300, 150)
// give (200, 100). The tests pass the result unchanged to touch::Tap and game.Click, so it relies
// on world coordinates matching the screen points those take.
Vector2 CentreOf(const Button& button) {
    Vector3 corners[4];
    RectTransform::Of(button.transform())->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}
}  // namespace

// ---- places ----

TEST_F(ExplorationSceneFixture, PlacesShowOnlyWithAnAvailableEventAndTheGoOutTipFollows) {
    Enter(0);
    EXPECT_TRUE(Place("宅邸大廳")->gameObject()->activeSelf());
    EXPECT_TRUE(Place("市集")->gameObject()->activeSelf());
    EXPECT_FALSE(Place("黑市")->gameObject()->activeSelf());
    EXPECT_FALSE(Place("比武場")->gameObject()->activeSelf());
    EXPECT_TRUE(rounds()->outTips->activeSelf());
    // Emptying the library by hand is followed by SetShownUIActive(true), the refresh these tests
    // call after changing events or flags. The expectations below read the state that refresh
    // leaves.
    FindObjectOfType<EventManager>()->eventLibrary.clear();
    rounds()->SetShownUIActive(true);
    // The true argument asks for inactive objects too. Without it the loop would pass over the
    // hidden buttons, which are the ones it has to check.
    for (eventplace_button* place : FindObjectsOfType<eventplace_button>(true))
        EXPECT_FALSE(place->gameObject()->activeSelf());
    EXPECT_FALSE(rounds()->outTips->activeSelf());
}

TEST_F(ExplorationSceneFixture, TheFirstAvailableEventInFileOrderIsPreviewedAndTriggered) {
    Enter(4);
    EventManager* places = FindObjectOfType<EventManager>();
    // Both market events are open in round 4, so their order in the file decides. The first needs
    // first_done to be 0 and sets it to 1, so triggering it once rules it out and leaves the
    // second at the front.
    places->eventLibrary = EventManager::ParseJson(R"({"events": [
        {"key": "first", "displayName": "市集", "hint": "先", "rounds": [4], "setFlagKey": "first_done",
         "setFlagValue": 1, "prereqs": [{"flag": "first_done", "op": "=", "value": 0}], "dialogueGroupId": 6},
        {"key": "second", "displayName": "市集", "hint": "", "rounds": [4], "dialogueGroupId": 4},
        {"key": "both", "displayName": "市區", "hint": "主線", "rounds": [4], "mainChapter": 2, "mainGroup": 1,
         "dialogueGroupId": 5}]})");
    eventplace_button* market = Place("市集");
    market->TapToPreview();
    EXPECT_EQ(rounds()->placeHintTMP->text(), "先");
    EXPECT_TRUE(rounds()->placeHintTMP->gameObject()->activeSelf());
    EXPECT_EQ(PlaceConfirmController::instance->Selected(), market);
    EXPECT_TRUE(PlaceConfirmController::instance->confirmButton->activeSelf());
    PlaceConfirmController::instance->Confirm();
    EXPECT_FALSE(rounds()->placeHintTMP->gameObject()->activeSelf());
    EXPECT_FALSE(PlaceConfirmController::instance->confirmButton->activeSelf());
    EXPECT_EQ(flags()->GetFlag("first_done"), 1) << "the flag is set before the dialogue";
    // The event's dialogueGroupId of 6 is the index into dialogue_list. Checking right after
    // Confirm, before ReadDialogue, catches the lines as they were handed over.
    EXPECT_EQ(story()->lines, story()->dialogue_list[6].dictionary);
    ReadDialogue();
    // The first event is consumed: the later one comes now; its empty hint keeps the old hint.
    rounds()->placeHintTMP->setText("舊提示");
    market->TapToPreview();
    EXPECT_EQ(market->GetAvailableEvents().front().key, "second");
    EXPECT_EQ(rounds()->placeHintTMP->text(), "舊提示");
    PlaceConfirmController::instance->Cancel();
    EXPECT_EQ(PlaceConfirmController::instance->Selected(), nullptr);
    // An event with both a main chapter and a group jumps into the main story.
    Visit(Place("市區"));
    // This event also carries dialogueGroupId 5, yet its main-story pair decides: the scene
    // changes, and mainChapter 2 and mainGroup 1 arrive in the record. Settle gives the scene
    // change time to finish before the active scene is read.
    Settle();
    EXPECT_EQ(SceneManager::activeSceneName(), "dialogueScene");
    EXPECT_EQ(record()->story_chapter, 2);
    EXPECT_EQ(record()->story_group, 1);
}

TEST_F(ExplorationSceneFixture, APlaceWithoutEventsShowsTheNoEventPanel) {
    Enter(4);
    eventplace_button* arena = Place("比武場");
    // Called on the component itself, because a place with nothing to offer has its button hidden
    // and a pointer could not reach it.
    arena->TapToPreview();
    EXPECT_TRUE(arena->eventContentPanel->activeSelf());
    EXPECT_EQ(arena->eventTitleText->text(), "比武場");
    EXPECT_EQ(arena->eventContentText->text(), "這裡目前沒有特別的事件。");
    EXPECT_EQ(PlaceConfirmController::instance->Selected(), nullptr);
}

// Mended: after a place's event in a round that goes on, its button kept its "!" until the next
// round and answered a tap with the no-event panel. The market's trip and the hall's talk are
// over for good: their buttons go at once, as a round step would take them, whichever way the
// dialogue returns (the group's own end, or {RETURNMAIN} after {non_reduceevent}); a tap where
// they stood opens nothing. A save made right then loads the same free round.
struct SpentCase {
    // Becomes the suffix of the parameterised test's name, so gtest needs it to be unique among
    // the cases and made of letters, digits or underscores.
    const char* name;
    const char* place;
    // Set after entering and before the refresh, so the places are judged with them. The hall
    // cases need hall_lesson at 1 for the talk; the market cases need no flag.
    std::vector<std::pair<const char*, int>> flags;
    // Chooses how the dialogue ends: false lets the group run out, true appends {non_reduceevent}
    // and {RETURNMAIN} to the running lines.
    bool returnMain;
};

class SpentPlaceTest : public ExplorationSceneFixture, public testing::WithParamInterface<SpentCase> {
protected:
    // Every place's button, mark and pressability show what it offers now.
    void ExpectEveryPlaceTrue() {
        // Compares the buttons with a fresh query for the current round instead of a fixed list of
        // names, so it holds for whichever events a case has used up. A failed ASSERT here leaves
        // this helper but not the test that called it.
        EventManager* places = FindObjectOfType<EventManager>();
        for (eventplace_button* place : FindObjectsOfType<eventplace_button>(true)) {
            const bool has = !places->GetAvailableEvents(place->placeName, rounds()->currentRound).empty();
            ASSERT_EQ(place->gameObject()->activeSelf(), has) << place->placeName;
            // A hidden button has no mark or pressability worth checking, so the last two
            // expectations apply to places that still have an event.
            if (!has) continue;
            EXPECT_TRUE(place->eventIndicator->activeSelf()) << place->placeName;
            EXPECT_TRUE(place->placeButton->interactable()) << place->placeName;
        }
    }
};

// Opens a place's event by touch, reads it to its end, then checks the map twice: as the dialogue
// returns, and after a save and load of the same round.
TEST_P(SpentPlaceTest, APlaceWhoseEventIsOverGoesAtOnce) {
    const SpentCase& c = GetParam();
    Enter(4);
    for (const auto& [flag, value] : c.flags) flags()->SetFlag(flag, value);
    rounds()->SetShownUIActive(true);
    eventplace_button* place = Place(c.place);
    ASSERT_TRUE(place->gameObject()->activeSelf());
    ASSERT_TRUE(place->eventIndicator->activeSelf());
    // Taken while the button is still shown, because the later taps aim at this spot once the
    // button is gone.
    const Vector2 where = CentreOf(*place->placeButton);
    touch::Tap(game, where);
    ASSERT_EQ(PlaceConfirmController::instance->Selected(), place);
    PlaceConfirmController::instance->Confirm();
    game.Step();
    ASSERT_TRUE(DialogueShown());
    // Must come after Confirm, which fills story()->lines with the event's group; lines added
    // earlier would be replaced. ReadDialogue then runs into the two commands as if the group had
    // ended with them.
    if (c.returnMain) story()->lines.insert(story()->lines.end(), {"{non_reduceevent}", "{RETURNMAIN}"});
    ReadDialogue();
    if (c.returnMain) {
        // The index rests on the last line: with ten lines it is 9, and 9 + 1 equals the size.
        // This shows the return came from the appended command and not from running off the end.
        ASSERT_EQ(story()->index + 1, static_cast<int>(story()->lines.size())) << "on {RETURNMAIN}";
    }
    ASSERT_TRUE(FreeRoundShown());
    ASSERT_EQ(rounds()->currentRound, 4) << "the round goes on";
    // The first pass looks at the scene as the dialogue left it. The second saves that state to
    // slot 0 and loads it back, so a button that was merely hidden, with its event still on offer,
    // would reappear.
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "after loading" : "at the return");
        if (loaded) {
            ASSERT_TRUE(SaveManager::instance->Save(0, ""));
            LoadSlot(0);
            ASSERT_TRUE(FreeRoundShown());
            ASSERT_EQ(rounds()->currentRound, 4);
        }
        // Looked up again in both passes so that no pointer from before the load is used.
        place = Place(c.place);
        EXPECT_FALSE(place->gameObject()->activeSelf());
        EXPECT_FALSE(place->eventIndicator->activeSelf()) << "no \"!\" for an event that is over";
        ExpectEveryPlaceTrue();
        EXPECT_TRUE(rounds()->outTips->activeSelf()) << "other places are still open";
        // The old spot is pressed by touch and then by mouse, so neither input path may still
        // reach the spent place.
        touch::Tap(game, where);
        game.Click(where);
        EXPECT_FALSE(place->eventContentPanel->activeSelf()) << "a tap where it stood opens nothing";
        EXPECT_EQ(PlaceConfirmController::instance->Selected(), nullptr);
    }
    ExpectNoErrors();
}

// Two places crossed with the two ways back from a dialogue.
INSTANTIATE_TEST_SUITE_P(
    Places, SpentPlaceTest,
    testing::Values(SpentCase{"MarketAtGroupEnd", "市集", {}, false},
                    SpentCase{"MarketAtReturnMain", "市集", {}, true},
                    SpentCase{"HallTalkAtGroupEnd", "宅邸大廳", {{"hall_lesson", 1}}, false},
                    SpentCase{"HallTalkAtReturnMain", "宅邸大廳", {{"hall_lesson", 1}}, true}),
    [](const testing::TestParamInfo<SpentCase>& info) { return std::string(info.param.name); });

// The market's visit is the third in round 12: the black market opens in the same round, with
// its "!", and takes a tap.
TEST_F(ExplorationSceneFixture, APlaceAnEventOpensShowsWithItsMarkAtOnce) {
    Enter(12);
    // Stands in for two earlier visits. The black market has to be still hidden at 2, or the visit
    // below would not be what opens it.
    flags()->SetFlag("explore_visits", 2);
    rounds()->SetShownUIActive(true);
    ASSERT_FALSE(Place("黑市")->gameObject()->activeSelf());
    Visit(Place("市集"));
    ReadDialogue();
    // The round has not moved on, so the new button cannot have come from a round step.
    ASSERT_EQ(rounds()->currentRound, 12);
    eventplace_button* black = Place("黑市");
    ASSERT_TRUE(black->gameObject()->activeSelf());
    EXPECT_TRUE(black->eventIndicator->activeSelf());
    EXPECT_TRUE(black->placeButton->interactable());
    touch::Tap(game, CentreOf(*black->placeButton));
    EXPECT_EQ(PlaceConfirmController::instance->Selected(), black);
}

// Mended: in Simplified the place panel's title was the place's Traditional key (宅邸大廳) under a
// button reading 宅邸大厅. Both panels, the no-event one and an event's, take the name the button
// shows, and follow a language change while open; the no-event text stays as it is.
TEST_F(ExplorationSceneFixture, ThePlacePanelIsTitledWithTheNameOnItsButton) {
    // One row per language with the names the two buttons show. The places themselves are looked
    // up by their Traditional key in both rows.
    struct Case {
        bool traditional;
        const char* arena;
        const char* hall;
    };
    const Case cases[] = {{true, "比武場", "宅邸大廳"}, {false, "比武场", "宅邸大厅"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traditional ? "tc" : "cn");
        Enter(0);
        UseLanguage(c.traditional);
        eventplace_button* arena = Place("比武場");
        arena->TapToPreview();  // no event in round 0
        // Kept across the visit to the hall: the places share one panel, so the same label later
        // carries the hall's name.
        Label* title = arena->eventTitleText.get();
        EXPECT_EQ(title->text(), c.arena);
        EXPECT_EQ(arena->eventContentText->text(), "這裡目前沒有特別的事件。");
        // Closes the no-event panel first, so that finding it active after the visit proves the
        // hall's event opened it.
        arena->CancelEvent();
        Visit(Place("宅邸大廳"));  // the lesson's panel, beneath its dialogue
        ASSERT_TRUE(arena->eventContentPanel->activeSelf());
        EXPECT_EQ(title->text(), c.hall);
        UseLanguage(!c.traditional);
        game.Step();
        // The language was just switched, so the expected name comes from the other row: the
        // Traditional case, row 0, reads row 1 and expects 宅邸大厅.
        EXPECT_EQ(title->text(), cases[c.traditional ? 1 : 0].hall);
    }
}

// Mended: the place panel's top edge lay over the round's objective line. At every 16:9 size it
// lies clear below it, wholly on screen.
TEST_F(ExplorationSceneFixture, ThePlacePanelLeavesTheObjectiveLineClear) {
    Enter(4);
    eventplace_button* arena = Place("比武場");
    const auto box = [](const Transform* t) {
        Vector3 c[4];
        RectTransform::Of(t)->GetWorldCorners(c);
        return std::pair{c[0].y, c[2].y};  // bottom, top
    };
    for (Vector2Int size : {Vector2Int{1280, 720}, Vector2Int{1600, 900}, Vector2Int{1920, 1080}}) {
        SCOPED_TRACE(screenbounds::Name(size));
        Screen::SetResolution(size.x, size.y, WindowMode::Windowed);
        // The frames after the resize let the layout take the new size before any corner is
        // measured.
        game.Step(2);
        arena->TapToPreview();
        const Transform* panel = arena->eventContentPanel->transform();
        // Compares the panel's top with the bottom of the objective line. The test is strict, so
        // edges that merely touch fail as well.
        EXPECT_LT(box(panel).second, box(rounds()->missionObjectiveUGUI->transform()).first);
        screenbounds::ExpectOnScreen(panel, size, "place panel");
        // Closes the panel so that the next size opens and lays it out afresh.
        arena->CancelEvent();
    }
}

TEST_F(ExplorationSceneFixture, NamesInThePlaceFileThatNameNothingWarnAndRunNothing) {
    Enter(4);
    EventManager* places = FindObjectOfType<EventManager>();
    // Swaps in a file whose single event names a place with no button. It takes effect when
    // ParseFromTextAsset reads it, after the log has been cleared, so the warning must come from
    // this parse.
    places->eventText =
        TextAsset::Make("e", R"({"events": [{"key": "lost", "displayName": "月球", "rounds": [4]}]})");
    game.logs().Clear();
    places->ParseFromTextAsset();
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "事件 lost 的地點「月球」不存在"));
    rounds()->SetShownUIActive(true);
    for (eventplace_button* place : FindObjectsOfType<eventplace_button>(true))
        EXPECT_FALSE(place->gameObject()->activeSelf());
    // A store that knows other flags: a prerequisite flag no one sets is named once.
    flags()->SetFlag("unrelated", 1);
    game.logs().Clear();
    Enter(4);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "事件 city_walk 的條件旗標 city_walk 不存在"));
    EXPECT_FALSE(game.logs().Contains(LogLevel::Warning, "旗標 hall_lesson")) << "an event sets it";
}

// ---- slot training ----

struct TrainingCase {
    bool traditional;
    // Written to the slot's level flag as it stands. The cases go past both ends on purpose: 5
    // must still bind the 高級 card and -1 the 初級 one.
    int level;
    // The number the scripted generator hands to the training draw, and therefore the expected
    // gain.
    int scripted;
    const char* title;
    const char* training;
    const char* result;
};

class SlotTrainingTest : public ExplorationSceneFixture, public testing::WithParamInterface<TrainingCase> {};

TEST_P(SlotTrainingTest, TrainsTheLevelCardsRangeAndEndsTheRoundAfterAPress) {
    const TrainingCase& c = GetParam();
    Enter(4);
    // The language and the level flag are both set before the refresh, which binds the slot's card
    // and writes its title.
    UseLanguage(c.traditional);
    flags()->SetFlag("f_Traning_tipo", c.level);
    rounds()->SetShownUIActive(true);
    game.Step();
    traningSlot* slot = rounds()->traningslot[0].get();
    EXPECT_EQ(slot->training_title_UGUI->text(), c.title);
    const float before = record()->體魄;
    // Scripted numbers are taken in order, so this sits directly before the training; another draw
    // in between would use it up.
    Random::ScriptInts({c.scripted});
    Train(0);
    EXPECT_TRUE(rounds()->isTrainingAnimPlaying);
    EXPECT_TRUE(rounds()->traninganimationPanel->activeSelf());
    EXPECT_EQ(rounds()->traninganimationUGUI->text(), std::string(c.training) + ".");
    // The gain is already in the record while the animation has barely begun; the panel only
    // reports it later.
    EXPECT_EQ(record()->體魄, before + static_cast<float>(c.scripted));
    // A second confirm while the animation plays trains nothing.
    Train(1);
    // Slot 1 would have raised 神識. Its staying at 8 shows that the second confirm was refused.
    EXPECT_EQ(record()->神識, 8);
    game.StepSeconds(3.0f);
    EXPECT_EQ(rounds()->traninganimationUGUI->text(), c.result);
    EXPECT_EQ(rounds()->currentRound, 4) << "the round waits for a press";
    game.engine().input().PressKey();
    game.Step();
    EXPECT_FALSE(rounds()->traninganimationPanel->activeSelf());
    EXPECT_FALSE(rounds()->isTrainingAnimPlaying);
    EXPECT_EQ(rounds()->currentRound, 5);
    EXPECT_EQ(rounds()->actionPoints, 5) << "slot training costs no action point";
    EXPECT_EQ(rounds()->體魄TMP->text(), std::to_string(static_cast<int>(before) + c.scripted));
}

// 體魄 starts at 10, so a scripted 9 gives 10 + 9 = 19 and a scripted 3 gives 13. The result text
// must show the old value, the new value and the gain.
INSTANTIATE_TEST_SUITE_P(
    Languages, SlotTrainingTest,
    testing::Values(TrainingCase{true, 5, 9, "高級・寒潭淬體", "訓練中", "訓練成功！\n體魄 10 > 19(+9)！"},
                    TrainingCase{false, -1, 3, "初级・扎马步", "训练中", "训练成功！\n体魄 10 > 13(+3)！"}));

TEST_F(ExplorationSceneFixture, TrainingSlotBindsItsLevelAndShowsItsRange) {
    Enter(4);
    flags()->SetFlag("f_Traning_qimai", 1);
    rounds()->SetShownUIActive(true);
    traningSlot* slot = rounds()->traningslot[3].get();
    // Level 1 binds the middle card, and the preview text below shows that card's lowest and
    // highest gain.
    EXPECT_EQ(slot->currentCard->cardname_TC, "中級・周天運氣");
    EXPECT_EQ(slot->tranning_description_UGUI->text(), "氣脈 訓練");
    EXPECT_EQ(slot->tranning_description_plus_UGUI->text(), "+4~7");
}

TEST_F(ExplorationSceneFixture, TappingASecondSlotClosesTheFirstAndConfirmTrainsTheSecond) {
    Enter(4);
    traningSlot* a = rounds()->traningslot[0].get();
    traningSlot* b = rounds()->traningslot[2].get();
    a->TapToPreview();
    EXPECT_TRUE(a->panel->activeSelf());
    b->TapToPreview();
    EXPECT_FALSE(a->panel->activeSelf());
    EXPECT_TRUE(b->panel->activeSelf());
    // 勁道 starts at 4, so a draw of 2 makes 6. 體魄, which the first slot trains, must stay at 10,
    // showing that the replaced selection was dropped.
    Random::ScriptInts({2});
    TrainingConfirmController::instance->Confirm();
    EXPECT_FALSE(b->panel->activeSelf());
    EXPECT_EQ(record()->勁道, 6);
    EXPECT_EQ(record()->體魄, 10);
}

TEST_F(ExplorationSceneFixture, TheTrainingAnimationCoversAndBlocksTheWholeScreen) {
    Enter(4);
    Train(0);
    game.Step();
    std::vector<RaycastResult> hits;
    // Two points five pixels in from opposite corners and the centre of a 1920 by 1080 screen. A
    // panel that fell short of the edges would miss the outer two.
    for (Vector2 point : {Vector2{5, 5}, Vector2{960, 540}, Vector2{1915, 1075}}) {
        hits.clear();
        EventSystem::current()->RaycastAll(point, hits);
        ASSERT_FALSE(hits.empty());
        bool onPanel = false;
        // The front hit may be a child of the panel, such as its text, so the walk climbs through
        // the parents until it meets the panel or runs out of them.
        for (GameObject* go = hits.front().gameObject; go && !onPanel; go = go->parent())
            onPanel = go == rounds()->traninganimationPanel.get();
        EXPECT_TRUE(onPanel) << "the top hit at " << point.x << "," << point.y << " is "
                             << hits.front().gameObject->name();
    }
}

// ---- the draws' bounds ----

// Scripted draws cannot show a bound: these run on the seeded generator itself. A 2..4 card
// reaches 4 and never 5, a "+" gives 5 to 8, and the shuffle deals every order of three cards
// (also those that leave a card in its place).
TEST_F(ExplorationSceneFixture, SeededDrawsReachTheirInclusiveBoundsAndNoFurther) {
    Enter(4);
    // A fixed seed makes the 300 passes repeat exactly, so the test cannot pass on one run and
    // fail on another.
    Random::InitState(12345);
    eventmanager_* r = rounds();
    traningSlot* slot = r->traningslot[0].get();
    // Guards the premise: the expected set of 2, 3 and 4 holds for this card alone, so another
    // card stops the test here.
    ASSERT_EQ(slot->currentCard->maxvalue, 4);
    std::set<int> slotGains;
    std::set<int> plusGains;
    for (int i = 0; i < 300; ++i) {
        const float before = record()->體魄;
        r->ExecuteTrainingCard(slot);
        slotGains.insert(static_cast<int>(record()->體魄 - before));
        // Ends the animation by hand and resets its flag, so each pass starts as if none were
        // playing. Waiting for the closing press instead would end the round.
        r->StopAllRoutines();
        r->isTrainingAnimPlaying = false;
        const float insight = record()->悟性;
        r->ApplyAttributeEffect({AttributeType::悟性, 0, 0, "+"});
        plusGains.insert(static_cast<int>(record()->悟性 - insight));
    }
    // Comparing whole sets fails in both directions, on a value that was never drawn and on one
    // outside the range.
    EXPECT_EQ(slotGains, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(plusGains, (std::set<int>{5, 6, 7, 8}));
    EventLibrary library;
    for (const char* id : {"a", "b", "c"}) {
        auto card = std::make_shared<EventCardData>();
        card->eventId = id;
        library.allEvents.push_back(card);
    }
    std::set<std::string> orders;
    int leftInPlace = 0;
    for (int i = 0; i < 300; ++i) {
        std::string order;
        const auto dealt = library.GetRandomEvents(3);
        for (std::size_t k = 0; k < dealt.size(); ++k) {
            order += dealt[k]->eventId;
            // Adds 1 when a card is dealt at its own index. A shuffle that always moved every card
            // would leave the count at 0 and reach just two orders, bca and cab, of the 3! = 6
            // expected.
            leftInPlace += dealt[k] == library.allEvents[k];
        }
        orders.insert(order);
    }
    EXPECT_EQ(orders.size(), 6u);
    EXPECT_GT(leftInPlace, 0);
}

// ---- event-card training ----

// The morning run's card shows its gain as slot training does, then plays its dialogue on the
// dialogue canvas; the free round comes back in the same round.
TEST_F(ExplorationSceneFixture, EventCardTrainingShowsItsGainPlaysItsDialogueAndIsRefusedWithoutAPoint) {
    Enter(4);
    eventmanager_* r = rounds();
    // One point is exactly enough, so this training also covers the message for running out, and
    // the second attempt meets 0.
    r->actionPoints = 1;
    Random::ScriptInts({6});
    game.logs().Clear();
    r->Training("card_morning_run");
    EXPECT_EQ(r->actionPoints, 0);
    EXPECT_EQ(record()->體魄, 16);
    EXPECT_EQ(r->體魄TMP->text(), "16");
    EXPECT_TRUE(game.logs().Contains("[EventManager] 體魄 +6 (共 1 個+)"));
    EXPECT_TRUE(game.logs().Contains("[EventManager] 行動點耗盡，需要休息"));
    EXPECT_TRUE(r->traninganimationPanel->activeSelf());
    game.StepSeconds(3.0f);
    EXPECT_EQ(r->traninganimationUGUI->text(), "訓練成功！\n體魄 10 > 16(+6)！");
    EXPECT_FALSE(DialogueShown()) << "the dialogue waits for the gain to be seen";
    game.engine().input().PressKey();
    game.Step();
    EXPECT_FALSE(r->isTrainingAnimPlaying);
    ASSERT_TRUE(DialogueShown()) << "the card's dialogue plays where the player sees it";
    // The card's dialogue is group 10, compared whole so that lines left from another group would
    // show.
    EXPECT_EQ(story()->lines, story()->dialogue_list.at(10).dictionary);
    ReadDialogue();
    EXPECT_FALSE(DialogueShown());
    EXPECT_TRUE(FreeRoundShown());
    EXPECT_EQ(r->currentRound, 4) << "the round goes on";
    r->Training("card_morning_run");
    EXPECT_EQ(record()->體魄, 16);
    EXPECT_TRUE(game.logs().Contains("[EventManager] 行動點不足！當前: 0"));
    EXPECT_FALSE(r->isTrainingAnimPlaying);
    // Points are given back so that the refusal below can come from the unknown id alone. The
    // count staying at 3 shows that the id is looked up before a point is spent.
    r->actionPoints = 3;
    r->Training("nope");
    EXPECT_EQ(r->actionPoints, 3);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[EventManager] 找不到事件 ID: nope"));
    ExpectNoErrors();
}

// The morning run's button trains once a day, in the day's first round, with a point left; the
// day's use is kept by saves. Taps come by mouse and by touch.
TEST_F(ExplorationSceneFixture, TheMorningRunIsUsableOnceEachMorning) {
    Enter(0);
    Button* run = nullptr;
    // The button is found by the DailyTrainingButton component beside it, not by its name.
    for (Button* b : FindObjectsOfType<Button>())
        if (b->gameObject()->GetComponent<DailyTrainingButton>()) run = b;
    ASSERT_NE(run, nullptr);
    game.Step();
    EXPECT_TRUE(run->interactable());
    const float strength = record()->體魄;
    touch::Tap(game, CentreOf(*run));
    game.Step();
    EXPECT_TRUE(rounds()->isTrainingAnimPlaying);
    // The draw is left unscripted here, so the test asks for a rise and not for an exact figure.
    EXPECT_GT(record()->體魄, strength);
    FinishTrainingAnimation();
    ReadDialogue();
    EXPECT_FALSE(run->interactable()) << "used this morning";
    const float once = record()->體魄;
    game.Click(CentreOf(*run));
    EXPECT_EQ(record()->體魄, once);
    ASSERT_TRUE(SaveManager::instance->Save(0, ""));
    LoadSlot(0);
    // Found again after the load instead of keeping the pointer taken before it.
    run = nullptr;
    for (Button* b : FindObjectsOfType<Button>())
        if (b->gameObject()->GetComponent<DailyTrainingButton>()) run = b;
    game.Step();
    EXPECT_FALSE(run->interactable()) << "a load keeps the morning's use";
    rounds()->Rest();
    Settle();
    EXPECT_FALSE(run->interactable()) << "the day's second round is no morning";
    // Four rests lead from round 1 to round 5. The cap of six stops the loop if the rounds stall,
    // and the ASSERT after it then reports that. Reading any dialogue on the way keeps it from
    // holding up the next rest.
    for (int i = 0; i < 6 && rounds()->currentRound < 5; ++i) {
        rounds()->Rest();
        Settle();
        ReadDialogue();
    }
    ASSERT_EQ(rounds()->currentRound, 5);
    EXPECT_TRUE(run->interactable()) << "the next morning";
    // The button was usable a moment ago, so taking the points away is the one change that can
    // explain its going dead.
    rounds()->actionPoints = 0;
    game.Step();
    EXPECT_FALSE(run->interactable()) << "no point left";
    ExpectNoErrors();
}

TEST_F(ExplorationSceneFixture, EventCardEffectsDrawPerPlusAndSetTheirFlag) {
    Enter(4);
    EventCardData card;
    card.eventName = "試";
    // The number of plus signs sets the number of draws: three for 勁道, none for the empty string.
    card.effects = {{AttributeType::勁道, 0, 0, "+++"},
                    {AttributeType::悟性, 0, 0, ""},
                    {AttributeType::金錢, 0, 0, "+"}};
    card.setFlagName = "tried";
    card.setFlagValue = 3;
    // 勁道 takes 5, 8 and 7, which make 20 on top of its starting 4. The empty effect draws nothing,
    // so 悟性 stays at 2.
    Random::ScriptInts({5, 8, 7, 6});
    game.logs().Clear();
    rounds()->ExecuteTraining(card);
    EXPECT_EQ(record()->勁道, 4 + 20);
    EXPECT_EQ(record()->悟性, 2);
    EXPECT_TRUE(game.logs().Contains("[EventManager] 悟性 +0 (共 0 個+)"));
    // An attribute this path does not handle is reported in the log, and the card goes on to set
    // its flag all the same.
    EXPECT_TRUE(game.logs().Contains("[EventManager] 未處理的屬性類型: 金錢"));
    EXPECT_EQ(flags()->GetFlag("tried"), 3);
}

// ---- saves ----

class ExplorationSaveTest : public ExplorationSceneFixture {
protected:
    // Reads the extra content of the city walk, takes one action point and saves in round 6.
    void SaveInRoundSix() {
        Enter(6);
        Visit(Place("市區"));
        ReadDialogue();
        MorningRun();
        ASSERT_EQ(rounds()->actionPoints, 4);
        ASSERT_TRUE(SaveManager::instance->Save(0, ""));
        // Read after the run, whose gain is drawn at random, so the tests can compare a loaded
        // game with the exact value saved.
        savedStrength = record()->體魄;
    }
    void LoadSlot0() { LoadSlot(0); }
    float savedStrength = 0;
};

TEST_F(ExplorationSaveTest, SaveKeepsTheRoundThePointsAndTheRoundNameAsLabel) {
    SaveInRoundSix();
    const SlotMeta* meta = SaveManager::instance->GetSlotMeta(0);
    EXPECT_EQ(meta->chapterLabel, "第二日・午");
    EXPECT_EQ(meta->contentText, SaveManager::Summary(rounds()->GetMissionObjective()));
    for (bool fromTitle : {true, false}) {
        SCOPED_TRACE(fromTitle ? "from the title" : "from the exploration scene");
        if (fromTitle) {
            SceneManager::LoadScene(0);
            game.Step(2);
        } else {
            // The first pass left the game in the saved state, so resting moves the round on
            // first. Without it a load that did nothing would still pass.
            rounds()->Rest();
            Settle();
        }
        LoadSlot0();
        ASSERT_EQ(SceneManager::activeSceneName(), ExplorationScene::kName);
        EXPECT_EQ(rounds()->currentRound, 6);
        EXPECT_EQ(rounds()->actionPoints, 4);
        EXPECT_EQ(rounds()->staminaUGUI->text(), "行動點: 4/5");
        EXPECT_EQ(record()->體魄, savedStrength);
        // The visit to 市區 set this flag before the save, so the load must bring back story flags
        // along with the round and the points.
        EXPECT_EQ(flags()->GetFlag("city_walk"), 1);
        EXPECT_TRUE(FreeRoundShown());
    }
}

TEST_F(ExplorationSaveTest, APlaceVisitedAfterLoadingPlaysItsOwnGroupFromItsFirstLine) {
    SaveInRoundSix();
    LoadSlot0();
    Visit(Place("市集"));
    // The save was made after the city walk had been read. Comparing all the lines shows that none
    // of that dialogue is left over once the market's group starts.
    EXPECT_EQ(story()->lines, story()->dialogue_list[6].dictionary);
    EXPECT_EQ(story()->index, FirstSpokenLine());
    ReadDialogue();
    EXPECT_EQ(flags()->GetFlag("market_trip"), 1);
    ExpectNoErrors();
}

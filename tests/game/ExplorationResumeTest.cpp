// Saves made while the exploration scene plays extra content on its dialogue canvas (a place
// event's dialogue, a timeline round's extra content): loading from the scene's own load button
// and from the title comes back to the saved line with the screen, round, points and flags as
// they were, and playing on to the group's end gives what playing on without the save gives.
#include <algorithm>
#include <functional>
#include <sstream>

#include "Script/DialogueSystem/StoryLine.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/goscnemanager.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/TitleScene.h"
#include "scenes/UiFactory.h"
#include "tests/game/ExplorationSceneFixture.h"

using engine::Button;
using engine::FindObjectOfType;
using engine::FindObjectsOfType;
using engine::SceneManager;

namespace {

constexpr int kBaseSlot = 1;
constexpr int kSlot = 0;

bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

engine::Vector2 CentreOf(const Button& button) {
    engine::Vector3 corners[4];
    engine::RectTransform::Of(button.transform())->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

std::string FlagList() {
    std::vector<std::pair<std::string, int>> flags;
    for (const auto& [name, value] : FlagManager::instance->GetAllFlags()) flags.emplace_back(name, value);
    std::sort(flags.begin(), flags.end());
    std::ostringstream o;
    for (const auto& [name, value] : flags) o << " " << name << "=" << value;
    return o.str();
}

}  // namespace

class ExplorationResumeTest : public ExplorationSceneFixture {
protected:
    // How the extra content of a case starts from the base save's free round.
    enum class Start { Place, TimelineRound, TimelineAfterPlace, MorningRunCard };
    // The place a Start::Place case visits.
    std::string place = "宅邸大廳";

    // The lines where the story waits for a press: typed lines, not commands or returns.
    std::vector<int> TypedLines(int group) {
        std::vector<int> typed;
        const std::vector<std::string>& lines = story()->dialogue_list.at(group).dictionary;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            const std::string& line = lines[i];
            if (!StoryLine::ShouldSkipLine(line) && !StoryLine::IsFlowLine(line) &&
                !StoryLine::IsCommandOnlyLine(line))
                typed.push_back(i);
        }
        return typed;
    }

    void Begin(Start start) {
        if (start == Start::TimelineAfterPlace) {
            // The hall's lesson ends with {RETURNMAIN} into round 2, whose own event plays next.
            Visit(Place("宅邸大廳"));
            for (int i = 0; i < 80 && !(record()->story_group == 1 && DialogueShown()); ++i) {
                game.Click({960, 700});
                game.StepSeconds(0.3f);
            }
            Settle();
            ASSERT_EQ(rounds()->currentRound, 2);
            ASSERT_EQ(story()->lines, story()->dialogue_list.at(1).dictionary);
            ASSERT_FALSE(Shown(rounds()->fadeOverlay->gameObject())) << "both fades in are over";
        } else if (start == Start::Place) {
            Visit(Place(place));
        } else if (start == Start::MorningRunCard) {
            rounds()->Training("card_morning_run");
            FinishTrainingAnimation();  // the gain seen, the card's dialogue plays
        } else {
            rounds()->Rest();  // round 1 to round 2, whose timeline event is extra group 1
            Settle();
        }
        ASSERT_TRUE(DialogueShown());
    }

    // Presses on through the dialogue until the story waits, fully typed, on line `line`.
    void ReachLine(int line) {
        for (int i = 0; i < 60 && story()->index < line; ++i) {
            game.Click({960, 700});
            game.StepSeconds(0.3f);
        }
        ASSERT_EQ(story()->index, line);
        game.StepSeconds(2.0f);
    }

    // Everything on screen and in the records that a save must bring back.
    std::string View() {
        dialogue_system* s = story();
        eventmanager_* r = rounds();
        std::ostringstream o;
        o << "round " << r->currentRound << " record " << record()->eventround << " points "
          << r->actionPoints << " label '" << r->timelineUGUI->text() << "' stamina '"
          << r->staminaUGUI->text() << "'\n";
        o << "group " << record()->story_group << " lines " << s->lines.size() << " line " << s->index
          << "\n";
        o << "dialogue " << DialogueShown() << " events " << Shown(r->eventCanvas) << " free "
          << FreeRoundShown() << " fade " << Shown(r->fadeOverlay->gameObject()) << "\n";
        o << "text box " << Shown(s->textbox) << " name " << Shown(s->namebox) << " '"
          << s->name_textComponent->text() << "' text '" << s->textComponent->text() << "'\n";
        const EventManager* places = FindObjectOfType<EventManager>();
        const auto* panelOwner = places->宅邸大廳_button.get();
        // A closed panel's labels keep their last texts, which no one sees.
        if (panelOwner->eventContentPanel->activeSelf())
            o << "event panel '" << panelOwner->eventTitleText->text() << "' '"
              << panelOwner->eventContentText->text() << "'\n";
        o << "flags" << FlagList() << "\n";
        return o.str();
    }

    // Where play stands after the group: round, interface, requested setups, flags.
    std::string End() {
        eventmanager_* r = rounds();
        std::ostringstream o;
        o << "round " << r->currentRound << " record " << record()->eventround << " points "
          << r->actionPoints << " label '" << r->timelineUGUI->text() << "'\n";
        o << "dialogue " << DialogueShown() << " events " << Shown(r->eventCanvas) << " free "
          << FreeRoundShown() << " fade " << Shown(r->fadeOverlay->gameObject()) << " click gate "
          << story()->cantype << "\n";
        o << "setups";
        for (int index : r->appliedSetups) o << " " << index;
        for (const Setup_UI& setup : r->setup_callaction)
            for (const auto& shown : setup.openbutton)
                o << " " << shown->name() << "=" << shown->activeSelf();
        const EventManager* places = FindObjectOfType<EventManager>();
        o << "\nevent panel " << places->宅邸大廳_button->eventContentPanel->activeSelf() << "\n";
        o << "flags" << FlagList() << "\n";
        return o.str();
    }

    // A button of the dialogue canvas by its caption.
    Button* DialogueButton(const std::string& caption) {
        for (Button* b : FindObjectsOfType<Button>(true)) {
            if (b->transform()->IsChildOf(rounds()->dialogue_Canvas->transform()) &&
                UiFactory::CaptionOf(b)->text() == caption)
                return b;
        }
        return nullptr;
    }

    // Presses the dialogue canvas's 存檔 button as a player would, then saves into `slot`.
    void SaveFromDialogue(int slot) {
        Button* save = DialogueButton("存檔");
        ASSERT_NE(save, nullptr);
        const int line = story()->index;
        const std::string text = story()->textComponent->text();
        game.Click(CentreOf(*save));
        game.Step();
        SavePanelUI* panel = FindObjectOfType<SavePanelUI>(true);
        ASSERT_TRUE(panel->IsOpen());
        EXPECT_EQ(story()->index, line) << "the press on 存檔 must not advance the story";
        EXPECT_EQ(story()->textComponent->text(), text);
        game.logs().Clear();
        panel->OnSlotClicked(slot);
        if (Shown(panel->confirmPanel)) panel->confirmYesButton->onClick.Invoke();
        ASSERT_TRUE(game.logs().Contains("[SavePanelUI] 存檔成功"));
        panel->ClosePanel();
        game.Step();
    }

    // Loads `slot` from the load panel of the scene showing (the dialogue canvas's 讀檔 button when
    // it shows), or from the title's.
    void LoadSlot(int slot, bool fromTitle) {
        if (fromTitle) {
            SceneManager::LoadScene(0);
            game.Step(2);
            ASSERT_EQ(SceneManager::activeSceneName(), TitleScene::kName);
        }
        SavePanelUI* panel = FindObjectOfType<SavePanelUI>(true);
        Button* load = !fromTitle && rounds() && DialogueShown() ? DialogueButton("讀檔") : nullptr;
        if (load) {
            game.Click(CentreOf(*load));
            game.Step();
        } else {
            panel->OpenLoadMode();
        }
        ASSERT_TRUE(panel->IsOpen());
        game.logs().Clear();
        panel->OnSlotClicked(slot);
        ASSERT_TRUE(game.logs().Contains("[SavePanelUI] 讀檔成功"));
        game.Step(3);
        Settle();
        ASSERT_EQ(SceneManager::activeSceneName(), ExplorationScene::kName);
    }

    // Rewrites the slot file of kSlot as an older build or a hand edit would have left it.
    void EditSlotFile(const std::function<void(engine::OrderedJson&)>& edit) {
        const std::string path = engine::Files::DataPath("saves/save_slot_0.json");
        std::string text;
        engine::OrderedJson json;
        ASSERT_TRUE(engine::Files::ReadAllText(path, text));
        ASSERT_TRUE(engine::Json::Parse(text, json));
        edit(json);
        ASSERT_TRUE(engine::Files::WriteAllText(path, json.dump(4)));
    }

    void PlayToTheEnd() {
        ReadDialogue();
        ASSERT_FALSE(DialogueShown());
    }

    // Saves a base in round `round` with one point spent, plays the case's content once to its
    // end (so every line has its read mark in every pass), then, at every typed line (the first
    // and the last included), from the scene and from the title: saves there, loads, compares
    // the screen, plays on and compares the end.
    void Run(Start start, int round, int group,
             const std::vector<std::pair<const char*, int>>& flagsSet = {}) {
        Enter(static_cast<float>(round));
        for (const auto& [flag, value] : flagsSet) flags()->SetFlag(flag, value);
        if (!flagsSet.empty()) rounds()->SetShownUIActive(true);
        MorningRun();
        SaveManager::instance->Save(kBaseSlot, "");
        Begin(start);
        const std::vector<int> typed = TypedLines(group);
        ASSERT_GE(typed.size(), 2u);
        PlayToTheEnd();
        const std::string reference = End();

        for (int line : typed) {
            for (bool fromTitle : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "line " << line << (fromTitle ? " from the title" : " from the menu"));
                LoadSlot(kBaseSlot, false);
                Begin(start);
                ReachLine(line);
                const std::string saved = View();
                const std::vector<std::string> groupLines = story()->lines;
                SaveFromDialogue(kSlot);
                LoadSlot(kSlot, fromTitle);
                EXPECT_EQ(story()->lines, groupLines);
                EXPECT_EQ(View(), saved);
                PlayToTheEnd();
                EXPECT_EQ(End(), reference);
            }
        }
        ExpectNoErrors();
    }
};

// Group 3 sets and adds flags on its second line and ends with {RETURNMAIN}.
TEST_F(ExplorationResumeTest, PlaceEventDialogueResumesAtTheSavedLineAndEndsAsWithoutTheSave) {
    Run(Start::Place, 0, 3);
}

// Round 2 plays group 1, which sets a flag, asks for a setup action and ends with {RETURNMAIN}.
TEST_F(ExplorationResumeTest, TimelineExtraRoundResumesAtTheSavedLineAndStepsOneRound) {
    Run(Start::TimelineRound, 1, 1);
}

// Every other place event and extra-content group the game ships, saved at each of its lines.
struct GroupCase {
    const char* name;
    const char* place;  // "" for a timeline round (stepped into by a rest) or the card
    int round;
    int group;
    std::vector<std::pair<const char*, int>> flags;
};

class EveryGroupResumeTest : public ExplorationResumeTest, public testing::WithParamInterface<GroupCase> {};

TEST_P(EveryGroupResumeTest, ResumesAtEveryLineAndEndsAsWithoutTheSave) {
    const GroupCase& c = GetParam();
    place = c.place;
    const Start start = c.group == 10 ? Start::MorningRunCard
                        : *c.place    ? Start::Place
                                      : Start::TimelineRound;
    Run(start, c.round, c.group, c.flags);
}

INSTANTIATE_TEST_SUITE_P(Content, EveryGroupResumeTest,
                         testing::Values(GroupCase{"CityWalk", "市區", 6, 4, {}},
                                         GroupCase{"EscortJob", "鏢行", 6, 5, {{"tournament_notice", 1}}},
                                         GroupCase{"MarketTrip", "市集", 0, 6, {}},
                                         GroupCase{"BlackMarket", "黑市", 12, 7, {{"explore_visits", 3}}},
                                         GroupCase{"Outskirts", "郊外", 15, 8, {{"letter_read", 1}}},
                                         GroupCase{"HallTalk", "宅邸大廳", 9, 9, {{"hall_lesson", 1}}},
                                         GroupCase{"LetterRound", "", 13, 2, {}},
                                         GroupCase{"MorningRun", "", 5, 10, {}}),
                         [](const testing::TestParamInfo<GroupCase>& info) {
                             return std::string(info.param.name);
                         });

// A place's {RETURNMAIN} leads into a round with its own extra content: the fades of the return
// and of the round check overlap, the round's group plays, and a save at any of its lines loads
// into the screen of that moment (the place's panel closed with the place's event).
TEST_F(ExplorationResumeTest, TimelineContentAfterAPlaceEventPlaysAndResumesAtEveryLine) {
    Run(Start::TimelineAfterPlace, 1, 1);
}

TEST_F(ExplorationResumeTest, AFreeRoundAfterItsEventLoadsIntoTheFreeRoundWithoutPlayingTheEventAgain) {
    Enter(2);  // group 1, without {RETURNMAIN} here: the free round of round 2 comes back after it
    ASSERT_TRUE(DialogueShown());
    story()->go_dialogue(4);  // a group that ends without a return
    PlayToTheEnd();
    ASSERT_TRUE(FreeRoundShown());
    ASSERT_EQ(rounds()->currentRound, 2);
    const std::string saved = End();
    ASSERT_TRUE(SaveManager::instance->Save(kSlot, ""));
    for (bool fromTitle : {false, true}) {
        SCOPED_TRACE(fromTitle ? "from the title" : "from the menu");
        LoadSlot(kSlot, fromTitle);
        EXPECT_FALSE(DialogueShown()) << "the round's event must not play again";
        EXPECT_EQ(End(), saved);
        // A place visited now plays its own group from its first line.
        Visit(Place("宅邸大廳"));
        EXPECT_EQ(story()->lines, story()->dialogue_list.at(3).dictionary);
        EXPECT_EQ(story()->index, TypedLines(3).front());
    }
}

// While the return to the event canvas fades, the group is over: a save then resumes the round
// the return leads to, never the return line (which would step the round a second time).
TEST_F(ExplorationResumeTest, ASaveDuringTheReturnFadeLoadsIntoTheRoundTheReturnLeadsTo) {
    struct Case {
        const char* what;
        int playGroup;  // -1: the place's own group 3
        int round;
    };
    Enter(0);
    ASSERT_TRUE(SaveManager::instance->Save(kBaseSlot, ""));
    for (const Case& c : {Case{"{RETURNMAIN}", -1, 1}, Case{"{non_reduceevent} first", 5, 0}}) {
        SCOPED_TRACE(c.what);
        LoadSlot(kBaseSlot, false);
        Visit(Place("宅邸大廳"));
        if (c.playGroup >= 0) story()->go_dialogue(c.playGroup);
        for (int i = 0; i < 200 && !(DialogueShown() && Shown(rounds()->fadeOverlay->gameObject())); ++i) {
            game.Click({960, 700});
            game.Step(3);
        }
        ASSERT_TRUE(DialogueShown());
        ASSERT_TRUE(Shown(rounds()->fadeOverlay->gameObject())) << "the return's fade runs";
        ASSERT_TRUE(SaveManager::instance->Save(kSlot, ""));
        Settle();
        ASSERT_EQ(rounds()->currentRound, c.round);
        ASSERT_TRUE(FreeRoundShown());
        const std::string flagsAtSave = FlagList();

        LoadSlot(kSlot, true);
        EXPECT_FALSE(DialogueShown());
        EXPECT_TRUE(FreeRoundShown());
        EXPECT_EQ(rounds()->currentRound, c.round);
        EXPECT_EQ(record()->eventround, c.round);
        EXPECT_EQ(FlagList(), flagsAtSave);
    }
}

TEST_F(ExplorationResumeTest, SaveFilesWithoutTheNewKeysLoadAsBefore) {
    Enter(2);
    ASSERT_TRUE(DialogueShown());
    ReachLine(TypedLines(1)[1]);
    ASSERT_TRUE(SaveManager::instance->Save(kSlot, ""));
    EditSlotFile([](engine::OrderedJson& json) {
        EXPECT_EQ(json["extraGroup"], 1);
        EXPECT_EQ(json["freeRound"], false);
        for (const char* key : {"extraGroup", "placeEventKey", "freeRound"}) json.erase(key);
    });

    LoadSlot(kSlot, true);
    // As before: the round check plays the round's event from its first line.
    EXPECT_TRUE(DialogueShown());
    EXPECT_EQ(story()->lines, story()->dialogue_list.at(1).dictionary);
    EXPECT_EQ(story()->index, TypedLines(1).front());
    EXPECT_EQ(SaveManager::instance->pendingDialogueIndex, -1);
}

// What {setup_<n>} put on screen stays there: after a load, on entering the scene again after
// the tournament trip, and not in a save from an older build (which has no such key) or after
// a new game.
TEST_F(ExplorationResumeTest, SetUpItemsComeBackAfterALoadAndOnReentry) {
    auto notesShown = [this] { return rounds()->setup_callaction.at(0).openbutton.at(0)->activeSelf(); };
    Enter(1);
    rounds()->Rest();  // round 2 gives the old notes
    Settle();
    PlayToTheEnd();
    ASSERT_EQ(rounds()->currentRound, 3);
    ASSERT_TRUE(notesShown());
    ASSERT_TRUE(SaveManager::instance->Save(kSlot, ""));
    for (bool fromTitle : {false, true}) {
        SCOPED_TRACE(fromTitle ? "from the title" : "from the menu");
        LoadSlot(kSlot, fromTitle);
        EXPECT_TRUE(notesShown());
    }
    Enter(9);  // back from the tournament's first round
    EXPECT_TRUE(FreeRoundShown());
    EXPECT_TRUE(notesShown());
    EXPECT_EQ(rounds()->appliedSetups, std::vector<int>{0});

    EditSlotFile([](engine::OrderedJson& json) {
        EXPECT_EQ(json["setups"], engine::OrderedJson::array({0}));
        json.erase("setups");
    });
    LoadSlot(kSlot, true);
    EXPECT_FALSE(notesShown()) << "an older save loads as before";
    EXPECT_TRUE(FreeRoundShown());

    SceneManager::LoadScene(0);
    game.Step(2);
    FindObjectOfType<goscnemanager>()->resetdata();
    Enter(3);
    EXPECT_FALSE(notesShown()) << "a new game starts without them";
    ExpectNoErrors();
}

TEST_F(ExplorationResumeTest, ASavedGroupTheContentNoLongerHasFallsBackToTheRoundCheck) {
    Enter(0);
    Visit(Place("宅邸大廳"));
    ReachLine(TypedLines(3)[1]);
    ASSERT_TRUE(SaveManager::instance->Save(kSlot, ""));
    EditSlotFile([](engine::OrderedJson& json) {
        json["extraGroup"] = 999;
        json["placeEventKey"] = "gone";
    });

    LoadSlot(kSlot, true);
    EXPECT_TRUE(
        game.logs().Contains(engine::LogLevel::Error, "[EventManager] 存檔的額外內容 Group 999 無法播放"));
    EXPECT_TRUE(
        game.logs().Contains(engine::LogLevel::Warning, "[EventManager] 存檔的地點事件 gone 已不存在"));
    EXPECT_FALSE(DialogueShown());
    EXPECT_TRUE(FreeRoundShown());
    EXPECT_FALSE(Shown(rounds()->fadeOverlay->gameObject()));
    EXPECT_EQ(SaveManager::instance->pendingDialogueIndex, -1);
}

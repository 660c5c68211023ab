// Damaged content is named in the log, and the shipped content pack raises no such warning: every
// shipped file goes through the reader the game uses, and no warning or error may come of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/ExtraData.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SettingPanel.h"
#include "Script/TrainingSystem/TrainingCardFile.h"
#include "Script/battle/data/BattleContent.h"
#include "Script/exploremanager/EventLibrary.h"
#include "Script/exploremanager/ExploreEventFile.h"
#include "Script/exploremanager/TimelineTable.h"
#include "Script/playerCreate/csvreader.h"
#include "Script/reader/skilllibrary_.h"
#include "Script/reader/statelibrary_.h"
#include "Script/ui_translation.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/ContentCheck.h"
#include "platform/io/DataAsset.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "scenes/ContentAssets.h"
#include "tests/game/PlayedGame.h"
#include "tests/game/TouchInput.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Gathers the warnings and errors into one block, a line each, for use as a failure message. Info
// lines are left out because the tests here don't judge them.
std::string Describe(const LogCapture& logs) {
    std::string all;
    for (const LogLine& line : logs.lines()) {
        if (line.level != LogLevel::Info) all += line.text + "\n";
    }
    return all;
}

// The story engine's view of a pair of scripts, as a chapter load parses them.
void ParseStory(const TextAssetRef& story, const TextAssetRef& selection) {
    // Drives a dialogue_system by hand instead of through a scene. Both assets must be set before
    // the parsing calls, and the damage warnings are asked for after both passes over the scripts.
    // The object is destroyed at the end, so each pair of scripts gets an engine of its own. The
    // selection may be null, as several cases below pass it.
    GameObject* object = GameObject::Create("story");
    auto* engine = object->AddComponent<dialogue_system>();
    engine->textAsset = story;
    engine->section_textAsset = selection;
    engine->resetdata_();
    engine->getdataLength();
    engine->getdictionarydata();
    engine->WarnAboutDamagedScripts();
    Destroy(object);
}

// The object is active from the start, so fields the caller sets come after the component has
// woken. Use it for components that read on an explicit call or in a later step; those that read
// in Awake need Wake.
template <class T>
T* Make(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
}

// A component whose fields are set before it wakes (the readers read in Awake).
template <class T, class Setup>
void Wake(const char* name, Setup setup) {
    GameObject* object = GameObject::Create(name);
    // Switched off before AddComponent so that Awake is held back. It runs at SetActive(true),
    // when setup has already filled in the fields.
    object->SetActive(false);
    setup(*object->AddComponent<T>());
    object->SetActive(true);
}

TEST(ContentWarnings, ShippedContentRaisesNone) {
    HeadlessGame game;
    game.LoadScene([] {});
    const std::string root = Resources::root();
    // The extension or the folder picks the reader for each file. Files that match no branch here
    // are passed over by the walk; several of them, such as the stories and the JSON data, are
    // read by name further down.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), root).string();
        const std::string ext = entry.path().extension().string();
        if (ext == ".png") Resources::LoadSprite(relative);
        if (ext == ".ogg" || ext == ".wav") Resources::LoadAudioClip(relative);
        if (relative.starts_with("text/ui/")) {
            Wake<ui_translation>("table", [&](ui_translation& table) {
                // ContentAssets::Text takes names relative to text/, so the first five characters
                // are cut: "text/ui/" becomes "ui/".
                table.ui_csvdata = ContentAssets::Text(relative.substr(5));
                // A failed ASSERT returns from this lambda alone. Wake still activates the table
                // and the walk goes on to the next file.
                ASSERT_TRUE(table.ui_csvdata) << relative;
            });
            // Wake leaves its objects in the scene, so tables of earlier files are found as well.
            // Taking the last one relies on the search listing the newest table at the end.
            EXPECT_FALSE(FindObjectsOfType<ui_translation>().back()->ui_TC.empty()) << relative;
        }
    }
    game.Step();
    Make<FlagManager>("flags")->InitializeFromTextAsset(ContentAssets::Text("flags_seed.txt"));
    // There is no fixed chapter count: the first number that does not load ends the loop. Chapters
    // must therefore be numbered without gaps, and a failure at 0 or 1 fails the test.
    for (int i = 0;; ++i) {
        auto chapter = ChapterData::Load("data/chapter_" + std::to_string(i) + ".json");
        if (!chapter) {
            ASSERT_GE(i, 2) << "the chapters are data/chapter_0.json and on";
            game.logs().Clear();  // the one past the last is missing on purpose
            break;
        }
        for (const char* lang : {"tc", "cn"})
            ParseStory(chapter->GetDialogueAsset(lang), chapter->GetSelectionAsset(lang));
    }
    auto extra = ExtraData::Load("data/extra_content.json");
    ASSERT_TRUE(extra && extra->IsValid());
    for (const char* lang : {"tc", "cn"})
        ParseStory(extra->GetDialogueAsset(lang), extra->GetSelectionAsset(lang));

    TextAssetRef timeline = ContentAssets::Text("timeline_data.csv");
    // TimelineTable::Parse is given the text alone and cannot name the file, so the check that can
    // name it is called here first.
    ContentCheck::Text("EventManager", timeline->name, timeline->text);
    EXPECT_TRUE(TimelineTable::Parse(timeline->text));
    std::string text;
    ASSERT_TRUE(Resources::LoadText("data/elibrary", text));
    // Parse takes no file name; its warnings call the file elibrary.json by themselves, as the
    // cases of the next test show.
    EXPECT_FALSE(ExploreEventFile::Parse(text).empty());
    EXPECT_TRUE(EventLibrary::Load("data/event_library"));
    ASSERT_TRUE(Resources::LoadText("data/training_cards.json", text));
    // The exact count catches a card that is dropped while parsing. Adding or removing a shipped
    // card means changing this number too.
    EXPECT_EQ(TrainingCardFile::Parse(text, "data/training_cards.json").size(), 15u);
    EXPECT_TRUE(BattleContent::LoadEnemyLibrary());
    EXPECT_TRUE(BattleContent::LoadSkillLibrary());
    EXPECT_TRUE(BattleContent::LoadTalentLibrary());
    for (const char* lang : {"tc", "cn"}) EXPECT_FALSE(BattleContent::LoadBuffTable(lang).empty());
    auto* talents = Make<csvreader>("talents");
    // The file is set after the component was made, which works because csvreader reads it during
    // the next step. The list can be checked only after that step.
    talents->talent_csvFile = ContentAssets::Text("playerCreate/talent_list.csv");
    game.Step();
    EXPECT_FALSE(talents->talentList->empty());
    // Unlike csvreader, this table must have its file before it wakes, hence Wake and not Make.
    Wake<skilllibrary_>(
        "legacy", [](skilllibrary_& table) { table.csvFile = ContentAssets::Text("legacy_skills.csv"); });
    game.Step();
    EXPECT_EQ(game.logs().Count(LogLevel::Warning) + game.logs().Count(LogLevel::Error), 0u)
        << Describe(game.logs());
}

// A group header, then twelve lines of a stray byte each.
const char* const kTwelveBadLines = "【Group_0】\n\x80\n\x80\n\x80\n\x80\n\x80\n\x80\n\x80\n\x80\n\x80\n\x80\n\x80\n\x80\n";

// Each reader names the file (and the line or key) of what it cannot use.
TEST(ContentWarnings, DamagedContentIsNamedInTheLog) {
    HeadlessGame game;
    game.LoadScene([] {});
    // `read` runs one reader on damaged input, `warning` is text the log must then hold, and
    // `what` names the case in a failure message.
    struct Case {
        const char* what;
        std::function<void()> read;
        const char* warning;
    };
    // These helpers return closures to be run later, one per case. They keep the bare pointer and
    // not a copy, so the text passed in must outlive the table, as string literals do.
    auto seed = [](const char* text) {
        return [text] {
            Make<FlagManager>("flags")->InitializeFromTextAsset(TextAsset::Make("flags_seed", text));
        };
    };
    // A null selection means no selection asset at all, while "" makes an asset with nothing in
    // it, which is itself reported as empty.
    auto story = [](const char* text, const char* selection) {
        return [text, selection] {
            ParseStory(TextAsset::Make("chapter1_tc", text),
                       selection ? TextAsset::Make("chapter1_select_tc", selection) : nullptr);
        };
    };
    auto cards = [](const char* text) {
        return [text] { TrainingCardFile::Parse(text, "data/training_cards.json"); };
    };
    auto places = [](const char* text) { return [text] { ExploreEventFile::Parse(text); }; };
    auto events = [](const char* text) {
        return [text] { EventLibrary::FromJson(text, "data/event_library"); };
    };
    // Only hands over the file. The reading, and so the warning, comes with the step the loop
    // takes after each case.
    auto talents = [](const char* text) {
        return [text] { Make<csvreader>("talents")->talent_csvFile = TextAsset::Make("talent_list", text); };
    };
    // The file arrives after the component has woken, so the load is called directly.
    auto buffs = [](const char* text) {
        return [text] {
            auto* table = Make<statelibrary_>("buffs");
            table->csvFile = TextAsset::Make("buff_tc", text);
            table->LoadBuffsFromCSV();
        };
    };
    const Case cases[] = {
        {"empty flag seed", seed(""), "[FlagManager] flags_seed 是空的"},
        {"flag seed of comments", seed("// nothing\n\n"), "[FlagManager] flags_seed 沒有可用的記錄"},
        {"flag seed value not a number", seed("gold: 5\nfame: lots\n"),
         "[FlagManager] flags_seed 第 2 行的值 \"lots\" 不是整數"},
        {"empty story script", story("  \n", nullptr), "[DialogueSystem] chapter1_tc 是空的"},
        {"story script without a group line", story("【Group_0】\n【Group_1】\n", nullptr),
         "[DialogueSystem] chapter1_tc 沒有可用的記錄"},
        {"story script not UTF-8", story("【Group_0】\n好\n\xC3\x28\n", nullptr),
         "[DialogueSystem] chapter1_tc 第 3 行含有不是 UTF-8 的位元組"},
        {"story script not UTF-8 on two lines", story("【Group_0】\n\xFF好\xFF\n好\n好\xED\xA0\x80\n", nullptr),
         "[DialogueSystem] chapter1_tc 第 2、4 行含有不是 UTF-8 的位元組"},
        {"story script not UTF-8 on many lines", story(kTwelveBadLines, nullptr),
         "[DialogueSystem] chapter1_tc 第 2、3、4、5、6、7、8、9、10、11…等 12 行含有不是 UTF-8 的位元組"},
        {"empty selection script", story("【Group_0】\n好\n", ""),
         "[DialogueSystem] chapter1_select_tc 是空的"},
        {"empty chapter file", [] { ChapterData::FromJson("", "data/chapter_1.json"); },
         "[DialogueSystem] data/chapter_1.json 是空的"},
        {"negative group start",
         [] { ExtraData::FromJson(R"({"sideQuestGroupStart": -20})", "data/extra_content.json"); },
         "[DialogueSystem] data/extra_content.json 的 sideQuestGroupStart = -20 是負數"},
        {"empty training cards", cards(""), "[TrainingCards] data/training_cards.json 是空的"},
        {"no training card", cards(R"({"cards": []})"),
         "[TrainingCards] data/training_cards.json 沒有可用的記錄"},
        {"negative gain", cards(R"({"cards": [{"cardtype": 1, "minvalue": -3, "maxvalue": 2}]})"),
         "[TrainingCards] data/training_cards.json 的 cards[0].minvalue = -3 不在 0 到 2 之間"},
        {"attribute no slot trains", cards(R"({"cards": [{"cardtype": 7, "minvalue": 1, "maxvalue": 2}]})"),
         "[TrainingCards] data/training_cards.json 的 cards[0].cardtype = 7 不在 0 到 4 之間"},
        {"empty place event file", places(" \n"), "[EventManager] elibrary.json 是空的"},
        {"place event file of null", places("null"), "[EventManager] elibrary.json 沒有可用的記錄"},
        {"place event file without events", places(R"({"version": 2, "events": []})"),
         "[EventManager] elibrary.json 沒有可用的記錄"},
        {"negative round", places(R"({"events": [{"key": "a", "rounds": [3, -2], "mainChapter": -1}]})"),
         "[EventManager] elibrary.json 的 events[0].rounds[1] = -2 是負數"},
        {"event library without cards", events(R"({"allEvents": []})"),
         "[EventLibrary] data/event_library 沒有可用的記錄"},
        {"negative weight", events(R"({"allEvents": [{"eventId": "e", "staminaCost": -5}]})"),
         "[EventLibrary] data/event_library 的 [0].staminaCost = -5 是負數"},
        {"empty talent list", talents(""), "[csvreader] talent_list 是空的"},
        {"talent list of a header", talents("name,description,id\n"),
         "[csvreader] talent_list 沒有可用的記錄"},
        {"empty buff table", buffs(""), "[statelibrary_] buff_tc 是空的"},
        {"buff table of a header", buffs("id,name,kind,description\n"),
         "[statelibrary_] buff_tc 沒有可用的記錄"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that a warning left by an earlier one cannot satisfy this one.
        game.logs().Clear();
        c.read();
        // Gives readers that don't read at once, such as csvreader, the frame they need before the
        // log is checked.
        game.Step();
        EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, c.warning)) << c.what << "\n"
                                                                        << Describe(game.logs());
    }

    // A battle data asset: a negative number is named by its key and still read.
    game.logs().Clear();
    EnemyData enemy;
    ASSERT_TRUE(DataAsset::Read(R"({"enemyId": "x", "maxHP": -40})", "data/battle/enemies/x", enemy));
    EXPECT_TRUE(
        game.logs().Contains(LogLevel::Warning, "[DataAsset] data/battle/enemies/x 的 maxHP = -40 是負數"));
}

// Bytes that are no UTF-8 in a line of the prologue: the chapter load names the file and each such
// line, and the line still plays, each bad sequence shown as one U+FFFD.
TEST(ContentWarnings, StoryLinesNotUtf8AreNamedAtTheChapterLoadAndPlayWithReplacements) {
    SettingPanel::ResetForTest();
    played::PlayedGame played;
    HeadlessGame& game = played.game;
    const std::string shipped = Resources::root();
    const std::string pack = game.dataFolder() + "/pack";
    // The damage is done to a copy of the pack in the game's data folder, so the shipped files
    // stay as they are for other tests.
    fs::copy(shipped, pack, fs::copy_options::recursive);
    const std::string script = "text/story/prologue_tc.txt";
    std::string text;
    ASSERT_TRUE(Files::ReadAllText(pack + "/" + script, text));
    auto damage = [&text](const std::string& after, const char* bytes) {
        const std::size_t at = text.find(after);
        EXPECT_NE(at, std::string::npos) << after;
        text.insert(at + after.size(), bytes);
        return 1 + std::count(text.begin(), text.begin() + at, '\n');
    };
    // The expected warning lists lines in file order, so this spot must lie on an earlier line
    // than the next one.
    const long first = damage("老七：遠兒", "\xFF");              // a stray byte
    // \xE9 opens a three-byte sequence and \x81 continues it, but the third byte is absent, so
    // what follows in the text cannot complete it.
    const long second = damage("老七：你這孩子", "\xE9\x81");  // a sequence cut short
    ASSERT_TRUE(Files::WriteAllText(pack + "/" + script, text));
    // Must come before NewGame, whose chapter load is to read the damaged copy.
    Resources::SetRoot(pack);

    game.logs().Clear();
    played.NewGame();
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[DialogueSystem] " + script + " 第 " +
                                                            std::to_string(first) + "、" +
                                                            std::to_string(second) + " 行含有不是 UTF-8 的位元組"))
        << Describe(game.logs());
    Ref<Label> line = played::PlayedGame::Story()->textComponent;
    ASSERT_TRUE(line);
    // Taps through the story until the damaged line is on screen. The limit of 40 turns a line
    // that never comes into a failed check below instead of an endless loop.
    for (int taps = 0; taps < 40 && line->text().find("這麼晚了") == std::string::npos; ++taps) {
        touch::Tap(game, played::kStoryArea);
        played.Settle();
    }
    // The label's text keeps the raw byte. The replacement shows only in the laid-out characters
    // checked next.
    EXPECT_EQ(line->text(), "遠兒\xFF，這麼晚了，還不睡？");
    // Guards the reads of indexes 0 to 3. The bad byte takes one place of its own, at index 2,
    // which puts the comma at 3.
    ASSERT_GT(line->characterCount(), 3);
    EXPECT_EQ(line->CharacterInfo(0).cp, U'遠');
    EXPECT_EQ(line->CharacterInfo(1).cp, U'兒');
    EXPECT_EQ(line->CharacterInfo(2).cp, U'\uFFFD');
    EXPECT_EQ(line->CharacterInfo(3).cp, U'，');
    // The content root outlives this test's game, so it is put back for the tests that run
    // afterwards.
    Resources::SetRoot(shipped);
    SettingPanel::ResetForTest();
}

}  // namespace

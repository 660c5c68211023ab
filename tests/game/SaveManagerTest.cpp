// The save store: a save and load round trip in several scene set-ups, the save index (missing,
// broken, short, long), the slot summary, slot ranges, failed loads and writes, the flag hand-over
// on resume, and a child process killed while it saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SaveSystem/SaveFileReader.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SettingPanel.h"
#include "Script/playerdata_.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/TextAsset.h"
#include "platform/text/Label.h"
#include "platform/text/Utf16.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/DeepJson.h"

using namespace engine;

namespace {

// The path is computed on each call and not cached, because Fresh gives every scene set-up its own
// data folder and the crash test switches folders by hand.
std::string SavesDir() { return Files::DataPath("saves"); }
std::string SlotFile(int slot) { return SavesDir() + "/save_slot_" + std::to_string(slot) + ".json"; }
std::string MetaFile() { return SavesDir() + "/save_meta.json"; }

// The result of the read is dropped, so a read that fails is not reported here. Callers notice it
// through what they do with the text, as ReadSlot does by parsing it.
std::string ReadText(const std::string& path) {
    std::string text;
    Files::ReadAllText(path, text);
    return text;
}

// A parse failure is recorded with EXPECT and the function still returns, so the calling test goes
// on with whatever the reader left in `data`.
SaveData ReadSlot(int slot) {
    SaveData data;
    EXPECT_TRUE(SaveFileReader::ReadSlot(ReadText(SlotFile(slot)), data)) << slot;
    return data;
}

// Writes behind the store's back: the index is not touched. That lets a test put files on disk
// before the store wakes, or give a slot contents that Save would not produce. The folder is
// created first because no save may have made it yet.
void WriteSlot(int slot, const SaveData& data) {
    Files::CreateFolder(SavesDir());
    ASSERT_TRUE(Json::WriteFile(SlotFile(slot), data, true));
}

// "name=value" per flag, in the map's order, so failures read well.
std::string Describe(const FlagMap& flags) {
    // The separator goes in front of an entry once `out` holds something, so there is none at
    // either end: gold 30 and met_master 1 give "gold=30 met_master=1", and an empty map gives "".
    std::string out;
    for (const auto& [name, value] : flags)
        out += (out.empty() ? "" : " ") + name + "=" + std::to_string(value);
    return out;
}

Label* MakeLabel(const std::string& name, Transform* parent) {
    // CreateWith<RectTransform> is what makes the static_cast on the next line valid: the cast
    // itself checks nothing.
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    static_cast<RectTransform*>(go->transform())->setSizeDelta({800, 100});
    auto* label = go->AddComponent<Label>();
    label->raycastTarget = false;
    return label;
}

// Fixture around one headless game. A test calls Build to make the scene and fill the component
// pointers, then works on those components directly. Tests that loop over set-ups call Fresh
// before each Build.
class SaveManagerTest : public ::testing::Test {
protected:
    // Reset runs before and after each test because it clears static state, which outlives the
    // game object and would otherwise pass from one test to the next.
    SaveManagerTest() { Reset(); }
    ~SaveManagerTest() override {
        // A test that stops early on a failed assertion may leave a write failure armed. It is
        // disarmed here so that it cannot hit the next test.
        Files::FailWritesForTest(0);
        Reset();
    }
    static void Reset() {
        SettingPanel::ResetForTest();
        // A load without a flag store leaves its flags in this static. Left set, they would be
        // waiting for the flag store of the next game.
        SaveManager::pendingFlags.reset();
    }

    // The defaults give a scene with a flag store and no story engine, which is what Build({})
    // means in most tests. The round trip cases fill the members by position, so their order
    // matters.
    struct Parts {
        bool flagStore = true;
        bool storyEngine = false;
        std::string shownText;
    };

    // The exploration-free scene "Explore": the record, the save store and, on request, the flag
    // store and a story engine with a line label.
    void Build(const Parts& parts) {
        // `parts` is captured by copy, so the scene function does not depend on the caller's
        // object. `this` is captured because the function fills the fixture's pointers.
        game->LoadScene(
            [this, parts] {
                record = GameObject::Create("player")->AddComponent<playerdata_>();
                saves = GameObject::Create("saves")->AddComponent<SaveManager>();
                // Without the flag store `flags` keeps its old value, so a test that builds more
                // than once has to go through Fresh, which sets it to null. Tests then use the
                // pointer itself to ask whether there is a store.
                if (parts.flagStore) flags = GameObject::Create("flags")->AddComponent<FlagManager>();
                if (parts.storyEngine) {
                    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
                    canvas->AddComponent<Canvas>();
                    story = GameObject::Create("dialogue")->AddComponent<dialogue_system>();
                    story->textComponent = MakeLabel("text", canvas->transform());
                    // The text shown here is what a save turns into the slot's contentText.
                    story->textComponent->setText(parts.shownText);
                }
            },
            0, "Explore");
        game->Step();
    }

    // The fractions used for the stats (.5 and .25) are exact in binary, so they can be compared
    // with EXPECT_EQ after the trip through JSON text.
    void FillRecord() {
        record->story_chapter = 1;
        record->story_group = 3;
        // The fraction is there to be lost: the round is saved as the whole number 4 and comes
        // back as 4.0.
        record->eventround = 4.7f;
        record->體魄 = 11.5f;
        record->神識 = 8.25f;
        record->勁道 = 4;
        record->氣脈 = 3;
        record->悟性 = 2.5f;
        record->i0102 = "1";
        record->i0304 = "1";
        record->player秘籍 = "i0102";
        record->battletutorial = 1;
        record->battle_id = "before";
    }

    // Gives every field that FillRecord sets another value, so a field that Load forgets to
    // restore shows up as a failed comparison.
    void ScrambleRecord() {
        record->story_chapter = 9;
        record->story_group = 9;
        record->eventround = 0;
        record->體魄 = record->神識 = record->勁道 = record->氣脈 = record->悟性 = 1;
        record->i0102.clear();
        record->i0304.clear();
        // FillRecord leaves i0101 alone, so this is an item gained after the save. Load has to
        // empty it again, not just put back the items that were owned.
        record->i0101 = "1";
        record->player秘籍 = "x";
        record->battletutorial = 0;
        record->battle_id = "after";
    }

    // A fresh game (and data folder) per scene set-up.
    void Fresh() {
        // The old game goes first, so nothing it does while shutting down can reach the statics
        // after Reset has cleared them. The new game then starts from clean statics.
        game.reset();
        Reset();
        game.emplace();
        // Build assigns these two pointers on request only, so they are cleared here, or they
        // would still point into the destroyed game. `record` and `saves` are assigned by every
        // Build.
        flags = nullptr;
        story = nullptr;
    }

    // Built in place so that tests which never call Fresh have a game from the start. The optional
    // lets Fresh destroy it and construct another.
    std::optional<HeadlessGame> game{std::in_place};
    // These pointers do not own anything: the components belong to the game's scene and are gone
    // once it is reset or their object is destroyed.
    playerdata_* record = nullptr;
    SaveManager* saves = nullptr;
    FlagManager* flags = nullptr;
    dialogue_system* story = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Round trip
// ---------------------------------------------------------------------------------------------

TEST_F(SaveManagerTest, SaveAndLoadRoundTripInEachSceneSetUp) {
    // Without its colour tag and the trailing space this line has 21 UTF-16 units, one above the
    // limit of 20. The summary therefore loses the closing "。" and gains "..", while the
    // full-width space inside the text stays.
    const std::string shown = "<color=#FF0000>山門</color>\u3000前的石階上，坐著一個穿灰衣的老人家。 ";
    struct Case {
        const char* what;
        Parts parts;
        std::string labelArg;
        std::string expectLabel;
        std::string expectContent;
    };
    // An empty label argument yields the chapter's own label, also without a story engine, while a
    // given label is stored as it is. The last two cases have no text to summarise, so their
    // content is empty.
    const Case cases[] = {
        {"flags and a story engine",
         {true, true, shown},
         "",
         "第一章",
         "山門\u3000前的石階上，坐著一個穿灰衣的老人家.."},
        {"story engine showing nothing", {true, true, ""}, "山門：晨", "山門：晨", ""},
        {"neither flag store nor story engine", {false, false, ""}, "", "第一章", ""},
    };
    for (const Case& c : cases) {
        Fresh();
        Build(c.parts);
        FillRecord();
        if (flags) {
            flags->SetFlag("gold", 30);
            flags->SetFlag("met_master", 1);
        }
        if (story) {
            // The position is set by hand with no chapter loaded, so the 12 and the 1 expected
            // below can only be copies of these fields.
            story->index = 12;
            story->currentChapterIndex = 1;
        }
        ASSERT_TRUE(saves->Save(4, c.labelArg)) << c.what;
        EXPECT_TRUE(game->logs().Contains("[SaveManager] 已儲存至 Slot 4 (" + c.expectLabel + ")")) << c.what;
        // Comparing two booleans checks both directions: the warning must appear without a flag
        // store and must be absent with one.
        EXPECT_EQ(game->logs().Contains(LogLevel::Warning,
                                        "[SaveManager] Save: FlagManager.instance 為 null，旗標未儲存！"),
                  flags == nullptr)
            << c.what;

        const SaveData file = ReadSlot(4);
        EXPECT_EQ(file.slotIndex, 4);
        EXPECT_EQ(file.saveTime.size(), 16u) << file.saveTime;  // yyyy/MM/dd HH:mm
        EXPECT_EQ(file.saveTime[4], '/');
        EXPECT_EQ(file.chapterLabel, c.expectLabel) << c.what;
        EXPECT_EQ(file.contentText, c.expectContent) << c.what;
        EXPECT_EQ(file.saveSceneName, "Explore");
        EXPECT_EQ(file.eventRound, 4) << "truncated";
        EXPECT_EQ(file.actionPoints, 5) << "no round controller";
        // The record is at group 3 in every case, yet dialogueGroup is 3 only when a story engine
        // is there. Without one, all three fields of the dialogue position stay 0.
        EXPECT_EQ(file.dialogueIndex, story ? 12 : 0) << c.what;
        EXPECT_EQ(file.currentChapterIdx, story ? 1 : 0) << c.what;
        EXPECT_EQ(file.dialogueGroup, story ? 3 : 0) << c.what;
        EXPECT_EQ(file.flags.size(), flags ? 2u : 0u) << c.what;
        // The index entry has to agree with the slot file, because the slot list is shown from the
        // index without opening the slot.
        const SlotMeta* meta = saves->GetSlotMeta(4);
        ASSERT_NE(meta, nullptr);
        EXPECT_FALSE(meta->isEmpty);
        EXPECT_EQ(meta->chapterLabel, file.chapterLabel);
        EXPECT_EQ(meta->contentText, file.contentText);
        EXPECT_EQ(meta->saveTime, file.saveTime);
        EXPECT_TRUE(saves->HasSave(4));

        // From here the record and the gold flag differ from what was saved, so the values checked
        // after Load must come from the file.
        ScrambleRecord();
        if (flags) flags->SetFlag("gold", 99);
        ASSERT_TRUE(saves->Load(4)) << c.what;
        EXPECT_EQ(record->story_chapter, 1);
        EXPECT_EQ(record->story_group, 3);
        EXPECT_EQ(record->eventround, 4.0f);
        EXPECT_EQ(record->體魄, 11.5f);
        EXPECT_EQ(record->神識, 8.25f);
        EXPECT_EQ(record->勁道, 4.0f);
        EXPECT_EQ(record->氣脈, 3.0f);
        EXPECT_EQ(record->悟性, 2.5f);
        EXPECT_EQ(record->i0101, "");
        EXPECT_EQ(record->i0102, "1");
        EXPECT_EQ(record->i0304, "1");
        EXPECT_EQ(record->player秘籍, "i0102");
        EXPECT_EQ(record->battletutorial, 1);
        EXPECT_EQ(record->battle_id, "after") << "the battle id is not saved";
        // Load does not change the scene. It leaves the target and the dialogue position in the
        // pending fields, and the caller loads the scene, as the resume test below does.
        EXPECT_EQ(saves->pendingSceneName, "Explore");
        EXPECT_EQ(saves->pendingActionPoints, 5);
        EXPECT_EQ(saves->pendingDialogueIndex, story ? 12 : 0);
        EXPECT_EQ(saves->pendingChapterIdx, story ? 1 : 0);
        EXPECT_EQ(saves->pendingDialogueGroup, story ? 3 : 0);
        EXPECT_TRUE(saves->resumeWithSavedFlags);
        EXPECT_TRUE(game->logs().Contains("[SaveManager] 已從 Slot 4 讀取 (" + c.expectLabel + ")"))
            << c.what;
        // With a live store the saved flags replace the current ones at once, so gold goes from 99
        // back to 30 and nothing stays pending.
        if (flags) {
            EXPECT_EQ(Describe(flags->GetAllFlags()), "gold=30 met_master=1");
            EXPECT_FALSE(SaveManager::pendingFlags.has_value());
            EXPECT_TRUE(game->logs().Contains("[FLAG_DEBUG] SaveManager.Load: FlagManager.instance=" +
                                              std::to_string(flags->GetInstanceID()) + " | 存檔旗標數=2"));
            EXPECT_TRUE(game->logs().Contains("[FLAG_DEBUG] SaveManager.Load: 直接 LoadFlags 完成"));
        } else {
            // An empty map is not the same as no value: it records that a load took place and that
            // the save had no flags.
            ASSERT_TRUE(SaveManager::pendingFlags.has_value());
            EXPECT_TRUE(SaveManager::pendingFlags->empty());
            EXPECT_TRUE(game->logs().Contains(
                "[FLAG_DEBUG] SaveManager.Load: FlagManager.instance=null | 存檔旗標數=0"));
            EXPECT_TRUE(game->logs().Contains(
                "[FLAG_DEBUG] SaveManager.Load: FlagManager 不存在，暫存 0 筆至 pendingFlags"));
        }
    }
}

// Pins the file format. A field that is added, renamed or moved in the saved record has to change
// in the list below at the same position.
TEST_F(SaveManagerTest, SlotFileKeysAreTheRecordsFieldsInOrder) {
    Build({});
    FillRecord();
    ASSERT_TRUE(saves->Save(0, ""));
    // OrderedJson keeps the keys as they stand in the file. A JSON type that sorts its keys would
    // hide a change of order.
    OrderedJson json;
    ASSERT_TRUE(Json::Parse(ReadText(SlotFile(0)), json));
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    const std::vector<std::string> expected = {
        "slotIndex",     "saveTime",   "chapterLabel", "contentText",    "saveSceneName", "storyChapter",
        "storyGroup",    "eventRound", "actionPoints", "tiPo",           "shenShi",       "jinDao",
        "qiMai",         "wuXing",     "i0101",        "i0102",          "i0103",         "i0104",
        "i0201",         "i0202",      "i0203",        "i0204",          "i0301",         "i0302",
        "i0303",         "i0304",      "playerWeapon", "battletutorial", "dialogueIndex", "currentChapterIdx",
        "dialogueGroup", "flags",      "extraGroup",   "placeEventKey",  "freeRound",     "setups"};
    EXPECT_EQ(keys, expected);
    EXPECT_NE(ReadText(SlotFile(0)).find("\n    \"slotIndex\": 0,"), std::string::npos)
        << "four-space indents";
}

// The file stores flags as a list, so a key can occur twice, while the store keeps one value per
// name. The entries are applied in file order: a becomes 1 and then 2, and the log counts 2 flags,
// not 3.
TEST_F(SaveManagerTest, DuplicateFlagKeyRestoresTheLaterValue) {
    Build({});
    SaveData data;
    data.flags = {{"a", 1}, {"b", 5}, {"a", 2}};
    WriteSlot(6, data);
    ASSERT_TRUE(saves->Load(6));
    EXPECT_EQ(Describe(flags->GetAllFlags()), "a=2 b=5");
    EXPECT_TRUE(game->logs().Contains("| 存檔旗標數=2"));
    EXPECT_EQ(saves->pendingSceneName, "") << "a save without a scene name";
}

// ---------------------------------------------------------------------------------------------
// Index
// ---------------------------------------------------------------------------------------------

// An index of `entries` entries, entry `usedAt` (when not -1) marked used with the label.
std::string IndexOf(int entries, int usedAt = -1, const std::string& label = "") {
    // `usedAt` must be below `entries`, as it indexes the list without a check. Each entry's
    // slotIndex equals its position, the layout the store expects.
    SaveMetaList list;
    list.slots.resize(entries);
    for (int i = 0; i < entries; ++i) list.slots[i].slotIndex = i;
    if (usedAt >= 0) {
        list.slots[usedAt].isEmpty = false;
        list.slots[usedAt].chapterLabel = label;
    }
    return Json::Write(list, true);
}

// A full index whose entry `at` is replaced by the given JSON value.
std::string IndexWithEntry(int at, const std::string& value) {
    // The text stays valid JSON with 50 entries, so the store can refuse it only for the kind of
    // value found at `at`, not for its syntax or length.
    OrderedJson json;
    EXPECT_TRUE(Json::Parse(IndexOf(50), json));
    EXPECT_TRUE(Json::Parse(value, json["slots"][at]));
    return Json::Dump(json, true);
}

// On disk: a good slot file for slot 7 (not listed by any index below), a broken one for slot 8 and
// one nested too deeply for slot 11.
TEST_F(SaveManagerTest, IndexIsRebuiltOrBroughtInLineWithTheSlotFilesOnDisk) {
    struct Case {
        const char* what;
        std::optional<std::string> index;
        bool rebuilt;
        size_t entries;
        const char* why = "";  // in the warning of an index that is rebuilt
    };
    // Fewer than 50 entries, or any part of the wrong kind, leads to a rebuild. With 50 or more
    // the index is kept and corrected from the slot files. The entry past the usable range in the
    // 51 case must survive that.
    const Case cases[] = {
        {"missing", std::nullopt, true, 50},
        {"broken", std::string("{\"slots\": [ {\"slotIndex\": 0"), true, 50},
        {"not an object", std::string("[]"), true, 50},
        {"slots not an array", std::string("{\"slots\": 3}"), true, 50},
        {"an entry not an object", IndexWithEntry(10, "1"), true, 50},
        {"49 entries", IndexOf(49), true, 50},
        {"50 entries, one listing a missing file", IndexOf(50, 9, "ghost"), false, 50},
        {"51 entries", IndexOf(51, 50, "extra"), false, 51},
        {"nested too deeply", deepjson::AheadOf(IndexOf(50, 9, "ghost")), true, 50, "巢狀過深"},
    };
    SaveData eleven;
    eleven.slotIndex = 11;
    const std::string deepSlot = deepjson::AheadOf(Json::Write(eleven, true));
    for (const Case& c : cases) {
        // The order matters: a new data folder first, then the files, and Build last, because the
        // store reads the folder when it wakes.
        Fresh();
        SaveData seven;
        seven.slotIndex = 7;
        seven.saveTime = "2024/01/02 03:04";
        seven.chapterLabel = "第七回";
        seven.contentText = "舊的存檔";
        WriteSlot(7, seven);
        ASSERT_TRUE(Files::WriteAllText(SlotFile(8), "not json"));
        ASSERT_TRUE(Files::WriteAllText(SlotFile(11), deepSlot));
        // The "missing" case writes no index at all, which is different from writing an empty one.
        if (c.index) {
            ASSERT_TRUE(Files::WriteAllText(MetaFile(), *c.index));
        }
        Build({});

        const auto& all = saves->GetAllSlotMeta();
        ASSERT_EQ(all.size(), c.entries) << c.what;
        EXPECT_TRUE(saves->HasSave(7)) << c.what;
        EXPECT_EQ(all[7].chapterLabel, "第七回") << c.what;
        EXPECT_EQ(all[7].saveTime, "2024/01/02 03:04") << c.what;
        EXPECT_EQ(all[7].contentText, "舊的存檔") << c.what;
        EXPECT_FALSE(saves->HasSave(8)) << c.what;
        // Slot 9 has no file in any case. Where the index lists it as "ghost", bringing the index
        // in line has to drop that entry.
        EXPECT_FALSE(saves->HasSave(9)) << c.what;
        // The file that no longer parses is listed as damaged, by slot and reason, not as empty.
        EXPECT_TRUE(saves->IsDamaged(8)) << c.what;
        EXPECT_FALSE(saves->IsDamaged(7) || saves->IsDamaged(9)) << c.what;
        EXPECT_TRUE(saves->IsDamaged(11) && !saves->HasSave(11)) << c.what;
        EXPECT_EQ(ReadText(SlotFile(11)), deepSlot) << c.what << ": a damaged slot stays on disk as it was";
        EXPECT_TRUE(game->logs().Contains(
            LogLevel::Warning, "[SaveManager] Slot 11 (save_slot_11.json) 已損壞（內容無法解析: 巢狀過深"))
            << c.what;
        EXPECT_TRUE(game->logs().Contains(LogLevel::Warning,
                                          "[SaveManager] Slot 8 (save_slot_8.json) 已損壞（內容無法解析: "))
            << c.what;
        EXPECT_EQ(all[30].slotIndex, 30) << c.what;
        // An index that is simply absent is rebuilt without this warning, so the warning is
        // expected only if there was a file and it was refused. An empty `why` matches any reason.
        EXPECT_EQ(game->logs().Contains(LogLevel::Warning,
                                        std::string("[SaveManager] 存檔索引無法使用 (save_meta.json: ") + c.why),
                  c.rebuilt && c.index)
            << c.what;
        if (c.rebuilt) {
            // The count is 1 because only slot 7 can be read. The damaged files of slots 8 and 11
            // do not count as found.
            EXPECT_TRUE(game->logs().Contains("[SaveManager] 存檔索引已重建，找回 1 個存檔")) << c.what;
        } else {
            EXPECT_TRUE(game->logs().Contains("[SaveManager] 存檔索引已依存檔更新")) << c.what;
        }
        SaveMetaList onDisk;
        ASSERT_TRUE(SaveFileReader::ReadMeta(ReadText(MetaFile()), onDisk)) << c.what << ": written at once";
        EXPECT_EQ(onDisk.slots.size(), c.entries) << c.what << ": a longer index is written back whole";
        EXPECT_FALSE(onDisk.slots[7].isEmpty) << c.what;
        if (c.entries == 51) {
            EXPECT_EQ(onDisk.slots[50].chapterLabel, "extra");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Summary
// ---------------------------------------------------------------------------------------------

TEST_F(SaveManagerTest, SummaryCutsAtTwentyUnitsWithoutSplittingAPair) {
    const std::string twenty = "一二三四五六七八九十一二三四五六七八九十";
    // Each of these characters is one UTF-16 unit, so Substring can cut at any position here
    // without splitting one.
    const std::string nineteen = Utf16::Substring(twenty, 0, 19);
    struct Case {
        std::string text;
        std::string expected;
    };
    // Tags and outer spaces go before the length is measured. The emoji takes two units: after 19
    // characters the limit falls between its halves, so the cut moves back to 19, while after 18
    // it ends exactly at 20 and stays. Whatever stands between "<" and a later ">" counts as a
    // tag, so "甲 < 乙 > 丙" keeps two spaces, but a "<" with no ">" is plain text.
    const Case cases[] = {
        {twenty, twenty},
        {twenty + "尾", twenty + ".."},
        {"<color=#FFC78E>一二</color><b>三</b>", "一二三"},
        {"\u3000\u3000 山門\u3000\n", "山門"},
        {"\u3000" + twenty + "\u3000", twenty},
        {"<b></b> \u3000 ", ""},
        {nineteen + "😀尾", nineteen + ".."},
        {Utf16::Substring(twenty, 0, 18) + "😀", Utf16::Substring(twenty, 0, 18) + "😀"},
        {"甲 < 乙 > 丙", "甲  丙"},
        {"1 < 2", "1 < 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveManager::Summary(c.text), c.expected) << c.text;
}

// ---------------------------------------------------------------------------------------------
// Ranges and failures
// ---------------------------------------------------------------------------------------------

TEST_F(SaveManagerTest, SlotsOutsideTheRangeAreRefusedByEveryOperation) {
    Build({});
    // Taken after Build, when the store has already written its index, so any later difference
    // comes from the refused calls.
    const std::string indexBefore = ReadText(MetaFile());
    // The nearest values on either side of the valid range 0 to 49.
    for (int slot : {-1, 50}) {
        const std::string n = std::to_string(slot);
        EXPECT_FALSE(saves->Save(slot, ""));
        EXPECT_TRUE(game->logs().Contains(LogLevel::Error, "[SaveManager] Save: 槽位 " + n + " 超出範圍"));
        EXPECT_FALSE(saves->Load(slot));
        EXPECT_TRUE(game->logs().Contains(LogLevel::Error, "[SaveManager] Load: 槽位 " + n + " 超出範圍"));
        EXPECT_FALSE(saves->HasSave(slot));
        EXPECT_EQ(saves->GetSlotMeta(slot), nullptr);
        saves->DeleteSlot(slot);
        EXPECT_FALSE(Files::Exists(SlotFile(slot)));
    }
    // This has to stand before the valid delete further down, which logs the same words.
    EXPECT_FALSE(game->logs().Contains("已刪除"));
    EXPECT_TRUE(ReadText(MetaFile()) == indexBefore) << "the index file is unchanged";

    // The ends of the range work.
    EXPECT_TRUE(saves->Save(49, ""));
    EXPECT_TRUE(saves->Save(0, ""));
    EXPECT_TRUE(saves->HasSave(49));
    // A delete takes away both the file and the index entry, and leaves other slots alone, as slot
    // 0 shows.
    saves->DeleteSlot(49);
    EXPECT_FALSE(saves->HasSave(49));
    EXPECT_FALSE(Files::Exists(SlotFile(49)));
    EXPECT_TRUE(game->logs().Contains("[SaveManager] 已刪除 Slot 49"));
    EXPECT_TRUE(saves->HasSave(0));
}

TEST_F(SaveManagerTest, FailedLoadsChangeNothing) {
    struct Case {
        const char* what;
        int slot;
        LogLevel level;
        std::string message;
    };
    // The case without a player record must stay last: its turn destroys `record`, which the
    // earlier cases still read.
    const Case cases[] = {
        {"no slot file", 3, LogLevel::Warning, "[SaveManager] Load: Slot 3 不存在"},
        {"unparsable slot file", 4, LogLevel::Error, "[SaveManager] Load: Slot 4 解析失敗"},
        {"slot file holding no object", 5, LogLevel::Error, "[SaveManager] Load: Slot 5 解析失敗"},
        {"no player record", 1, LogLevel::Error, "[SaveManager] Load: playerdata_.instance 為 null"},
    };
    Build({});
    FillRecord();
    flags->SetFlag("gold", 30);
    // Slot 1 holds a good save, so its load can fail only because the record is gone.
    ASSERT_TRUE(saves->Save(1, ""));
    // The text breaks off after a group of 7. The record must still be at group 3 afterwards, so
    // nothing from a partly read file may leak into it.
    ASSERT_TRUE(Files::WriteAllText(SlotFile(4), "{\"storyGroup\": 7,"));
    ASSERT_TRUE(Files::WriteAllText(SlotFile(5), "null"));
    // The save holds 30 and the live store 31, so a load that applied the flags before failing
    // would show.
    flags->SetFlag("gold", 31);
    // Marker values: a load that cleared or filled the pending fields before it failed would
    // overwrite them.
    saves->pendingSceneName = "kept";
    saves->pendingDialogueIndex = 8;
    for (const Case& c : cases) {
        if (c.slot == 1) {
            Destroy(record->gameObject());
            // The frame lets the destruction take effect. The assertion after it makes sure that
            // the instance really is null before Load is tried.
            game->Step();
            ASSERT_EQ(playerdata_::instance, nullptr);
        }
        EXPECT_FALSE(saves->Load(c.slot)) << c.what;
        EXPECT_TRUE(game->logs().Contains(c.level, c.message)) << c.what;
        EXPECT_EQ(saves->pendingSceneName, "kept") << c.what;
        EXPECT_EQ(saves->pendingDialogueIndex, 8) << c.what;
        EXPECT_EQ(saves->pendingActionPoints, -1) << c.what;
        EXPECT_FALSE(saves->resumeWithSavedFlags) << c.what;
        EXPECT_EQ(flags->GetFlag("gold"), 31) << c.what;
        EXPECT_FALSE(SaveManager::pendingFlags.has_value()) << c.what;
        if (c.slot != 1) {
            EXPECT_EQ(record->story_group, 3) << c.what;
        }
    }
    EXPECT_FALSE(game->logs().Contains("[FLAG_DEBUG] SaveManager.Load"));
}

// A scene that is not registered does not fail the load. The record is still restored, here to
// group 4, and only the scene name is dropped, so the caller finds an empty pendingSceneName.
TEST_F(SaveManagerTest, UnregisteredSavedSceneFallsBackWithAWarning) {
    Build({});
    SaveData data;
    data.saveSceneName = "RemovedScene";
    data.storyGroup = 4;
    WriteSlot(2, data);
    ASSERT_TRUE(saves->Load(2));
    EXPECT_TRUE(
        game->logs().Contains(LogLevel::Warning, "[SaveManager] Load: 場景 RemovedScene 不在建置清單中"));
    EXPECT_EQ(saves->pendingSceneName, "");
    EXPECT_EQ(record->story_group, 4);
}

TEST_F(SaveManagerTest, SaveReportsFailedWritesAndKeepsTheOldSlot) {
    Build({});
    FillRecord();
    ASSERT_TRUE(saves->Save(2, "舊"));
    const std::string slotBefore = ReadText(SlotFile(2));
    const std::string indexBefore = ReadText(MetaFile());

    // The slot file cannot be written: nothing changes, on disk or in the index.
    record->story_group = 40;
    // Armed again before each of the two saves, because the failure covers a single write. That
    // write is the slot file, which Save writes ahead of the index, so the index is not reached
    // either.
    Files::FailWritesForTest(1);
    EXPECT_FALSE(saves->Save(2, "新"));
    Files::FailWritesForTest(1);
    EXPECT_FALSE(saves->Save(3, "新"));
    EXPECT_FALSE(saves->HasSave(3));
    EXPECT_TRUE(game->logs().Contains(LogLevel::Error, "[SaveManager] Save: Slot 2 存檔檔案寫入失敗"));
    EXPECT_TRUE(ReadText(SlotFile(2)) == slotBefore) << "the slot file is unchanged";
    EXPECT_TRUE(ReadText(MetaFile()) == indexBefore) << "the index file is unchanged";
    EXPECT_EQ(saves->GetSlotMeta(2)->chapterLabel, "舊");
    EXPECT_FALSE(game->logs().Contains("已儲存至 Slot 2 (新)"));

    // The slot file is written but the index cannot be: the save is kept, so it reports success
    // (with a warning) and the slot lists and loads as saved.
    Files::FailWritesForTest(0);
    // Starts the log afresh, so the messages checked below must come from this second part.
    game->logs().Clear();
    ASSERT_TRUE(Files::Delete(MetaFile()));
    // The counter above would hit the slot file first. A folder under the index's name makes just
    // the index write fail, with the slot file written normally.
    ASSERT_TRUE(Files::CreateFolder(MetaFile()));  // a folder in the way of the index file
    EXPECT_TRUE(saves->Save(5, "新"));
    EXPECT_TRUE(game->logs().Contains(LogLevel::Warning, "[SaveManager] Save: 存檔索引寫入失敗 (Slot 5)"));
    EXPECT_TRUE(game->logs().Contains("已儲存至 Slot 5 (新)"));
    EXPECT_TRUE(saves->HasSave(5));
    EXPECT_EQ(ReadSlot(5).storyGroup, 40);
    // Moves the record away from the saved 40, so the check after Load proves that the slot was
    // read.
    record->story_group = 0;
    EXPECT_TRUE(saves->Load(5));
    EXPECT_EQ(record->story_group, 40);
    std::filesystem::remove(MetaFile());
    // Saving slot 6 writes the whole index from memory, and with it the entry of slot 5 that could
    // not be written before.
    EXPECT_TRUE(saves->Save(6, "新"));
    SaveMetaList onDisk;
    ASSERT_TRUE(SaveFileReader::ReadMeta(ReadText(MetaFile()), onDisk));
    EXPECT_FALSE(onDisk.slots[5].isEmpty) << "the next flush brings the index up to date";
}

// ---------------------------------------------------------------------------------------------
// Resume: the saved flags are in place before the resumed line runs
// ---------------------------------------------------------------------------------------------

TEST_F(SaveManagerTest, ResumedLineSeesTheSavedFlagsCountedOnce) {
    // Line 0 added 10 gold before the save at line 2; the branch at line 2 tests the saved amount.
    const std::string script =
        "【Group_1】\n{addflag:gold:10}\n金子到手{addflag:seen:1}\n{IF_gold=40:G_2:G_3}\n【Group_"
        "2】\n富\n【Group_3】\n窮\n";
    // `storeOnTitle` picks the way the flags travel: without a store they wait in pendingFlags
    // until the dialogue scene is up, with one they are applied during Load.
    struct Case {
        const char* what;
        bool storeOnTitle;
    };
    for (const Case c :
         {Case{"load from a title without a flag store", false}, Case{"load into a live store", true}}) {
        Fresh();
        SaveData data;
        data.saveSceneName = "dialogueScene";
        data.storyGroup = 1;
        data.dialogueIndex = 2;
        data.flags = {{"gold", 40}, {"seen", 1}};
        WriteSlot(0, data);

        Label* text = nullptr;
        // The scene must be registered before Load, which drops the name of an unknown scene.
        // `text` and `script` are captured by reference and outlive the frames in which the scene
        // is built.
        game->engine().RegisterScene(1, "dialogueScene", [&text, &script] {
            GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
            canvas->AddComponent<Canvas>();
            auto* engineObject = GameObject::Create("dialogue");
            auto* story = engineObject->AddComponent<dialogue_system>();
            text = MakeLabel("text", canvas->transform());
            story->textComponent = text;
            story->canCall = true;
            story->flag_textAsset = TextAsset::Make("flags", "gold: 5\nseen: 0\n");
            auto chapter = std::make_shared<ChapterData>();
            chapter->dialogueAsset = TextAsset::Make("chapter0", script);
            story->mainChapters = {chapter};
        });
        game->LoadScene(
            [&] {
                GameObject::Create("player")->AddComponent<playerdata_>();
                GameObject::Create("saves")->AddComponent<SaveManager>();
                if (c.storeOnTitle) GameObject::Create("flags")->AddComponent<FlagManager>();
            },
            0, "Title");
        game->Step();
        ASSERT_TRUE(SaveManager::instance->Load(0)) << c.what;
        EXPECT_EQ(SaveManager::pendingFlags.has_value(), !c.storeOnTitle) << c.what;
        SceneManager::LoadScene(SaveManager::instance->pendingSceneName);
        game->StepSeconds(1);

        ASSERT_EQ(SceneManager::activeSceneName(), "dialogueScene");
        // Neither the title of the first case nor the dialogue scene adds a flag store, so there
        // it must have been created in the course of the resume.
        ASSERT_NE(FlagManager::instance, nullptr);
        EXPECT_EQ(Describe(FlagManager::instance->GetAllFlags()), "gold=40 seen=1") << c.what;
        EXPECT_EQ(text->text(), "富") << c.what << ": the branch saw the saved gold";
        EXPECT_FALSE(SaveManager::pendingFlags.has_value());
        EXPECT_TRUE(game->logs().Contains("[DialogueSystem] 靜默回放完成，還原至 line 2")) << c.what;
        EXPECT_FALSE(game->logs().Contains("InitializeFromTextAsset: 開始載入"))
            << c.what << ": no seeding over a load";
        EXPECT_FALSE(game->logs().Contains("[FlagManager] 設置旗標: gold"))
            << c.what << ": the replay left gold alone";
    }
}

// ---------------------------------------------------------------------------------------------
// Crash safety: a child process saving in a loop is killed at random points
// ---------------------------------------------------------------------------------------------

constexpr int kCrashSlots = 3;

// The scene the crash test saves in: the record, the save store and the flag store.
void RegisterCrashScene(Engine& engine) {
    // The child and the measurement share this scene, so the measured time is that of the same
    // work the child does.
    engine.RegisterScene(0, "Crash", [] {
        GameObject::Create("player")->AddComponent<playerdata_>();
        GameObject::Create("saves")->AddComponent<SaveManager>();
        GameObject::Create("flags")->AddComponent<FlagManager>();
    });
}

// One save of generation `gen` into slot gen % 3, labelled and filled with its generation.
void SaveGeneration(int gen) {
    // The generation goes into the group, a stat, a flag and the label, so a file mixed from two
    // saves would disagree with itself. The largest one, 2209999, is still exact as a float, which
    // holds whole numbers up to 16777216.
    playerdata_::instance->story_group = gen;
    playerdata_::instance->體魄 = static_cast<float>(gen);
    FlagManager::instance->SetFlag("gen", gen);
    SaveManager::instance->Save(gen % kCrashSlots, "gen " + std::to_string(gen));
}

// The child: a fresh game in `folder` that saves generation after generation (base, base + 1, ...)
// until it is killed. Never returns.
[[noreturn]] void SaveUntilKilled(const std::string& folder, int base, int readyFd) {
    // Sends the child's error output to the null device, so the many saves do not flood the test's
    // own output.
    int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, STDERR_FILENO);
    HeadlessHost host;
    Engine engine(host);
    Files::SetDataFolder(folder);
    RegisterCrashScene(engine);
    engine.Boot(0);
    const char ready = 'r';
    // The byte is sent after Boot, so the parent's delay starts with the store awake and does not
    // run out during start-up.
    if (::write(readyFd, &ready, 1) != 1) ::_exit(2);
    // 10000 generations is also the distance between the bases of two rounds, so children never
    // reuse a number. A child that gets to the end leaves through _exit, which skips the exit
    // handlers inherited from the test process.
    for (int gen = base; gen < base + 10000; ++gen) SaveGeneration(gen);
    ::_exit(0);
}

// Microseconds a save takes on this machine as it is loaded now: under emulation, a sanitizer or
// a busy machine a save takes many times longer than on a quiet desktop, so the kill delays are
// drawn in units of it.
double MeasureSaveMicros(const std::string& folder) {
    // A folder of its own keeps these low generations out of the slot files that the crash test
    // inspects.
    Files::SetDataFolder(folder);
    HeadlessHost host;
    Engine engine(host);
    RegisterCrashScene(engine);
    engine.Boot(0);
    SaveGeneration(1);  // warms the file system and the allocator
    constexpr int kSaves = 12;
    const auto started = std::chrono::steady_clock::now();
    // Generations 2 to 13 are timed, four per slot, and the total is divided by 12. The first save
    // stays outside the clock.
    for (int gen = 2; gen < 2 + kSaves; ++gen) SaveGeneration(gen);
    const auto took = std::chrono::steady_clock::now() - started;
    return std::chrono::duration<double, std::micro>(took).count() / kSaves;
}

TEST(SaveCrashTest, KilledWhileSavingLeavesEveryFileWholeAndEachSlotOldOrNew) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // files.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("jianghu-crash-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string oldFolder = Files::DataFolder();
    Files::SetDataFolder(folder);
    const std::string saves = folder + "/saves";

    const double saveMicros = MeasureSaveMicros(folder + "/measure");
    // The measurement left the data folder pointing at its own subfolder, so it is set back before
    // the rounds start.
    Files::SetDataFolder(folder);
    // Kills land anywhere from before a child's first save to after about a dozen; the upper bound
    // follows what the children manage, since a child under load saves slower than the measurement.
    std::mt19937 random(20240611);
    double maxDelayMicros = 8 * saveMicros;
    // Both maps give 0 for a slot not seen yet, so the first comparison for each slot passes.
    std::map<int, int> fileGen;   // slot -> generation of its file at the last check
    std::map<int, int> indexGen;  // slot -> generation its index entry named at the last check
    int kills = 0;
    int tornWrites = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < 220; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        // Round 0 starts at 10000 and round 1 at 20000, above anything an earlier child can have
        // written. Generations therefore only grow, and a smaller number in a slot means it went
        // back to an older save.
        const int base = (round + 1) * 10000;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not leave this block, or it would run the parent's loop as a second test
        // process. SaveUntilKilled does not return.
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveUntilKilled(folder, base, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // The parent has closed its copy of the write end, so if the child dies before it is
        // ready, read returns 0 and the assertion fails instead of waiting for ever.
        char ready = 0;
        ASSERT_EQ(::read(pipeFds[0], &ready, 1), 1) << "the child woke its save store";
        ::close(pipeFds[0]);
        // Built anew each round, because the upper bound is adjusted at the end of the round
        // before.
        std::uniform_real_distribution<double> delayMicros(0, maxDelayMicros);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        // Waiting for the child's end means that nobody is writing any more when the files are
        // read below.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child saved 10000 times before the kill";
        ++kills;

        int newestGen = 0;  // the newest generation in any slot file after this kill
        for (const std::string& name : Files::ListFiles(saves)) {
            const std::string text = ReadText(saves + "/" + name);
            // Temporary files may be incomplete, so they are counted and not parsed. The next
            // child's store clears them when it wakes, so they do not pile up over the rounds.
            if (name.starts_with(".")) {
                ++tornWrites;  // a temporary file of the write the kill cut short
                continue;
            }
            if (name == "save_meta.json") {
                SaveMetaList index;
                ASSERT_TRUE(SaveFileReader::ReadMeta(text, index)) << "round " << round << ": " << text;
                for (int slot = 0; slot < kCrashSlots; ++slot) {
                    if (index.slots[slot].isEmpty) continue;
                    // Skips the four characters of "gen ", so "gen 20005" gives 20005.
                    const int gen = std::atoi(index.slots[slot].chapterLabel.c_str() + 4);
                    ASSERT_GE(gen, indexGen[slot])
                        << "round " << round << ": the index went back to an older save";
                    indexGen[slot] = gen;
                }
                continue;
            }
            SaveData data;
            ASSERT_TRUE(SaveFileReader::ReadSlot(text, data))
                << "round " << round << " " << name << ": " << text;
            const int gen = data.storyGroup;
            // These four places were filled from one number in SaveGeneration, so any disagreement
            // means parts of two saves in one file.
            ASSERT_EQ(data.chapterLabel, "gen " + std::to_string(gen)) << name;
            ASSERT_EQ(data.tiPo, static_cast<float>(gen)) << name;
            ASSERT_EQ(data.flags.size(), 1u) << name;
            ASSERT_EQ(data.flags[0].value, gen) << name;
            ASSERT_GE(gen, fileGen[data.slotIndex])
                << "round " << round << ": slot " << data.slotIndex << " went back to an older save";
            fileGen[data.slotIndex] = gen;
            newestGen = std::max(newestGen, gen);
        }
        // Generations start at base itself, hence the + 1: with base 30000, a newest file of 30004
        // means 5 saves. A newest one below base is from an earlier child, so this one finished
        // none.
        const int landed = newestGen >= base ? newestGen - base + 1 : 0;
        // Keeps the kills near the saves: if none landed the next delays may be longer, and after
        // more than 12 they get shorter, so a change in machine load corrects itself over the
        // rounds.
        if (landed == 0) maxDelayMicros *= 1.5;
        if (landed > 12) maxDelayMicros *= 0.8;
        // The slot file is written before the index, so a kill between the two leaves the index
        // behind. The check waits until the listing is done, since the index may be listed before
        // the slot files.
        for (int slot = 0; slot < kCrashSlots; ++slot) {
            ASSERT_LE(indexGen[slot], fileGen[slot]) << "the index never runs ahead of the slot file";
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "[crash] a save took %.0f us; %d kills in %.1f s (last delays up to %.0f us), %d left a torn "
        "temporary file, last generations %d %d %d\n",
        saveMicros, kills, seconds, maxDelayMicros, tornWrites, fileGen[0], fileGen[1], fileGen[2]);
    EXPECT_GE(kills, 200);
    // Without a single torn temporary file the test would have shown nothing about kills in the
    // middle of a write.
    EXPECT_GT(tornWrites, 0) << "some kills landed inside a write";
    for (int slot = 0; slot < kCrashSlots; ++slot) {
        EXPECT_GT(fileGen[slot], 10000) << "saves into slot " << slot << " completed between the kills";
    }

    // The next wake clears the temporaries the kills left and lists every slot file, also one whose
    // save was killed before it reached the index.
    {
        // The inner block ends this engine before the data folder is switched back and removed.
        HeadlessHost host;
        Engine engine(host);
        engine.RegisterScene(0, "After", [] { GameObject::Create("saves")->AddComponent<SaveManager>(); });
        engine.Boot(0);
        for (const std::string& name : Files::ListFiles(saves)) EXPECT_FALSE(name.starts_with(".")) << name;
        for (int slot = 0; slot < kCrashSlots; ++slot) {
            ASSERT_TRUE(SaveManager::instance->HasSave(slot)) << slot;
            // Compared with the generation in the slot file and not with the last one in the
            // index, so an entry that lagged behind must have been corrected on waking.
            EXPECT_EQ(SaveManager::instance->GetSlotMeta(slot)->chapterLabel,
                      "gen " + std::to_string(fileGen[slot]));
        }
    }
    // Later tests in the same process use the data folder too, so the earlier one is put back
    // before this one is deleted.
    Files::SetDataFolder(oldFolder);
    std::filesystem::remove_all(folder);
}

}  // namespace

// The player record: its name-to-member table, the owned books, the kept instance and the
// new-game reset of the title menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/FlagManager.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SettingPanel.h"
#include "Script/goscnemanager.h"
#include "Script/playerdata_.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"
#include "platform/io/TextAsset.h"

using namespace engine;

namespace {

using Kind = playerdata_::FieldKind;

class PlayerRecordTest : public ::testing::Test {
protected:
    // The settings panel's state and the pending flags are static and outlive a test, so they are
    // cleared both before and after each one. Otherwise the outcome could depend on which test ran
    // earlier.
    PlayerRecordTest() {
        SettingPanel::ResetForTest();
        SaveManager::pendingFlags.reset();
    }
    // Runs while the game member still exists, since members are destroyed after the destructor's
    // body.
    ~PlayerRecordTest() override {
        SettingPanel::ResetForTest();
        SaveManager::pendingFlags.reset();
    }

    // The title scene: the record, the flag store, the save store and the menu hooks.
    void BuildTitle(bool withRecord = true) {
        // Without the record the other three objects are still built, which lets a test see what
        // the reset does when there is nothing to reset.
        game.LoadScene([this, withRecord] {
            if (withRecord) record = GameObject::Create("player")->AddComponent<playerdata_>();
            flags = GameObject::Create("flags")->AddComponent<FlagManager>();
            saves = GameObject::Create("saves")->AddComponent<SaveManager>();
            menu = GameObject::Create("menu")->AddComponent<goscnemanager>();
        });
        game.Step();
    }

    HeadlessGame game;
    playerdata_* record = nullptr;
    FlagManager* flags = nullptr;
    SaveManager* saves = nullptr;
    goscnemanager* menu = nullptr;
};

TEST_F(PlayerRecordTest, FieldTableReachesEveryFieldByExactName) {
    BuildTitle();
    struct Case {
        const char* name;
        Kind kind;
    };
    // A sample covering the five kinds, not the whole table; the size check below guards the rest,
    // so adding or removing a field means changing that number.
    const Case cases[] = {
        {"story_chapter", Kind::Int},
        {"battle_id", Kind::String},
        {"eventround", Kind::Float},
        {"體魄", Kind::Float},
        {"悟性", Kind::Float},
        {"player秘籍", Kind::String},
        {"i0304", Kind::String},
        {"playerTalentIds", Kind::StringList},
        {"player_bag_秘籍", Kind::StringList},
        {"worldflag", Kind::FlagList},
        {"battletutorial", Kind::Int},
    };
    for (const Case& c : cases) {
        const playerdata_::Field* field = playerdata_::FindField(c.name);
        ASSERT_NE(field, nullptr) << c.name;
        EXPECT_EQ(field->kind(), c.kind) << c.name;
    }
    EXPECT_EQ(playerdata_::Fields().size(), 30u);
    // The lookup is exact: a different case, a trailing space, the static instance, an unknown
    // book id and an empty name all find nothing.
    for (const char* missing : {"Story_chapter", "體魄 ", "instance", "i0000", ""}) {
        EXPECT_EQ(playerdata_::FindField(missing), nullptr) << missing;
    }

    EXPECT_TRUE(record->TrySetFloat("神識", 12.5f));
    EXPECT_EQ(record->神識, 12.5f);
    // Starts at a value the record would not hold, so a getter that returned true without writing
    // would be caught. The 3 is this attribute's starting value.
    float value = -1;
    EXPECT_TRUE(record->TryGetFloat("氣脈", value));
    EXPECT_EQ(value, 3.0f);
    EXPECT_FALSE(record->TrySetFloat("battle_id", 1)) << "a string field is no float";
    EXPECT_FALSE(record->TrySetFloat("story_chapter", 1)) << "nor is an int field";
    EXPECT_EQ(record->story_chapter, 0);

    EXPECT_TRUE(record->TrySetString("player秘籍", "i0201"));
    EXPECT_EQ(record->player秘籍, "i0201");
    // A failed get must leave the caller's variable as it was.
    std::string text = "untouched";
    EXPECT_FALSE(record->TryGetString("勁道", text));
    EXPECT_EQ(text, "untouched");

    // Clearing by name works for both list kinds, strings and flags. A plain string field and an
    // unknown name are refused.
    record->player_bag_秘籍 = {"i0101"};
    record->worldflag = {flagdata{"old", 1}};
    EXPECT_TRUE(record->TryClearList("player_bag_秘籍"));
    EXPECT_TRUE(record->TryClearList("worldflag"));
    EXPECT_TRUE(record->player_bag_秘籍.empty());
    EXPECT_TRUE(record->worldflag.empty());
    EXPECT_FALSE(record->TryClearList("battle_id"));
    EXPECT_FALSE(record->TryClearList("bag"));
}

TEST_F(PlayerRecordTest, OwnedBooksAreExactlyOneInFieldOrder) {
    BuildTitle();
    EXPECT_TRUE(record->GetOwnedBookIds().empty());
    // Set in reverse of the expected result, which shows that the order comes from the fields and
    // not from when a book was gained. Only the exact text "1" counts as owned, so the values with
    // spaces, "0" and "11" are left out.
    record->i0304 = "1";
    record->i0101 = "1";
    record->i0102 = "1 ";
    record->i0103 = "0";
    record->i0201 = "11";
    record->i0202 = " 1";
    EXPECT_EQ(record->GetOwnedBookIds(), (std::vector<std::string>{"i0101", "i0304"}));
}

TEST_F(PlayerRecordTest, WakeCopiesVolumesAndACopyInALaterSceneKeepsTheFirstRecord) {
    // Must be written before the scene loads, because the record copies the volumes as it wakes.
    // Both numbers are exact in binary, so the float comparisons below can be exact too.
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("game_settings.json"),
                                    R"({"bgmVolume": 0.25, "sfxVolume": 0.75})"));
    game.LoadScene([this] {
        record = GameObject::Create("player")->AddComponent<playerdata_>();
        // Assigned while the scene is being built and expected to be 0 afterwards: the record
        // clears it during the load.
        record->currentbattle = 4;
    });
    EXPECT_EQ(playerdata_::instance, record);
    EXPECT_EQ(record->bgm_, 0.25f);
    EXPECT_EQ(record->voice_, 0.75f);
    EXPECT_EQ(record->currentbattle, 0.0f);
    record->story_chapter = 3;
    record->i0101 = "1";

    Ref<GameObject> copyObject;
    SceneManager::Register(1, "Second", [&copyObject] {
        auto* copy = GameObject::Create("player")->AddComponent<playerdata_>();
        copy->story_chapter = 7;  // set on the copy in its scene
        copyObject = copy->gameObject();
    });
    SceneManager::LoadScene(1);
    game.Step(2);
    // Checked first because copyObject is also empty when the second scene was never built, which
    // would let the next check pass for the wrong reason.
    ASSERT_EQ(SceneManager::activeSceneName(), "Second");
    // The reference turns false once its object is destroyed, so the whole duplicate object is
    // gone and not just its component. The 7 set on it must not reach the kept record, which still
    // has chapter 3.
    EXPECT_FALSE(copyObject);
    EXPECT_EQ(FindObjectsOfType<playerdata_>().size(), 1u);
    EXPECT_EQ(playerdata_::instance, record);
    EXPECT_EQ(record->story_chapter, 3);
    EXPECT_EQ(record->i0101, "1");
}

TEST_F(PlayerRecordTest, NewGameResetRestoresStartingValues) {
    BuildTitle();
    // Each value here differs from its starting one, so a field the reset forgot shows up below.
    record->story_chapter = 2;
    record->story_group = 14;
    record->event_group = 3;
    record->battletutorial = 1;
    record->eventround = 12.5f;
    record->currentbattle = 2;
    record->battle_id = "b_07";
    record->體魄 = record->神識 = record->勁道 = record->氣脈 = record->悟性 = 55;
    record->player秘籍 = "i0203";
    record->i0101 = record->i0203 = record->i0304 = "1";
    record->playerTalentIds = {"t1"};
    record->player_bag_秘籍 = {"i0101"};
    record->worldflag = {flagdata{"old", 1}};
    record->bgm_ = 0.3f;
    record->voice_ = 0.6f;
    flags->InitializeFromTextAsset(TextAsset::Make("seed", "a: 1"));
    saves->pendingSceneName = "exploreScene";
    saves->pendingActionPoints = 2;
    saves->pendingDialogueIndex = 40;
    saves->pendingChapterIdx = 1;
    saves->pendingDialogueGroup = 9;
    SaveManager::pendingFlags = FlagMap{{"a", 2}};

    menu->resetdata();

    EXPECT_EQ(record->story_chapter, 0);
    EXPECT_EQ(record->story_group, 0);
    EXPECT_EQ(record->event_group, 0);
    EXPECT_EQ(record->battletutorial, 0);
    EXPECT_EQ(record->eventround, 0.0f);
    EXPECT_EQ(record->currentbattle, 0.0f);
    EXPECT_EQ(record->battle_id, "");
    // Listed in the same order as the expected 10, 8, 4, 3, 2, so one comparison covers the five
    // attributes.
    const float attributes[] = {record->體魄, record->神識, record->勁道, record->氣脈, record->悟性};
    EXPECT_EQ(std::vector<float>(std::begin(attributes), std::end(attributes)),
              (std::vector<float>{10, 8, 4, 3, 2}));
    EXPECT_EQ(record->player秘籍, "");
    EXPECT_TRUE(record->GetOwnedBookIds().empty());
    EXPECT_EQ(record->i0203, "");
    EXPECT_TRUE(record->playerTalentIds.empty());
    EXPECT_TRUE(record->player_bag_秘籍.empty());
    EXPECT_TRUE(record->worldflag.empty());
    EXPECT_EQ(record->bgm_, 0.3f) << "volumes are left alone";
    EXPECT_EQ(record->voice_, 0.6f);

    EXPECT_TRUE(flags->GetAllFlags().empty());
    EXPECT_FALSE(flags->IsInitialized());
    // The log names the caller, so the reset has to pass its own name when it clears the flags.
    EXPECT_TRUE(game.logs().Contains("[FLAG_DEBUG] ClearAllFlags 被呼叫! 呼叫者=resetdata"));
    EXPECT_EQ(saves->pendingSceneName, "");
    // For these numbers -1 means nothing is pending, since 0 is a usable index; the scene name
    // uses an empty string instead.
    const int pending[] = {saves->pendingActionPoints, saves->pendingDialogueIndex, saves->pendingChapterIdx,
                           saves->pendingDialogueGroup};
    for (int value : pending) EXPECT_EQ(value, -1);
    EXPECT_FALSE(SaveManager::pendingFlags.has_value());
    // The text means "field not found". A reset that used a name missing from the table would
    // leave this warning.
    EXPECT_FALSE(game.logs().Contains(LogLevel::Warning, "找不到欄位"));

    // One step more than goSc needs to switch scenes in the last test, so a load started by the
    // reset would have shown by now.
    game.Step(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "TestScene") << "the reset loads no scene";

    // Seeding again after the reset must take effect: the flag is 1 from the seed, neither missing
    // nor the 2 that was pending.
    flags->InitializeFromTextAsset(TextAsset::Make("seed", "a: 1"));  // the next story start
    EXPECT_EQ(flags->GetFlag("a"), 1);
}

// The missing record stops the reset before it touches anything else, so the flags, the pending
// index and the pending flags all survive.
TEST_F(PlayerRecordTest, ResetWithoutARecordDoesNothingAtAll) {
    BuildTitle(/*withRecord=*/false);
    flags->SetFlag("a", 1);
    saves->pendingDialogueIndex = 40;
    SaveManager::pendingFlags = FlagMap{{"a", 2}};
    menu->resetdata();
    EXPECT_EQ(flags->GetFlag("a"), 1);
    EXPECT_EQ(saves->pendingDialogueIndex, 40);
    EXPECT_TRUE(SaveManager::pendingFlags.has_value());
}

// The pending flags are static, so they can be set with no SaveManager in the scene, and the reset
// must clear them without relying on an instance. There is no FlagManager here either, and the
// reset has to cope with that as well.
TEST_F(PlayerRecordTest, ResetDropsPendingFlagsWithoutASaveStore) {
    game.LoadScene([this] {
        record = GameObject::Create("player")->AddComponent<playerdata_>();
        menu = GameObject::Create("menu")->AddComponent<goscnemanager>();
    });
    SaveManager::pendingFlags = FlagMap{{"a", 2}};
    menu->resetdata();
    EXPECT_FALSE(SaveManager::pendingFlags.has_value());
}

TEST_F(PlayerRecordTest, GoScLoadsInTheBackground) {
    BuildTitle();
    // The index has to be registered before goSc asks for it.
    SceneManager::Register(1, "Explore", [] {});
    menu->goSc(1);
    // The old scene is still active after one step and the new one takes over on the second, so
    // callers must not expect the switch at once.
    game.Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "TestScene");
    game.Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Explore");
    EXPECT_EQ(playerdata_::instance, record) << "kept across the load";
}

}  // namespace

// The story flag store: the condition test, the seed file, saturation, and the hand-over of a
// loaded save's flags between the save store, the flag store and the story start.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Script/FlagManager.h"
#include "Script/SaveSystem/SaveManager.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/TextAsset.h"

using namespace engine;

namespace {

// Exercises one live FlagManager per test inside a headless game and reads the outcome through
// flag values, debugFlagList, IsInitialized and the log. Flags come in through SetFlag and
// AddFlag, a text seed, LoadFlags, or SaveManager::pendingFlags, which the store picks up in its
// Start. Seeding and loading both mark the store initialized, and a later seed is then skipped
// until ClearAllFlags lifts the mark. Because Start runs only on a game step, the tests separate
// what holds right after AddComponent from what holds after Step.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Each line probes one parsing rule. Half-width and full-width spaces around names and numbers are
// trimmed, and CRLF endings are accepted. Blank lines, // lines and lines without a colon set
// nothing. A missing or non-numeric value gives 0, and "pieces: 3: 4" takes only the piece after
// the first colon, 3. The name met_master appears twice so that the order of writes can be seen.
const char* kSeed =
    "// flags at the start of a game\n"
    "met_master: 1\r\n"
    "  gold :  -2  \n"
    "\n"
    "   // trust: 5\n"
    "no colon here\n"
    "empty:\n"
    "word: many\n"
    "pieces: 3: 4\n"
    "　wide　:　7　\n"
    "met_master: 9";

// pendingFlags is static and outlives the fixture, so it is emptied on both sides of each test; a
// leftover map would otherwise be loaded by the next store's Start and replace that test's flags.
class FlagManagerTest : public ::testing::Test {
protected:
    FlagManagerTest() { SaveManager::pendingFlags.reset(); }
    ~FlagManagerTest() override { SaveManager::pendingFlags.reset(); }

    // A scene with a store placed in it (or none).
    void Build(bool withStore = true) {
        game.LoadScene([withStore] {
            if (withStore) GameObject::Create("flags")->AddComponent<FlagManager>();
        });
        // The step lets the placed store run its Start before the test body continues, so that the
        // check for pending flags is already behind it.
        game.Step();
    }
    // What the story start does when the scene has no store.
    FlagManager* CreateStore() { return GameObject::Create("FlagManager")->AddComponent<FlagManager>(); }
    static TextAssetRef Seed() { return TextAsset::Make("flags", kSeed); }

    HeadlessGame game;
};

TEST_F(FlagManagerTest, ConditionTable) {
    Build();
    FlagManager& f = *FlagManager::instance;
    f.SetFlag("gold", 5);
    // Differs from "gold" only in case and must be a separate flag: "GOLD=5" below matches neither
    // and reads as 0.
    f.SetFlag("Gold", -2);
    struct Case {
        const char* condition;
        bool expected;
    };
    // An absent flag counts as 0, and so does a number that is empty, malformed or outside int32.
    // Thus "gold>=" tests 5 >= 0 and holds, "gold=5x" tests 5 against 0 and fails, and
    // "none=99999999999" tests 0 against 0 and holds. With "gold=5=7" the second piece, 5, is
    // compared and the rest is ignored.
    const Case cases[] = {
        {"gold>=5", true},          {"gold>=6", false},   {"gold<=5", true},  {"gold<=4", false},
        {"gold!=5", false},         {"gold!=4", true},    {"gold=5", true},   {"gold=4", false},
        {"gold>4", true},           {"gold>5", false},    {"gold<6", true},   {"gold<5", false},
        {"gold==5", false},         {"none==5", true},   // "=" splits into "gold", "", "5": compares with 0
        {"gold=>5", false},         {"none=>5", true},   // "=" with the number piece ">5", read as 0
        {"gold<>5", false},         {"gold<>-1", true},  // ">" with the absent name "gold<"
        {"  gold  >=  5  ", true},  {"\tgold=\t5", true}, {"none>=0", true},  {"none>0", false},
        {"none<0", false},          {"gold>abc", true},   {"gold=5x", false}, {"gold=99999999999", false},
        {"none=99999999999", true}, {"GOLD=5", false},    {"Gold=-2", true},  {"gold=+5", true},
        {"gold=5=7", true},         {"gold>=", true},
    };
    for (const Case& c : cases) EXPECT_EQ(f.CheckCondition(c.condition), c.expected) << c.condition;

    // Must come before the next call: bad numbers in the table were read as 0 without a warning,
    // and only a condition with no operator at all produces one.
    EXPECT_FALSE(game.logs().Contains(LogLevel::Warning, "無法解析條件"));
    EXPECT_FALSE(f.CheckCondition("gold 5"));
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[FlagManager] 無法解析條件: gold 5"));
}

TEST_F(FlagManagerTest, SeedFileSetsFlagsInFileOrderOnce) {
    Build();
    FlagManager& f = *FlagManager::instance;
    f.SetFlag("kept", 4);
    f.InitializeFromTextAsset(nullptr);
    EXPECT_FALSE(f.IsInitialized()) << "no asset leaves the store unseeded";

    game.logs().Clear();
    f.InitializeFromTextAsset(Seed());
    // The one flag counted here is "kept"; seeding adds to what the store holds and does not clear
    // it first.
    EXPECT_TRUE(game.logs().Contains("[FLAG_DEBUG] InitializeFromTextAsset: 開始載入, 目前 flags=1"));
    EXPECT_TRUE(game.logs().Contains("[FlagManager] 設置旗標: met_master = 1"));
    // The list follows first insertion. The second met_master line changes the value from 1 to 9
    // but leaves the entry in its original place, ahead of gold.
    const std::vector<std::string> expected{"kept = 4", "met_master = 9", "gold = -2", "empty = 0",
                                            "word = 0", "pieces = 3",     "wide = 7"};
    EXPECT_EQ(f.debugFlagList, expected);
    EXPECT_TRUE(f.IsInitialized());

    f.SetFlag("gold", 50);  // the story moved on
    f.InitializeFromTextAsset(Seed());
    // Seven is "kept" plus the six distinct names in the seed.
    EXPECT_TRUE(game.logs().Contains("[FLAG_DEBUG] InitializeFromTextAsset: 已初始化 (flags=7)，跳過"));
    EXPECT_EQ(f.GetFlag("gold"), 50);
}

TEST_F(FlagManagerTest, AddFlagSaturatesAtTheInt32Range) {
    Build();
    FlagManager& f = *FlagManager::instance;
    struct Case {
        std::int32_t start, amount, expected;
        bool warns;
    };
    // Only a sum that leaves the range is clamped and warned about. kMax + kMin is -1 and fits,
    // and kMax + 0 sits on the limit without passing it, so neither warns.
    const Case cases[] = {
        {0, -3, -3, false},      {kMax - 1, 5, kMax, true}, {kMin + 1, -5, kMin, true},
        {kMax, kMin, -1, false}, {kMax, 0, kMax, false},    {kMin, kMin, kMin, true},
    };
    for (const Case& c : cases) {
        // Clearing per case makes the warning count below belong to this addition alone.
        game.logs().Clear();
        f.SetFlag("x", c.start);
        f.AddFlag("x", c.amount);
        EXPECT_EQ(f.GetFlag("x"), c.expected) << c.start << " + " << c.amount;
        EXPECT_EQ(game.logs().Count(LogLevel::Warning), c.warns ? 1u : 0u) << c.start << " + " << c.amount;
    }
    // Adding to an absent flag starts from 0 and creates it.
    f.AddFlag("fresh", -3);
    EXPECT_TRUE(f.HasFlag("fresh"));
    EXPECT_EQ(f.GetFlag("fresh"), -3);
}

TEST_F(FlagManagerTest, LoadFlagsCopiesAndClearForgetsWithCallerTraces) {
    Build();
    FlagManager& f = *FlagManager::instance;
    FlagMap saved{{"b", 2}, {"a", 1}};
    f.LoadFlags(saved);
    saved.Set("a", 100);
    EXPECT_EQ(f.GetFlag("a"), 1) << "the store holds its own copy";
    EXPECT_EQ(f.debugFlagList, (std::vector<std::string>{"b = 2", "a = 1"}));
    EXPECT_TRUE(f.IsInitialized());
    // The caller in the trace is the name of the calling function, and gtest puts a test's code in
    // a method called TestBody. When the store loads parked flags itself, the same trace says
    // Start.
    EXPECT_TRUE(game.logs().Contains("[FLAG_DEBUG] LoadFlags 被呼叫: 傳入 2 筆, 呼叫者=TestBody"));
    EXPECT_TRUE(
        game.logs().Contains("[FLAG_DEBUG] LoadFlags 完成: flags=2, debugFlagList=2, initialized=True"));

    FlagMap copy = f.GetAllFlags();
    copy.Set("c", 3);
    EXPECT_FALSE(f.HasFlag("c"));

    // Writes after a load change their own entry or add one at the end; a list changed from
    // outside is rebuilt whole at the next write.
    f.SetFlag("b", 5);
    f.AddFlag("c", 3);
    EXPECT_EQ(f.debugFlagList, (std::vector<std::string>{"b = 5", "a = 1", "c = 3"}));
    f.debugFlagList = {"stale"};
    f.SetFlag("a", 7);
    EXPECT_EQ(f.debugFlagList, (std::vector<std::string>{"b = 5", "a = 7", "c = 3"}));

    f.ClearAllFlags();
    EXPECT_TRUE(game.logs().Contains("[FLAG_DEBUG] ClearAllFlags 被呼叫! 呼叫者=TestBody"));
    EXPECT_EQ(f.GetAllFlags().size(), 0u);
    EXPECT_TRUE(f.debugFlagList.empty());
    EXPECT_FALSE(f.IsInitialized());
}

TEST_F(FlagManagerTest, FirstStoreIsKeptAndACopyDestroysItself) {
    Build();
    FlagManager* first = FlagManager::instance;
    first->SetFlag("a", 1);
    GameObject* copyObject = GameObject::Create("another");
    copyObject->AddComponent<FlagManager>();
    // The Ref is taken before the step because it turns false once its object is destroyed,
    // whereas the raw pointer would dangle.
    Ref<GameObject> copy = copyObject;
    game.Step();
    EXPECT_FALSE(copy) << "the copy destroyed its own object";
    EXPECT_EQ(FlagManager::instance, first);
    EXPECT_TRUE(first->gameObject()->IsKept());

    // The new scene creates nothing, so a store found in it can only be the one kept from the
    // previous scene.
    SceneManager::Register(1, "Next", [] {});
    SceneManager::LoadScene(1);
    game.Step();
    ASSERT_EQ(SceneManager::activeSceneName(), "Next");
    EXPECT_EQ(FindObjectOfType<FlagManager>(), first);
    EXPECT_EQ(first->GetFlag("a"), 1);
}

// The five ways flags reach a story start.
TEST_F(FlagManagerTest, NewGameClearsSoTheNextStoryStartSeeds) {
    Build();
    FlagManager& f = *FlagManager::instance;
    f.InitializeFromTextAsset(Seed());
    f.SetFlag("gold", 50);
    SaveManager::pendingFlags = FlagMap{{"stale", 1}};
    // Clearing also drops the initialized mark. Without that, the seed call below would be skipped
    // and gold would stay 50 instead of returning to -2.
    f.ClearAllFlags();  // the new-game reset's part (its own test covers the reset as a whole)
    SaveManager::pendingFlags.reset();
    f.InitializeFromTextAsset(Seed());
    EXPECT_EQ(f.GetFlag("gold"), -2);
    EXPECT_EQ(f.GetFlag("met_master"), 9);
}

TEST_F(FlagManagerTest, FirstStoryStartWithoutAStoreCreatesAndSeedsIt) {
    Build(/*withStore=*/false);
    ASSERT_EQ(FlagManager::instance, nullptr);
    FlagManager* f = CreateStore();
    EXPECT_EQ(FlagManager::instance, f) << "kept at once";
    EXPECT_FALSE(f->IsInitialized());
    f->InitializeFromTextAsset(Seed());
    // Start runs here, after the seeding, and with nothing parked it must leave the seeded values
    // alone.
    game.Step(2);
    EXPECT_EQ(f->GetFlag("met_master"), 9);
    EXPECT_TRUE(game.logs().Contains("[FLAG_DEBUG] FlagManager.Start: 沒有 pendingFlags 需要還原"));
}

TEST_F(FlagManagerTest, LaterStoryStartsAndLoadsIntoALiveStoreSkipSeeding) {
    Build();
    FlagManager& f = *FlagManager::instance;
    f.InitializeFromTextAsset(Seed());
    f.SetFlag("gold", 50);
    f.InitializeFromTextAsset(Seed());  // a later story start
    EXPECT_EQ(f.GetFlag("gold"), 50);

    f.ClearAllFlags();
    // LoadFlags sets the initialized mark again after the clear, so the seed that follows adds
    // nothing and "saved" remains the only flag.
    f.LoadFlags(FlagMap{{"saved", 7}});  // what a load into a live store does
    f.InitializeFromTextAsset(Seed());
    EXPECT_EQ(f.GetAllFlags(), (FlagMap{{"saved", 7}}));
}

TEST_F(FlagManagerTest, LoadWithoutAStoreParksFlagsThatWinOverTheSeedAtTheStoresStart) {
    Build(/*withStore=*/false);
    const FlagMap saved{{"gold", 30}, {"met_master", 0}, {"chapter_done", 1}};
    SaveManager::pendingFlags = saved;

    FlagManager* f = CreateStore();  // the next story start: create, seed, replay earlier lines
    f->InitializeFromTextAsset(Seed());
    f->SetFlag("gold", 31);
    f->SetFlag("replayed", 1);
    // Logged before any step, while the three saved flags are still parked: seeding neither takes
    // them nor waits for them.
    EXPECT_TRUE(game.logs().Contains("pendingFlags=True (3 筆)"));

    game.Step();
    // Start replaces the whole map and does not merge. Gold goes from 31 to 30, met_master from
    // the seeded 9 to the saved 0, and "replayed" disappears along with the other seeded names.
    EXPECT_EQ(f->GetAllFlags(), saved) << "every flag replaced by the saved ones";
    EXPECT_FALSE(SaveManager::pendingFlags.has_value());
    EXPECT_TRUE(f->IsInitialized());
    EXPECT_TRUE(game.logs().Contains("[FLAG_DEBUG] LoadFlags 被呼叫: 傳入 3 筆, 呼叫者=Start"));

    game.Step(3);
    EXPECT_EQ(f->GetAllFlags(), saved) << "taken once";
}

}  // namespace

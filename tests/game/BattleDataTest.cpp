// The battle's data assets: the general reader, the libraries' look-ups and indexes, the buff
// description table, and the shipped content itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "Script/SettingPanel.h"
#include "Script/playerdata_.h"
#include "Script/battle/data/BattleContent.h"
#include "Script/battle/data/BuffTable.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/DataAsset.h"
#include "platform/io/Resources.h"

using namespace engine;

// A record that can name another of its kind, as a chain of assets would.
struct ChainNode {
    int value = 0;
    // Holds another asset by its resource path; `get()` gives null where the chain ends.
    AssetRef<ChainNode> next;
};
// The JSON keys are these member names, so renaming a member changes what the reader looks for.
JSON_RECORD(ChainNode, value, next)

namespace {

// Each test calls Boot first, then UseTempRoot if it writes its own assets, then WriteFile, and
// only then loads. Tests on the shipped content leave the root alone.
class BattleData : public testing::Test {
protected:
    // The language setting outlives a single test, so it is reset on both sides: a test that
    // switches to Simplified must not change the texts the next one reads.
    BattleData() { SettingPanel::ResetForTest(); }
    ~BattleData() override {
        SettingPanel::ResetForTest();
        // The resource root is shared by the whole process. Without this line, the next test would
        // look for the shipped content in the last test's temporary folder.
        Resources::SetRoot(std::string(JIANGHU_ASSETS) + "/resources");
    }
    void Boot() {
        // `panel` is null until this has run, so a test that switches the language has to boot
        // first.
        game.LoadScene([this] { panel = GameObject::Create("settings")->AddComponent<SettingPanel>(); });
    }
    // A resource folder of our own, with the files a test writes into it.
    void UseTempRoot() {
        root = game.dataFolder() + "/res";
        std::filesystem::create_directories(root + "/data");
        Resources::SetRoot(root);
    }
    void WriteFile(const std::string& path, const std::string& text) {
        // An output stream creates the file but not its folders. `root` is empty until UseTempRoot
        // has set it, so that call must come first.
        std::filesystem::create_directories(std::filesystem::path(root + "/" + path).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the test loads it.
        std::ofstream(root + "/" + path) << text;
    }
    HeadlessGame game;
    SettingPanel* panel = nullptr;
    std::string root;
};

// ---- the general reader ----

TEST_F(BattleData, ReaderKeepsDefaultsForMissingOrWrongTypedFieldsAndReadsEnumsAsIntegers) {
    Boot();
    EnemyData e;
    // A field of the wrong type does not fail the read: the result is still true and only that
    // field keeps its default.
    ASSERT_TRUE(DataAsset::Read(R"({"enemyId": "x", "maxHP": "lots", "enemyState": 3, "basicShield": 4,
        "onPlayerWin": {"resultType": 2, "resultDelay": 0.5}, "Skills": [{"skillName": "a"}]})",
                                "test", e));
    EXPECT_EQ(e.enemyId, "x");
    EXPECT_EQ(e.maxHP, 100);  // wrong type: default
    EXPECT_EQ(e.enemyState, skillState::dao);
    EXPECT_EQ(e.basicShield, 4);
    EXPECT_EQ(e.basicShieldRecover, 2);
    ASSERT_TRUE(e.onPlayerWin.has_value());
    EXPECT_EQ(e.onPlayerWin->resultType, BattleResultType::ReturnToPrevious);
    EXPECT_FLOAT_EQ(e.onPlayerWin->resultDelay, 0.5f);
    EXPECT_TRUE(e.onPlayerWin->showResultScreen);  // nested defaults
    EXPECT_FALSE(e.onPlayerLose.has_value());      // absent stays absent
    ASSERT_EQ(e.Skills.size(), 1u);
    // Defaults also apply inside list elements: this skill gives nothing but its name.
    EXPECT_EQ(e.Skills[0].priority, 1);

    // A list at the top level is not a record, so here the read itself fails, and the warning
    // carries the name passed in.
    EXPECT_FALSE(DataAsset::Read("[1, 2]", "list.json", e));
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "list.json"));
}

TEST_F(BattleData, ReaderRefusesUnsafeSpritePathsAndStopsSelfNamingAssets) {
    Boot();
    UseTempRoot();
    // The last path passes two layers of escaping: the C++ literal holds two backslashes, which
    // JSON reads as one, so the reader sees a\b.
    for (const char* path : {"../secret", "/etc/passwd", "a\\\\b"}) {
        PassiveTalent t;
        // Cleared for each path, so that an earlier refusal cannot satisfy the check for a later
        // one.
        game.logs().Clear();
        // A refused path costs only the icon; the rest of the record is still read.
        ASSERT_TRUE(DataAsset::Read(std::string(R"({"icon": ")") + path + "\"}", "talent", t)) << path;
        EXPECT_FALSE(t.icon) << path;
        EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "refused")) << path;
    }
    // An asset naming itself ends at the nesting limit, with a warning, instead of loading for ever.
    WriteFile("data/loop.json", R"({"value": 1, "next": "data/loop"})");
    auto node = DataAsset::Load<ChainNode>("data/loop");
    ASSERT_NE(node, nullptr);
    int depth = 0;
    // Counts the first node too, so the chain holds exactly kMaxDepth nodes and the last one's
    // `next` is null. A node linked back to itself would keep this loop from ending.
    for (const ChainNode* n = node.get(); n; n = n->next.get()) ++depth;
    EXPECT_EQ(depth, DataAsset::kMaxDepth);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "nested"));
    EXPECT_EQ(DataAsset::Load<EnemyLibrary>("data/missing"), nullptr);
}

// ---- libraries ----

TEST_F(BattleData, EnemyLibraryKeepsTheFirstOfARepeatedIdAndWarnsEachBuild) {
    Boot();
    UseTempRoot();
    WriteFile("data/a.json", R"({"enemyId": "dup", "enemyName": "first"})");
    WriteFile("data/b.json", R"({"enemyId": "dup", "enemyName": "second"})");
    WriteFile("data/lib.json", R"({"enemies": ["data/a", "data/gone", "data/b"]})");
    auto lib = DataAsset::Load<EnemyLibrary>("data/lib");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->GetEnemyCount(), 3);  // the missing entry counts
    // Cleared before the first look-up, since that look-up builds the index and logs the first of
    // the two warnings counted below.
    game.logs().Clear();
    ASSERT_NE(lib->GetEnemyById("dup"), nullptr);
    EXPECT_EQ(lib->GetEnemyById("dup")->enemyName, "first");
    lib->RefreshDictionary();
    size_t repeats = 0;
    // Compares the whole line, adding 1 for a match and 0 otherwise.
    for (const auto& line : game.logs().lines()) repeats += line.text == "[EnemyLibrary] 重複的敵人 ID: dup";
    EXPECT_EQ(repeats, 2u);  // once per build
    // The ids come from the list rather than the index: the missing entry is left out, but the
    // repeated id stays.
    EXPECT_EQ(lib->GetAllEnemyIds(), (std::vector<std::string>{"dup", "dup"}));
    EXPECT_FALSE(lib->HasEnemy("nobody"));
    EXPECT_EQ(lib->GetEnemyById("nobody"), nullptr);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[EnemyLibrary] 找不到敵人 ID: nobody"));
    // The nearest indexes outside the valid range, which is 0 to 2 for three entries.
    for (int index : {-1, 3}) {
        game.logs().Clear();
        EXPECT_EQ(lib->GetEnemyByIndex(index), nullptr);
        EXPECT_TRUE(game.logs().Contains(LogLevel::Warning,
                                         "[EnemyLibrary] 無效的敵人索引: " + std::to_string(index)));
    }
}

TEST_F(BattleData, SkillLibraryIndexesSkillsOfARepeatedBookAndCopiesOutItsSkills) {
    Boot();
    UseTempRoot();
    WriteFile("data/b1.json", R"({"bookId": "i9", "bookName_tc": "一", "skills": [{"skillId": "s_1",
        "buffsToSelf": [{"skillbuff_": 13, "skillbuff_time_": 2}]}]})");
    WriteFile("data/b2.json", R"({"bookId": "i9", "bookName_tc": "二", "skills": [{"skillId": "s_2"}]})");
    WriteFile("data/lib.json", R"({"skillBooks": ["data/b1", "data/b2"]})");
    auto lib = DataAsset::Load<SkillLibrary>("data/lib");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->GetBookById("i9")->bookName_tc, "一");
    // The second book loses its id to the first, yet its skill can still be found.
    EXPECT_NE(lib->GetSkillById("s_2"), nullptr);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[SkillLibrary] 重複的秘笈 ID: i9"));

    game.logs().Clear();
    EXPECT_FALSE(lib->HasBook("i404"));
    // HasBook asks silently, while fetching the skills of an unknown book warns.
    EXPECT_EQ(game.logs().Count(LogLevel::Warning), 0u);
    EXPECT_FALSE(lib->GetSkillsAsLegacyList("i404").has_value());
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[SkillLibrary] 找不到秘笈 ID: i404"));

    auto list = lib->GetSkillsAsLegacyList("i9");
    // Only the first i9 book's single skill is listed. The pointer-like test comes first because
    // the list is optional.
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ((*list)[0].skillbookid, "i9");
    EXPECT_EQ((*list)[0].skillbook_tc, "一");
    (*list)[0].buffs_to_self.push_back({allskillbuff::賦予自身_連擊, 1});
    (*list)[0].buffs_to_self[0].skillbuff_time_ = 9;
    const SkillEntry* entry = lib->GetSkillById("s_1");
    ASSERT_EQ(entry->buffsToSelf.size(), 1u);
    // The copy now has two buffs, the first lasting 9; the library's entry still has one lasting
    // 2.
    EXPECT_EQ(entry->buffsToSelf[0].skillbuff_time_, 2);
}

TEST_F(BattleData, EnemyTextsFollowTheLanguageWithFallbackToTraditional) {
    Boot();
    EnemyData e;
    e.enemyName = "山賊";
    e.enemyTitle = "攔路虎";
    e.enemyTitle_cn = "拦路虎";
    EXPECT_EQ(e.GetName(), "山賊");
    e.enemyName_cn = "山贼";
    EXPECT_EQ(e.GetName(), "山賊");  // Traditional ignores the Simplified text
    panel->SetLanguageCN();
    EXPECT_EQ(e.GetName(), "山贼");
    EXPECT_EQ(e.GetTitle(), "拦路虎");
    // With Simplified still chosen, an empty text falls back to the Traditional one.
    e.enemyName_cn.clear();
    EXPECT_EQ(e.GetName(), "山賊");
}

// ---- the buff description table ----

TEST_F(BattleData, BuffTableSkipsTheHeaderBlankAndShortLinesAndCutsAtCommas) {
    auto rows = BuffTable::Parse(
        "id,name,icon,description\r\n"
        " b_001 ,\u3000連擊\u3000,x,\xC2\xA0傷害提高 \r\n"  // full-width and no-break padding too
        "\n"
        "b_002,極意,x\n"
        "b_003,沉穩\n"
        "b_004,冥想,x,回復,並且更多,extra\n"
        "b_001,重複,x,後者");
    // Of six lines after the header, the blank one and those with three and two fields drop out,
    // leaving b_001, b_004 and the repeated b_001.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, "b_001");
    EXPECT_EQ(rows[0].name, "連擊");
    EXPECT_EQ(rows[0].description, "傷害提高");
    // The fourth field ends at the next comma, so a description in the table cannot contain an
    // ASCII comma.
    EXPECT_EQ(rows[1].description, "回復");
    EXPECT_EQ(BuffTable::Find(rows, "b_001")->name, "連擊");  // the first of a repeated code
    EXPECT_EQ(BuffTable::Find(rows, "b_050"), nullptr);
    EXPECT_TRUE(BuffTable::Parse("id,name,icon,description").empty());
}

// ---- the shipped content ----

TEST_F(BattleData, ShippedLibrariesLoadWithoutWarningsAndCoverEveryKindOfSkill) {
    Boot();
    auto enemies = BattleContent::LoadEnemyLibrary();
    auto books = BattleContent::LoadSkillLibrary();
    auto talents = BattleContent::LoadTalentLibrary();
    ASSERT_TRUE(enemies && books && talents);

    ASSERT_GE(enemies->GetAllEnemyIds().size(), 4u);
    for (const std::string& id : enemies->GetAllEnemyIds()) {
        const EnemyData* e = enemies->GetEnemyById(id);
        ASSERT_TRUE(e && e->IsValid()) << id;
        bool readyAtStart = false;
        // One skill with cooldown 0 is enough for an enemy to pass.
        for (const auto& s : e->Skills) readyAtStart |= s.cooldown == 0;
        EXPECT_TRUE(readyAtStart) << id;
        ASSERT_TRUE(e->onPlayerWin && e->onPlayerLose) << id;
        EXPECT_EQ(e->onPlayerWin->resultType, BattleResultType::LoadScene) << id;
        EXPECT_FALSE(e->onPlayerWin->targetScene.empty()) << id;
        for (const std::string& t : e->talentIds) EXPECT_NE(talents->GetTalentById(t), nullptr) << t;
    }

    std::vector<std::string> expected{"i0000"};
    for (std::string_view f : playerdata_::BookFieldNames()) expected.emplace_back(f);
    // Compares order as well as content: i0000 first, then the player record's book fields in
    // their own order. A new field there needs a book at the same place.
    EXPECT_EQ(books->GetAllBookIds(), expected);
    std::set<SpecialEffect> effects;
    std::set<SkillType> kinds;
    std::set<CastCondition> conditions;
    bool anyCost = false, countCost = false;
    for (const std::string& id : expected) {
        const SkillBookData* b = books->GetBookById(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_LE(b->skills.size(), 4u) << id;
        for (const SkillEntry& s : b->skills) {
            effects.insert(s.specialEffect);
            kinds.insert(s.skillType);
            // Conditions are gathered from conditional skills only, which is why None is left out
            // of the count below.
            if (s.skillType == SkillType::Conditional) conditions.insert(s.castCondition);
            // An empty face list means the cost is a plain number of dice, so `diceCost` must then
            // be at least 1.
            countCost |= s.diceCostFaces.empty();
            // The rules let a skill that spends no die be pressed again and again in one turn.
            EXPECT_TRUE(!s.diceCostFaces.empty() || s.diceCost >= 1) << id << " " << s.skillId;
            for (DieFace f : s.diceCostFaces) anyCost |= f == DieFace::ANY;
        }
    }
    // The set holds distinct values, so a new enum value fails here until some shipped skill uses
    // it.
    EXPECT_EQ(effects.size(), EnumNames<SpecialEffect>::Count());
    EXPECT_EQ(kinds.size(), EnumNames<SkillType>::Count());
    EXPECT_EQ(conditions.size(), EnumNames<CastCondition>::Count() - 1);  // all but None
    EXPECT_TRUE(anyCost && countCost);

    for (const char* language : {"tc", "cn"}) {
        auto rows = BattleContent::LoadBuffTable(language);
        // 21 is the 15 codes b_001 to b_015 plus the 6 codes b_050 to b_055. With all of them
        // found below, there is no room for a repeated or extra row.
        EXPECT_EQ(rows.size(), 21u) << language;
        for (int v = 0; v < 15; ++v) EXPECT_NE(BuffTable::Find(rows, fmt::format("b_{:03}", 1 + v)), nullptr);
        for (int v = 0; v < 6; ++v) EXPECT_NE(BuffTable::Find(rows, fmt::format("b_{:03}", 50 + v)), nullptr);
    }
    // The log is not cleared in this test, so these counts also cover the look-ups above.
    EXPECT_EQ(game.logs().Count(LogLevel::Warning), 0u);
    EXPECT_EQ(game.logs().Count(LogLevel::Error), 0u);
}

}  // namespace

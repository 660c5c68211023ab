// The legacy skill table: its columns by name, the rows it reads and the ones it skips, the
// buff cells, and a book missing from the skill library fought with the table's skills.
#include "Script/reader/skilllibrary_.h"
#include "platform/core/GameObject.h"
#include "tests/game/BattleSceneFixture.h"

using namespace engine;

namespace {
const std::string kHeader =
    "招式id,秘籍ID,秘籍名稱,招式屬性,子招式名稱,消耗骰子,消耗MP,威力,招式說明,給予自身buff,賦予敵方buff\n";

struct Table {
    HeadlessGame game;
    skilllibrary_* reader = nullptr;
    explicit Table(const std::string& text) {
        game.LoadScene([&] {
            reader = GameObject::Create("r")->AddComponent<skilllibrary_>();
            reader->csvFile = TextAsset::Make("legacy", text);
            reader->LoadSkillsFromCSV();
        });
    }
    const skill* Find(const std::string& id) const {
        for (const skill& s : reader->allSkills)
            if (s.skillid == id) return &s;
        return nullptr;
    }
};
}  // namespace

TEST(LegacySkillTable, RowsColumnsAndBuffCells) {
    Table t(kHeader +
            "a1,bk1,殘卷,刀,斜劈,1,0,1.5,一刀。,b_001=2|b_005=1,\r\n"
            "short,bk1,殘卷,刀,少一格,1,0,1.0,說明,\n"            // 10 cells
            "a2,bk1,殘卷,槍,長刺,2,3,1.2,一刺。,,,extra\n"        // 12 cells
            "a3,bk2,他卷,拳,逗號,1,0,1.0,說明,有逗號,,b_051=1\n"  // description with a comma
            "   \n"
            ",bk1,殘卷,刀,無id,1,0,1,x,,\n"
            "a4,bk1,殘卷,劍,怪招,1,0,1.0,說明,b_001|b_004=1=2|b_006=3,\n"  // malformed entries
            "bad1,bk1,殘卷,刀,壞數,一,0,1.0,說明,,\n"                      // a bad number
            "bad2,bk1,殘卷,刀,壞威力,1,0,abc,說明,,\n"
            "bad3,bk1,殘卷,刀,壞buff,1,0,1.0,說明,,b_050=3\n"  // no such enemy buff
            "a5,bk2,他卷,棍,後來,3,4,0.8,後來的一招。,,b_051=2|b_054=1\n");
    skilllibrary_& r = *t.reader;
    std::vector<std::string> ids;
    for (const skill& s : r.allSkills) ids.push_back(s.skillid);
    EXPECT_EQ(ids, (std::vector<std::string>{"a1", "a2", "a3", "a4", "bad1", "bad2", "bad3", "a5"}));

    const skill& a1 = *t.Find("a1");
    EXPECT_EQ(a1.skill_power, 150);
    EXPECT_EQ(a1.skill_state, skillState::dao);
    EXPECT_EQ(a1.skillbook_tc, "殘卷");
    EXPECT_EQ(a1.skillbook_cn, "殘卷");
    ASSERT_EQ(a1.buffs_to_self.size(), 2u);
    EXPECT_EQ(a1.buffs_to_self[0].skillbuff_, allskillbuff::賦予自身_增傷);
    EXPECT_EQ(a1.buffs_to_self[0].skillbuff_time_, 2);
    EXPECT_EQ(a1.buffs_to_self[1].skillbuff_, allskillbuff::賦予自身_回春);
    EXPECT_TRUE(a1.diceCostFaces.empty());
    EXPECT_EQ(a1.skillType, SkillType::Attack);

    const skill& a2 = *t.Find("a2");
    EXPECT_EQ(a2.skill_state, skillState::none) << "槍 is no weapon type of the table";
    EXPECT_EQ(a2.skill_power, 120);
    EXPECT_EQ(a2.skill_mpcost, 3);
    // The comma cut the description: its second half lands in the self cell (no "=": dropped),
    // the empty self cell in the enemy cell, and the enemy cell's entry beyond the header.
    const skill* a3 = t.Find("a3");
    ASSERT_NE(a3, nullptr);
    EXPECT_EQ(a3->skilldescription_tc, "說明");
    EXPECT_TRUE(a3->buffs_to_self.empty());
    EXPECT_TRUE(a3->buffs_to_enemy.empty());
    ASSERT_EQ(t.Find("a4")->buffs_to_self.size(), 1u);
    EXPECT_EQ(t.Find("a4")->buffs_to_self[0].skillbuff_, allskillbuff::賦予自身_護體);

    // Rows of one book that are not adjacent end in one list, in row order.
    ASSERT_NE(r.FindBookSkills("bk2"), nullptr);
    ASSERT_EQ(r.FindBookSkills("bk2")->size(), 2u);
    EXPECT_EQ(r.FindBookSkills("bk2")->at(1).skillid, "a5");
    EXPECT_EQ(r.FindBookSkills("bk2")->at(1).buffs_to_enemy.size(), 2u);
    EXPECT_EQ(r.FindBookSkills("nothing"), nullptr);

    // Mended: a bad number reads 0 and an unknown buff code is dropped, each with a warning that
    // points at the cell, and the row stays; only a row of too few cells is out.
    EXPECT_EQ(t.Find("bad1")->skill_dicecost, 0);
    EXPECT_EQ(t.Find("bad1")->skill_power, 100);
    EXPECT_EQ(t.Find("bad2")->skill_power, 0);
    EXPECT_EQ(t.Find("bad2")->skill_dicecost, 1);
    EXPECT_TRUE(t.Find("bad3")->buffs_to_enemy.empty());
    EXPECT_EQ(t.Find("bad3")->skillname_tc, "壞buff");
    EXPECT_EQ(r.FindBookSkills("bk1")->size(), 6u);
    LogCapture& logs = t.game.logs();
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[skilllibrary_] 第 3 行只有 10 格（表頭 11 格），略過"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "第 9 行第 6 欄「消耗骰子」不是數字：一，以 0 計"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "第 10 行第 8 欄「威力」不是數字：abc，以 0 計"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "❌ 無法對應 buff code: b_050"));
    EXPECT_FALSE(logs.Contains("有無法讀取的資料"));
    EXPECT_TRUE(logs.Contains("✅ 成功載入 8 筆技能資料"));
}

TEST(LegacySkillTable, MissingOrTooShortTextsLeaveItEmpty) {
    struct Case {
        const char* name;
        bool asset;
        std::string text;
        const char* error;
    };
    const Case cases[] = {{"no asset", false, "", "CSV 檔案尚未指定"},
                          {"header only", true, kHeader.substr(0, kHeader.size() - 1), "CSV 資料不足"}};
    for (const Case& c : cases) {
        // A good table first: a failed reading afterwards must not keep its books.
        Table t(kHeader + "a1,bk1,殘卷,刀,斜劈,1,0,1.5,一刀。,,\n");
        ASSERT_EQ(t.reader->allSkills.size(), 1u);
        t.reader->csvFile = TextAsset::Make("legacy", c.text);
        t.reader->LoadSkillsFromCSV();
        if (!c.asset) {
            t.reader->csvFile = nullptr;
            t.reader->LoadSkillsFromCSV();
        }
        EXPECT_TRUE(t.reader->allSkills.empty()) << c.name;
        EXPECT_TRUE(t.reader->skillsByBookID.empty()) << c.name;
        EXPECT_TRUE(t.game.logs().Contains(LogLevel::Error, c.error)) << c.name;
    }
    EXPECT_EQ(skilllibrary_::GetBuffChineseNameFromCode("b_999"), "未知");
    EXPECT_EQ(skilllibrary_::ParseFloatToInt("1.2"), 120);
}

class LegacyBookInBattle : public BattleSceneFixture {};

TEST_F(LegacyBookInBattle, ABookTheLibraryLacksFightsWithTheTablesSkills) {
    record()->player秘籍 = "i9001";
    StartBattle();
    battlemag& b = *battle();
    ASSERT_EQ(b.skills.size(), 4u);
    EXPECT_EQ(b.skills[0].skillname_tc, "斜劈");
    battlemag_button* first = Button(buttonstate::技能_1);
    EXPECT_EQ(first->consumeTMP->text(), "<color=#84C1FF>0</color>內力/<color=#E1E100>1d</color>");
    EXPECT_EQ(first->diceamount, 1);
    EXPECT_EQ(b.GetBookName("i9001"), "殘卷刀譜");
    // Count-based: one die of any face pays.
    SetPool({DieFace::BIAN, DieFace::BIAN});
    EXPECT_TRUE(first->canuse);
    EXPECT_FALSE(Button(buttonstate::技能_4)->canuse) << "三 dice needed";
    ExpectNoErrors();
}

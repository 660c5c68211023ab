// Every skill, buff and talent the content ships does what its text says: one table each, with
// the content id, the text it shows the player, and what the battle shows after it is used.
// Buffs given by skills must land on a fighter on whom they act.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "BattleTestScene.h"
#include "Script/battle/BuffHelper.h"
#include "Script/battle/data/BuffTable.h"

using namespace battletest;
using engine::Random;
using F = DieFace;

namespace {

// Each test walks a table of rows, and every row gets a fresh battle scene in which one skill,
// talent or buff is put to work and its result compared with worked numbers. A row also holds the
// description text, which must equal the content's own, and the row count must equal the number of
// content entries, so new content fails until it has a row. Randomness is scripted just before an
// action and cleared after it, because the script is shared by all of the engine's rolls. The two
// skill tests also ask kActsOn whether a buff has any effect on its receiver.
float Fl(int i) { return static_cast<float>(i); }

// On whom each buff acts (player, enemy): a buff given to a fighter outside its side does nothing.
const std::map<std::string, std::pair<bool, bool>> kActsOn = {
    {"b_001", {true, false}},  {"b_002", {true, false}}, {"b_003", {false, false}}, {"b_004", {true, true}},
    {"b_005", {false, false}}, {"b_006", {true, false}}, {"b_007", {true, false}},  {"b_008", {true, true}},
    {"b_009", {true, true}},   {"b_010", {true, false}}, {"b_011", {true, false}},  {"b_012", {true, false}},
    {"b_013", {true, false}},  {"b_014", {true, false}}, {"b_015", {true, false}},  {"b_050", {false, false}},
    {"b_051", {true, true}},   {"b_052", {false, true}}, {"b_053", {false, true}},  {"b_054", {true, true}},
    {"b_055", {false, true}},
};

// A code that is not in the map counts as acting on nobody, so a buff given by a skill fails the
// check until it has an entry in kActsOn.
bool Acts(const std::string& code, bool onPlayer) {
    auto it = kActsOn.find(code);
    return it != kActsOn.end() && (onPlayer ? it->second.first : it->second.second);
}

// The code and receiver of a buff entry given by the player's skill (receiver: true = the player).
std::pair<std::string, bool> FromPlayerSkill(allskillbuff b) {
    // The enum value alone decides both kind and receiver: 1 to 6 are negative buffs for the
    // enemy, 7 and up are positive ones for the player. Value 1 becomes negativebuff 0 and value 7
    // becomes positivebuff 0, so the order of the three enums must stay in step. The entry must be
    // a real buff, as 0 would turn into -7.
    const int v = static_cast<int>(b);
    if (v >= 1 && v <= 6) return {BuffHelper::Code(static_cast<negativebuff>(v - 1)), false};
    return {BuffHelper::Code(static_cast<positivebuff>(v - 7)), true};
}

// Only numbers over the enemy with a value above zero count as hits. The comparison is added as 0
// or 1, and the total covers everything since damageNumbers was last cleared, which Use does
// before each cast.
int EnemyHits(const BattleScene& s) {
    int n = 0;
    for (const auto& d : s.shown->damageNumbers) n += d.place == DamageNumberPlace::OverEnemy && d.value > 0;
    return n;
}

// Works on the player's positive list and the enemy's negative list alike. The first entry of that
// kind gives the answer, and a missing buff reads as 0 rounds.
template <class List, class Kind>
int Rounds(const List& list, Kind kind) {
    for (const auto& b : list)
        if (b.buffstate == kind) return b.buffround;
    return 0;
}

// ---- player skills ---------------------------------------------------------------------------

struct SkillRow {
    // The book opened in the scene before the skill is looked up, so the skill in `id` has to
    // belong to it.
    const char* book;
    const char* id;
    const char* promise;                      // the skill's description as the player reads it
    // May be empty, in which case the skill is used in the scene's prepared state. It runs after
    // HP and MP are raised, so it can lower them again.
    std::function<void(BattleScene&)> setup;  // makes a condition true, gives what is consumed
    // Called after the cast has had time to play out, so it sees the settled lists, pool and
    // damage numbers.
    std::function<void(BattleScene&)> shows;  // what the battle shows afterwards
    float critDraw = 0.99f;                   // the critical draw: plain unless a row says so
};

// Builds a dice pool that pays for the skill exactly and leaves two dice over, casts it with
// scripted rolls, then lets the battle run. Rows that expect a pool of 2 afterwards are counting
// those two spare dice.
void Use(BattleScene& s, const std::string& id, float critDraw) {
    const skill& k = s.Skill(id);
    std::vector<DieFace> pool;
    // A cost of ANY is paid with a concrete face, since a die in the pool has to show one.
    for (DieFace f : k.diceCostFaces) pool.push_back(f == F::ANY ? F::BIAN : f);
    // Skills without listed faces pay by number instead. A negative cost is raised to 0, so it
    // adds no dice here and the pool is just the two spare ones.
    if (k.diceCostFaces.empty())
        for (int i = 0; i < std::max(k.skill_dicecost, 0); ++i) pool.push_back(F::DING);
    pool.insert(pool.end(), {F::DING, F::DING});  // dice left over keep the turn going
    s.SetPool(pool);
    // Numbers from setup must not remain, because the rows read at(0) as the first hit of this
    // cast.
    s.shown->damageNumbers.clear();
    // The base roll of an attack; dice-control skills roll faces instead and are left unscripted.
    const bool attack = k.skillType == SkillType::Attack || k.skillType == SkillType::Conditional;
    // With the base roll fixed at 10, the expected damage can be worked out by hand, as in 10 x
    // 1.5 = 15 for one consumed 護體.
    if (attack) Random::ScriptInts({10});
    // Just one float is queued, for the critical draw. The skills that chase with falling chances
    // are therefore checked for at least one hit, not for an exact number.
    Random::ScriptFloats({critDraw});
    s.Use(id);
    // Cleared before time moves on, so that no leftover value can decide a later roll.
    Random::ClearScript();
    // The condition is never true, so this lets the full 2.5 of time pass for follow-up hits and
    // effects instead of stopping at an event.
    s.StepUntil([] { return false; }, 2.5f, false);
}

// For each row: open the book, compare the text, run the setup, cast the skill through Use, check
// the result, then check the receivers of its buffs. The lambdas at the top build the checks that
// many rows share.
TEST(BattleContentEffects, EveryShippedSkillDoesWhatItSays) {
    // Returns a check with the count captured by value, so it stays valid when the row calls it
    // later.
    auto hits = [](int n) { return [n](BattleScene& s) { EXPECT_EQ(EnemyHits(s), n); }; };
    auto hit = hits(1);
    // Expects the exact number of rounds left on the player. The turn has not been ended by the
    // row, so a buff given for 2 rounds must still read 2.
    auto self = [](positivebuff k, int r) {
        return [k, r](BattleScene& s) { EXPECT_EQ(Rounds(s.player->positive_buff_list, k), r); };
    };
    // The same check for a negative buff on the enemy.
    auto foe = [](negativebuff k, int r) {
        return [k, r](BattleScene& s) { EXPECT_EQ(Rounds(s.enemy->negative_buff_list, k), r); };
    };
    // Runs two checks on the same scene, one after the other, so a row can ask for a hit and a
    // buff together.
    auto both = [](auto a, auto b) {
        return [a, b](BattleScene& s) {
            a(s);
            b(s);
        };
    };
    // Conditional skills: the condition is false first, then made true.
    auto when = [](std::function<void(BattleScene&)> make) {
        return [make](BattleScene& s) {
            // Takes the last skill in the list, which is the row's own only because the loop below
            // rotates it there before calling the setup.
            const skill& k = s.battle->skills.back();
            // Checking the false case first shows that the condition depends on what `make`
            // changes, and does not simply hold in every battle.
            EXPECT_FALSE(s.battle->CheckCastCondition(k.castCondition));
            make(s);
            EXPECT_TRUE(s.battle->CheckCastCondition(k.castCondition));
        };
    };
    using P = positivebuff;
    using N = negativebuff;
    // A row that leaves out the last field gets the critical draw of 0.99, and `{}` as setup means
    // nothing has to be prepared.
    const SkillRow rows[] = {
        {"i0000", "s_0001", "樸實的一拳，隨勁道加成。", {}, hit},
        {"i0000", "s_0002", "兩拳相連，追擊一次。", {}, hits(2)},
        {"i0000", "s_0003", "調勻氣息，回復15%生命。", [](BattleScene& s) { s.player->curHp = 1; },
         [](BattleScene& s) {
             // The loop sets maxHP to 1000, so from 1 HP the skill must heal 150 and end at 151.
             EXPECT_EQ(s.player->curHp, 1 + engine::Mathf::RoundToInt(0.15f * s.player->maxHP));
         }},
        {"i0000",
         "s_0004",
         "把第一顆骰子轉為秘籍骰面。",
         {},
         [](BattleScene& s) { EXPECT_EQ(s.player->dicePool.front(), F::QI); }},
        {"i0101", "s_0101", "掌風綿長，獲得順勢兩回合。", {}, both(hit, self(P::b_010順勢, 2))},
        {"i0101",
         "s_0102",
         "暴擊率提高20%。",
         {},  // 0.01 from insight + 0.2 > a draw of 0.2
         [](BattleScene& s) { EXPECT_EQ(s.shown->damageNumbers.at(0).label.rfind("【暴擊】", 0), 0u); },
         0.2f},
        {"i0101",
         "s_0103",
         "重擲所有骰子。",
         {},
         [](BattleScene& s) { EXPECT_EQ(s.player->dicePool.size(), 2u); }},
        {"i0101", "s_0104", "敵人破綻時方可施展。", when([](BattleScene& s) { s.enemy->isBreakdown = true; }),
         [](BattleScene& s) { EXPECT_EQ(s.shown->damageNumbers.at(0).value, 30); }},  // 10 x 2 x 1.5
        {"i0102", "s_0201", "隨勁道與悟性加成。", {}, hit},
        {"i0102",
         "s_0202",
         "連綿追擊，每次機率遞減30%。",
         {},
         [](BattleScene& s) { EXPECT_GE(EnemyHits(s), 1); }},
        {"i0102", "s_0203", "獲得劍勢三回合。", {}, self(P::b_012劍勢, 3)},
        {"i0102",
         "s_0204",
         "強行破開敵人架勢。",
         {},
         [](BattleScene& s) { EXPECT_TRUE(s.enemy->isBreakdown); }},
        {"i0103", "s_0301", "勢大力沉，獲得狂氣兩回合。", {}, both(hit, self(P::b_011狂氣, 2))},
        {"i0103",
         "s_0302",
         "耗盡所有骰子，每顆骰子造成半次傷害。",
         {},
         [](BattleScene& s) {
             EXPECT_EQ(s.shown->damageNumbers.at(0).value, 20);
         }},  // all 4 dice: R(4 x 0.5 x 10)
        {"i0103",
         "s_0303",
         "下回合多兩顆骰子。",
         {},
         [](BattleScene& s) { EXPECT_EQ(s.battle->extraDiceNextTurn, 2); }},
        {"i0103",
         "s_0304",
         "終結一擊，之後結束回合。",
         {},
         [](BattleScene& s) {
             // The three parts are joined, so the check fails only if all of them still hold: the
             // player's phase, the starting flag and turn index 1.
             EXPECT_NE(s.battle->currentPhase == BattlePhase::PlayerTurn && s.battle->isPlayerTurnStarting &&
                           s.player->playerTurnIndex == 1,
                       true);
         }},
        {"i0104", "s_0401", "橫掃千軍，使敵人虛弱兩回合。", {}, both(hit, foe(N::b_052虛弱, 2))},
        {"i0104", "s_0402", "沉重一擊。", {}, hit},
        {"i0104",
         "s_0403",
         "所有骰子化為同一骰面。",
         {},
         [](BattleScene& s) {
             // A set keeps each face once, so a size of 1 means that all dice match, and also that
             // the pool is not empty.
             EXPECT_EQ(std::set<DieFace>(s.player->dicePool.begin(), s.player->dicePool.end()).size(), 1u);
         }},
        {"i0104", "s_0404", "趁敵架勢未破時施展。", {}, hit},
        {"i0201", "s_0501", "使敵人中毒三回合。", {}, both(hit, foe(N::b_051中毒, 3))},
        {"i0201",
         "s_0502",
         "隨機賦予敵人一種負面狀態兩回合。",
         {},
         [](BattleScene& s) {
             // Which debuff arrives is random, so only the count and the rounds are checked. The
             // assert guards the index on the next line.
             ASSERT_EQ(s.enemy->negative_buff_list.size(), 1u);
             EXPECT_EQ(s.enemy->negative_buff_list[0].buffround, 2);
         }},
        {"i0201", "s_0503", "消除敵人所有負面狀態，每層增傷30%。",
         [](BattleScene& s) {
             s.battle->player_callbuff({allskillbuff::賦予敵人_中毒, 3});
         },
         [](BattleScene& s) {
             // The buff must leave both the enemy's list and the codes shown for the enemy.
             EXPECT_TRUE(s.enemy->negative_buff_list.empty());
             EXPECT_TRUE(s.shown->Codes(false).empty());
             // One debuff of three rounds counts as a single layer: 12 x 1.3 = 15.6, shown as 16.
             // Counting its rounds as layers would give 12 x 1.9, about 23.
             EXPECT_EQ(s.shown->damageNumbers.at(0).value, 16);  // R(12 x 1.3)
         }},
        {"i0201", "s_0504", "清除自身一層負面狀態。",
         [](BattleScene& s) {
             // Although the entry's name speaks of the enemy, giving it through enemy_callbuff
             // puts the debuff on the player, whose list is checked below.
             s.battle->enemy_callbuff({allskillbuff::賦予敵人_中毒, 3});
         },
         [](BattleScene& s) {
             EXPECT_TRUE(s.player->negative_buff_list.empty());
             EXPECT_TRUE(s.shown->Codes(true).empty());
         }},
        {"i0202", "s_0601", "獲得回春三回合。", {}, self(P::b_008回春, 3)},
        {"i0202", "s_0602", "回復10%內力，並獲得回氣三回合。", [](BattleScene& s) { s.player->curMp = 0; },
         both(self(P::b_009回氣, 3),
              [](BattleScene& s) {
                  // The setup emptied MP and maxMp is 100, so 10 is the instant part alone. No
                  // turn has passed in which 回氣 could have added its own share.
                  EXPECT_EQ(s.player->curMp, engine::Mathf::RoundToInt(0.1f * s.player->maxMp));
              })},
        {"i0202", "s_0603", "身負回春與回氣時方可施展。", when([](BattleScene& s) {
             // The condition asks for both buffs at once, so both are added before it is checked
             // again.
             s.battle->p_AddOrUpdatePositiveBuff(P::b_008回春, 2);
             s.battle->p_AddOrUpdatePositiveBuff(P::b_009回氣, 2);
         }),
         hit},
        {"i0202",
         "s_0604",
         "舊式劍招，耗兩顆骰子。",
         {},
         both(hit, [](BattleScene& s) { EXPECT_EQ(s.player->dicePool.size(), 2u); })},
        {"i0203", "s_0701", "獲得鷹眼兩回合。", {}, self(P::b_014鷹眼, 2)},
        {"i0203", "s_0702", "獲得利牙兩回合。", {}, both(hit, self(P::b_015利牙, 2))},
        {"i0203", "s_0703", "上回合暴擊時方可施展。",
         when([](BattleScene& s) { s.battle->lastTurnWasCrit = true; }), hit},
        {"i0203",
         "s_0704",
         "重擲前兩顆骰子。",
         {},
         [](BattleScene& s) { EXPECT_EQ(s.player->dicePool.size(), 2u); }},
        {"i0204", "s_0801", "獲得護體兩回合。", {}, self(P::b_007護體, 2)},
        {"i0204", "s_0802", "消耗護體，每層增傷50%。",
         [](BattleScene& s) {
             s.battle->player_callbuff({allskillbuff::賦予自身_護體, 2});
         },
         [](BattleScene& s) {
             EXPECT_TRUE(s.player->positive_buff_list.empty());
             // The two rounds of 護體 are one layer, so the bonus of 50% is applied once.
             EXPECT_EQ(s.shown->damageNumbers.at(0).value, 15);  // R(10 x 1.5)
         }},
        {"i0204", "s_0803", "以上回合所受傷害的150%反擊。",
         [](BattleScene& s) { s.battle->lastEnemyDamage = 10; },
         [](BattleScene& s) { EXPECT_EQ(s.shown->damageNumbers.at(0).value, 15); }},
        {"i0204", "s_0804", "上回合休息時方可施展。",
         when([](BattleScene& s) { s.battle->lastTurnWasRest = true; }), hit},
        {"i0301", "s_0901", "獲得極意三回合。", {}, self(P::b_002極意, 3)},
        {"i0301", "s_0902", "消耗極意，每層增傷40%。",
         [](BattleScene& s) {
             s.battle->player_callbuff({allskillbuff::賦予自身_極意, 2});
         },
         [](BattleScene& s) {
             EXPECT_TRUE(s.player->positive_buff_list.empty());
             // 極意 still gives its own 15% to the attack that consumes it: 13 x 1.15 = 14.95,
             // rounded to 15, then 15 x 1.4 = 21. Its two rounds count as one layer.
             EXPECT_EQ(s.shown->damageNumbers.at(0).value, 21);  // R(R(R(13 x 1.15)) x 1.4)
         }},
        {"i0301",
         "s_0903",
         "連綿追擊，每次機率遞減20%。",
         {},
         [](BattleScene& s) { EXPECT_GE(EnemyHits(s), 1); }},
        {"i0301", "s_0904", "骰池不少於四顆時方可施展。", {}, hit},
        {"i0302",
         "s_1001",
         "獲得隨風兩回合：下回合多一顆骰子。",
         {},
         [](BattleScene& s) {
             // Read before the turn ends, because ending it moves the index on. From index 1 the
             // base is min(1 + 3, 6) = 4, then comes one die from 隨風 and the one extra that the
             // other pool checks also add, which makes 6.
             const int index = s.player->playerTurnIndex;
             s.battle->player_endTurn();
             ASSERT_TRUE(s.WaitForPlayerTurn());
             EXPECT_EQ(s.player->dicePool.size(), static_cast<size_t>(std::min(index + 3, 6) + 1 + 1));
         }},
        {"i0302", "s_1002", "快刀兩追。", {}, hits(3)},
        {"i0302", "s_1003", "生命低於30%時方可施展。", when([](BattleScene& s) { s.player->curHp = 1; }),
         hit},
        {"i0302",
         "s_1004",
         "下回合多一顆骰子，並獲得增傷兩回合。",
         {},
         both(self(P::b_006增傷, 2), [](BattleScene& s) { EXPECT_EQ(s.battle->extraDiceNextTurn, 1); })},
        {"i0303", "s_1101", "隨體魄加成。", {}, hit},
        {"i0303", "s_1102", "獲得冥想三回合。", {}, self(P::b_004冥想, 3)},
        {"i0303", "s_1103", "身有增益時方可施展。",
         when([](BattleScene& s) { s.battle->p_AddOrUpdatePositiveBuff(P::b_006增傷, 2); }), hit},
        {"i0303", "s_1104", "心神沉穩，獲得增傷兩回合。", {}, self(P::b_006增傷, 2)},
        {"i0304", "s_1201", "敵人身負負面狀態時方可施展。",
         when([](BattleScene& s) { s.battle->e_AddOrUpdateNegativeBuff(N::b_051中毒, 2); }), hit},
        {"i0304",
         "s_1202",
         "使敵人窒息兩回合，並令其緩速：下回合多一顆骰子。",
         {},
         both(foe(N::b_055窒息, 2),
              [](BattleScene& s) {
                  // The same sum as for 隨風, but here the additional die comes from a debuff on the
                  // enemy, so it also shows that the slowing reached the right fighter.
                  const int index = s.player->playerTurnIndex;
                  s.battle->player_endTurn();
                  ASSERT_TRUE(s.WaitForPlayerTurn());
                  EXPECT_EQ(s.player->dicePool.size(), static_cast<size_t>(std::min(index + 3, 6) + 1 + 1));
              })},
        {"i0304",
         "s_1203",
         "使敵人虛弱並受內傷兩回合。",
         {},
         both(foe(N::b_052虛弱, 2), foe(N::b_054內傷, 2))},
        {"i0304",
         "s_1204",
         "舊式掌法，耗三顆骰子。",
         {},
         both(hit, [](BattleScene& s) { EXPECT_EQ(s.player->dicePool.size(), 2u); })},
    };
    // Skills are summed over all books. Since only totals are compared, row ids must be distinct
    // for an equal count to mean full cover.
    size_t shipped = 0;
    for (const std::string& book : Libraries::Shipped().books->GetAllBookIds())
        shipped += Libraries::Shipped().books->GetBookById(book)->skills.size();
    EXPECT_EQ(std::size(rows), shipped) << "a shipped skill has no row";
    for (const SkillRow& r : rows) {
        SCOPED_TRACE(std::string(r.id) + " " + r.promise);
        // A new scene for each row keeps buffs, flags and HP of one skill from reaching the next.
        BattleScene s;
        BattleScene::Options o;
        o.book = r.book;
        s.Start(o);
        const skill& k = s.Skill(r.id);
        EXPECT_EQ(k.skilldescription_tc, r.promise);
        // Round maxima turn percentages into whole numbers, such as 15% of 1000 HP = 150, and
        // leave enough MP to pay for the skills.
        s.player->maxMp = s.player->curMp = 100;
        s.player->maxHP = s.player->curHp = 1000;
        // The conditional's own skill is last in `skills` while its row's setup runs.
        std::vector<skill> all = s.battle->skills;
        // Rotating to start just after the row's skill moves that skill to the end: with A B C D
        // and B under test the list becomes C D A B. The id must be in the list, since one past a
        // failed search would lie beyond its end.
        std::rotate(s.battle->skills.begin(),
                    std::find_if(s.battle->skills.begin(), s.battle->skills.end(),
                                 [&](const skill& x) { return x.skillid == r.id; }) +
                        1,
                    s.battle->skills.end());
        if (r.setup) r.setup(s);
        // The first order is restored before the cast, so positions in the list name the same
        // skills as before the setup.
        s.battle->skills = all;
        Use(s, r.id, r.critDraw);
        r.shows(s);
        // Every buff the skill gives lands on a fighter on whom it acts, with its icon there.
        for (const auto* list : {&k.buffs_to_self, &k.buffs_to_enemy}) {
            for (const skillbuff& b : *list) {
                // The receiver is derived from the enum value, not from which of the two lists
                // holds the entry.
                const auto [code, onPlayer] = FromPlayerSkill(b.skillbuff_);
                EXPECT_TRUE(Acts(code, onPlayer))
                    << code << " does nothing on " << (onPlayer ? "the player" : "the enemy");
            }
        }
    }
}

// ---- enemy skills ----------------------------------------------------------------------------

struct Effect {
    bool onPlayer;     // who receives it
    const char* code;  // the buff
    int ticks;         // turns in which it changes the receiver's HP
};

// `enemy` serves both as battle id and as library id, and `skill` is matched by name within that
// enemy. An empty `effects` states that the skill gives no buff at all.
struct EnemyRow {
    const char* enemy;
    const char* skill;
    const char* promise;
    std::vector<Effect> effects;
};

// Each skill is launched directly by its index, so the enemy's own choice of skill plays no part.
// After the hit is measured, four idle turns show how often each buff changes its receiver's HP.
TEST(BattleContentEffects, EveryShippedEnemySkillDoesWhatItSays) {
    const EnemyRow rows[] = {
        {"tournament", "直衝拳", "又快又直的一拳。", {}},
        {"tournament", "鐵臂橫掃", "手臂橫掃，震傷內腑一回合。", {{true, "b_054", 1}}},
        {"e_bandit", "劈砍", "一記粗野的劈砍。", {}},
        {"e_bandit", "狠劈", "蓄力狠劈，令對手受內傷兩回合。", {{true, "b_054", 2}}},
        {"e_bandit", "喘息", "退後喘口氣，回春兩回合。", {{false, "b_008", 2}}},
        {"e_heiyi", "暗掌", "無聲無息的一掌。", {}},
        {"e_heiyi", "影殺", "自暗處襲來的一刀。", {}},
        {"e_heiyi", "奪命連環", "連環殺招，令對手受內傷兩回合。", {{true, "b_054", 2}}},
        {"e_heiyi", "療傷", "退入暗處療傷，回春與冥想兩回合。", {{false, "b_008", 2}, {false, "b_004", 2}}},
        {"e_heiyi", "索命", "趁人之危。", {}},
        {"e_monk", "棍擊", "沉重的棍擊。", {}},
        {"e_monk", "橫掃千軍", "大開大闔的一棍。", {}},
        {"e_monk",
         "金剛怒目",
         "怒目圓睜，震傷對手內腑兩回合，自身回春兩回合。",
         {{true, "b_054", 2}, {false, "b_008", 2}}},
        {"e_monk", "伏魔棍", "破綻中也能反擊的重棍。", {}},
        {"e_poisoner", "毒針", "淬毒的細針。", {{true, "b_051", 3}}},
        {"e_poisoner", "蛇影", "身如蛇影，一擊即退。", {}},
        {"e_poisoner", "腐骨掌", "掌中帶毒，傷及內腑。", {{true, "b_054", 2}}},
        {"e_poisoner", "纏絲", "毒絲纏身，令對手中毒兩回合。", {{true, "b_051", 2}}},
        {"e_swordsman", "刺擊", "快劍直刺。", {}},
        {"e_swordsman", "破甲劍", "專破護體之劍。", {{true, "b_054", 2}}},
        {"e_swordsman", "劍氣縱橫", "劍氣四溢。", {}},
        {"e_swordsman", "決勝一劍", "久戰之後的殺招。", {}},
        {"heiyifinal", "暗掌", "無聲無息的一掌。", {}},
        {"heiyifinal", "夜刀", "黑暗中劈出的一刀，傷及筋骨。", {{true, "b_054", 2}}},
        {"heiyifinal", "療傷", "退入暗處療傷，回春兩回合。", {{false, "b_008", 2}}},
    };
    size_t shipped = 0;
    for (const std::string& id : Libraries::Shipped().enemies->GetAllEnemyIds())
        shipped += Libraries::Shipped().enemies->GetEnemyById(id)->Skills.size();
    EXPECT_EQ(std::size(rows), shipped) << "a shipped enemy skill has no row";
    for (const EnemyRow& r : rows) {
        SCOPED_TRACE(std::string(r.enemy) + " " + r.skill);
        BattleScene s;
        BattleScene::Options o;
        o.battleId = r.enemy;
        o.withTalentManager = false;  // the enemy's own talents would heal and dodge beside the skill
        s.Start(o);
        const EnemyData* data = Libraries::Shipped().enemies->GetEnemyById(r.enemy);
        // Stays at -1 if no skill has the row's name. With two skills of the same name the later
        // one would be taken.
        int index = -1;
        for (size_t i = 0; i < data->Skills.size(); ++i)
            if (data->Skills[i].skillName == r.skill) index = static_cast<int>(i);
        // An assert in the test body ends the whole test, not just this row, as the index is used
        // right after it.
        ASSERT_GE(index, 0);
        EXPECT_EQ(data->Skills[static_cast<size_t>(index)].description, r.promise);
        // Enough HP to survive the hit and all the later ticks, and a 5% loss is a clear 50.
        s.player->maxHP = s.player->curHp = 1000;
        s.enemy->curHp = s.enemy->maxHP / 4;  // room to heal
        const int base = s.enemy->enemy_skill_list[static_cast<size_t>(index)].basicdamage;
        Random::ScriptFloats({Fl(base)});  // the roll's middle: base itself
        const int before = s.player->curHp;
        // The index was found in the library's list but is used on the live enemy's list, so both
        // must have the same order.
        s.battle->enemy_attack(index);
        s.StepUntil([] { return false; }, 2.5f, false);
        Random::ClearScript();
        // The loss must be exactly the base damage, so a debuff given by this skill may not tick
        // before the turn ends. A skill with base 0 must leave HP unchanged.
        EXPECT_EQ(before - s.player->curHp, base);
        // From here the enemy only passes: its later attacks would hide the ticks.
        s.enemy->enemy_skill_list.clear();
        std::map<std::string, int> seen;
        // The longest buff in the table lasts three rounds, so four turns also show that it stops
        // on time.
        for (int turn = 0; turn < 4; ++turn) {
            // HP is recorded anew each turn, so a tick is a change within that turn and not since
            // the attack.
            const int hp = s.player->curHp, enemyHp = s.enemy->curHp;
            s.battle->player_endTurn();
            ASSERT_TRUE(s.WaitForPlayerTurn());
            // A tick counts as 1 whatever its size: a loss for the player, a gain for the enemy.
            // Two heals on the same fighter, as in 療傷 of e_heiyi, are both credited with the same
            // rise in HP.
            for (const Effect& e : r.effects)
                seen[e.code] += e.onPlayer ? s.player->curHp < hp : s.enemy->curHp > enemyHp;
        }
        for (const Effect& e : r.effects) {
            EXPECT_TRUE(Acts(e.code, e.onPlayer)) << e.code;
            // An exact count catches a buff that ends early as well as one that lasts too long.
            // 毒針, for example, must tick in 3 of the 4 turns.
            EXPECT_EQ(seen[e.code], e.ticks) << e.code;
        }
        // Catches a buff that the skill gives but the row does not list.
        EXPECT_EQ(data->Skills[static_cast<size_t>(index)].buffs.size(), r.effects.size());
    }
}

// ---- talents ---------------------------------------------------------------------------------

struct TalentRow {
    const char* id;
    const char* promise;
    // Decides who gets the talent: true puts it on the enemy's data, false into the player's
    // talents. The other side gets none from the row.
    bool enemySide;
    std::function<void(BattleScene&)> shows;
};

// Each talent is tried alone, against the same enemy with its own talents removed, so a changed
// multiplier or HP value can only come from the row's talent. Many rows call the trigger directly
// instead of playing up to it.
TEST(BattleContentEffects, EveryShippedTalentDoesWhatItSays) {
    // Ends the player's turn and waits for the next one. A failed wait leaves only this lambda, so
    // the checks after it in the row still run and may fail too.
    auto turn = [](BattleScene& s) {
        s.battle->player_endTurn();
        ASSERT_TRUE(s.WaitForPlayerTurn());
    };
    const TalentRow rows[] = {
        {"t_001", "受到的傷害減少10%。", false,
         [](BattleScene& s) { EXPECT_FLOAT_EQ(s.talents->playerDamageReductionMult, 0.9f); }},
        {"t_002", "攻擊傷害提高10%。", false,
         [](BattleScene& s) { EXPECT_FLOAT_EQ(s.talents->playerDamageBoostMult, 1.1f); }},
        {"t_003", "暴擊率提高5%。", false,
         [](BattleScene& s) { EXPECT_FLOAT_EQ(s.talents->playerExtraCritRate, 0.05f); }},
        {"t_004", "每次擲骰多一顆骰子。", false,
         [](BattleScene& s) { EXPECT_EQ(s.player->dicePool.size(), 3u + 1 + 1); }},
        {"t_005", "每回合開始回復3%生命。", false,
         [turn](BattleScene& s) {
             s.player->curHp = 10;
             // Without skills the enemy cannot strike, so the only change to the 10 HP is the
             // healing at the start of the turn.
             s.enemy->enemy_skill_list.clear();
             turn(s);
             EXPECT_EQ(s.player->curHp, 10 + engine::Mathf::RoundToInt(0.03f * s.player->maxHP));
         }},
        {"t_006", "戰鬥開始時回復20%內力。", false,
         [](BattleScene& s) { EXPECT_TRUE(s.Logged("[天賦] 凝神 觸發：回復20%MP")); }},
        {"t_007", "戰鬥開始時獲得增傷兩回合。", false,
         [](BattleScene& s) {
             // The buff has to be in the player's list with its rounds and be the only code shown
             // for the player.
             EXPECT_EQ(Rounds(s.player->positive_buff_list, positivebuff::b_006增傷), 2);
             EXPECT_EQ(s.shown->Codes(true), std::vector<std::string>{"b_006"});
         }},
        {"t_008", "攻擊時吸血5%。", false,
         [](BattleScene& s) {
             s.player->curHp = 10;
             s.talents->TriggerPlayerOnAttack(100);
             // 5% of the 100 damage passed in is 5, so HP goes from 10 to 15.
             EXPECT_EQ(s.player->curHp, 15);
         }},
        {"t_009", "受擊時作反擊判定（尚無作用）。", false,
         [turn](BattleScene& s) {
             // The enemy keeps its skills here, because the talent answers to the player being
             // hit.
             turn(s);
             EXPECT_TRUE(s.Logged("[天賦] 以牙還牙 反擊判定"));
         }},
        {"t_010", "生命低於一半時清除全部負面狀態。", false,
         [](BattleScene& s) {
             // The debuff reaches the player, as it is given from the enemy's side. HP is then set
             // to 1 and the threshold check is called by hand.
             s.battle->enemy_callbuff({allskillbuff::賦予敵人_中毒, 3});
             s.player->curHp = 1;
             s.talents->CheckHpThresholds();
             EXPECT_TRUE(s.player->negative_buff_list.empty());
             EXPECT_TRUE(s.shown->Codes(true).empty());
         }},
        {"t_011", "倒下時保留1點生命並獲得護體兩回合。", false,
         [](BattleScene& s) {
             s.player->curHp = 0;
             // The death check itself triggers the rescue, so it has to answer false and leave the
             // player with 1 HP and the buff.
             EXPECT_FALSE(s.battle->checkplayerdead());
             EXPECT_EQ(s.player->curHp, 1);
             EXPECT_EQ(Rounds(s.player->positive_buff_list, positivebuff::b_007護體), 2);
         }},
        {"t_012", "生命低於30%時攻擊提高20%。", false,
         [](BattleScene& s) {
             s.player->curHp = 1;
             s.talents->CheckHpThresholds();
             // If the bonus were given again, the multiplier would grow past 1.2.
             s.talents->CheckHpThresholds();  // once only
             EXPECT_FLOAT_EQ(s.talents->playerDamageBoostMult, 1.2f);
         }},
        {"t_013", "敵人架勢崩潰時暴擊率提高10%。", false,
         [](BattleScene& s) {
             // One point of shield is left, so a single counter is enough to break the stance.
             s.enemy->currentShield = 1;
             s.battle->ApplyCounterEffect();
             EXPECT_FLOAT_EQ(s.talents->playerExtraCritRate, 0.1f);
         }},
        {"t_014", "擲骰時額外多一顆骰子（每回合累加）。", false,
         [turn](BattleScene& s) {
             // First turn: 3 base dice, 1 from the talent and 1 more, so 5.
             EXPECT_EQ(s.player->dicePool.size(), 3u + 1 + 1);
             s.player->maxHP = s.player->curHp = 10000;
             turn(s);
             // Second turn: the base has grown to 4 and the talent's dice have added up to 2, so
             // with the 1 more there are 7. High HP carries the player through the enemy's turn
             // between the two.
             EXPECT_EQ(s.player->dicePool.size(), 4u + 2 + 1);
         }},
        {"t_015", "攻擊時受傷減少5%。", false,
         [](BattleScene& s) {
             s.talents->TriggerPlayerOnAttack(10);
             EXPECT_FLOAT_EQ(s.talents->playerDamageReductionMult, 0.95f);
         }},
        {"t_016", "尚無作用。", false, [](BattleScene& s) { EXPECT_EQ(s.talents->playerExtraDice, 0); }},
        {"t_101", "每回合開始時運起身法，下一回合有25%機率閃避攻擊。", true,
         [turn](BattleScene& s) {
             s.player->maxHP = s.player->curHp = 10000;
             turn(s);
             EXPECT_FLOAT_EQ(s.talents->enemyDodgeRate, 0.25f);  // the player's turn after it
             // A draw of 0.2 lies below the dodge rate of 0.25, so the hit is dodged and the
             // damage multiplier comes back as 0.
             Random::ScriptFloats({0.2f});
             EXPECT_EQ(s.talents->TriggerEnemyOnHit(skillState::none), 0.0f);
             Random::ClearScript();
         }},
        {"t_102", "受到的傷害減少15%。", true,
         [](BattleScene& s) { EXPECT_FLOAT_EQ(s.talents->enemyDamageReductionMult, 0.85f); }},
        {"t_103", "拳法傷害減半。", true,
         [](BattleScene& s) {
             EXPECT_FLOAT_EQ(s.talents->TriggerEnemyOnHit(skillState::quan), 0.5f);
             // The second weapon shows that the halving is tied to the fist style and not to every
             // hit.
             EXPECT_FLOAT_EQ(s.talents->TriggerEnemyOnHit(skillState::jian), 1.0f);
         }},
        {"t_104", "受擊時回復2%生命。", true,
         [](BattleScene& s) {
             s.enemy->curHp = 10;
             s.talents->TriggerEnemyOnHit(skillState::none);
             EXPECT_EQ(s.enemy->curHp, 10 + engine::Mathf::RoundToInt(0.02f * s.enemy->maxHP));
         }},
        {"t_105", "攻擊提高15%。", true,
         [](BattleScene& s) { EXPECT_FLOAT_EQ(s.talents->enemyDamageBoostMult, 1.15f); }},
        {"t_106", "生命低於30%時回復25%生命，一次。", true,
         [](BattleScene& s) {
             s.enemy->curHp = 1;
             s.talents->CheckHpThresholds();
             const int healed = s.enemy->curHp;
             EXPECT_EQ(healed, 1 + engine::Mathf::RoundToInt(0.25f * s.enemy->maxHP));
             // HP is pushed below the threshold a second time. It must stay at 1, which shows that
             // the heal is spent.
             s.enemy->curHp = 1;
             s.talents->CheckHpThresholds();
             EXPECT_EQ(s.enemy->curHp, 1);
         }},
    };
    auto& lib = *Libraries::Shipped().talents;
    EXPECT_EQ(std::size(rows), lib.talents.size()) << "a shipped talent has no row";
    for (const TalentRow& r : rows) {
        SCOPED_TRACE(std::string(r.id) + " " + r.promise);
        const PassiveTalent* t = lib.GetTalentById(r.id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->description_tc, r.promise);
        // A private library with one copied enemy replaces the usual one, so talents can be
        // changed without touching the content shared by all the tests.
        auto enemies = std::make_shared<EnemyLibrary>();
        auto e = std::make_shared<EnemyData>(*Libraries::Shipped().enemies->GetEnemyById("e_bandit"));
        e->talentIds.clear();
        // The copied enemy's own talents are gone by now, so it carries either the row's talent or
        // none.
        if (r.enemySide) e->talentIds = {r.id};
        enemies->enemies.push_back(e);
        BattleScene s;
        BattleScene::Options o;
        if (!r.enemySide) o.playerTalents = {r.id};
        // The replacement library is handed over as a hook in the options, so it has to be set
        // before Start is called.
        o.configure = [enemies](BattleScene& b) { b.battle->enemyLibrary = enemies; };
        s.Start(o);
        r.shows(s);
    }
}

// ---- buffs -----------------------------------------------------------------------------------

struct BuffRow {
    const char* code;
    const char* promise;  // the Traditional description table's text
    std::function<void(BattleScene&)> shows;
};

// The damage of one plain attack of base 10 and power 1, weapon `w`, with whatever buffs are on.
int Attack(BattleScene& s, skillState w = skillState::none) {
    // The battle's skills are replaced by this single probe and stay replaced, so a row can attack
    // again but no longer has its former skills.
    skill k;
    k.skillid = "probe";
    k.skill_state = w;
    k.diceCostFaces = {F::JIN};
    k.skill_power = 1;
    s.battle->skills = {k};
    // One JIN pays for the probe and two QI remain, so the turn goes on after it.
    s.SetPool({F::JIN, F::QI, F::QI});
    s.shown->damageNumbers.clear();
    Random::ScriptInts({10});
    // A draw of 0.5 is plain at the usual critical rate and becomes critical once a row lifts the
    // rate above it.
    Random::ScriptFloats({0.5f});
    s.battle->calldice(1, "probe", "probe", 0);
    Random::ClearScript();
    s.StepUntil([] { return false; }, 1.0f, false);
    // The first number after clearing is the probe's own. If no damage was shown, at(0) throws and
    // the test fails.
    return s.shown->damageNumbers.at(0).value;
}

// The damage the player takes from one enemy attack rolled at 10.
int Taken(BattleScene& s) {
    skill_ k;
    k.skillname = "probe";
    k.basicdamage = 10;
    // The probe becomes the enemy's only skill, which makes index 0 certain. The list is not put
    // back afterwards.
    s.enemy->enemy_skill_list = {k};
    const int hp = s.player->curHp;
    // The scripted value is the damage roll itself, not a fraction of it.
    Random::ScriptFloats({10.0f});
    s.battle->enemy_attack(0);
    // One step is enough for the damage to land, and no turn ends, so buffs that act per turn
    // cannot blur the difference in HP.
    s.game.Step();
    Random::ClearScript();
    return hp - s.player->curHp;
}

// Buffs are added straight to a fighter, without a skill, and measured by one attack, one hit
// taken, one tick or the next dice pool. The helper lambdas each turn a way of giving a buff into
// a complete check for a row.
TEST(BattleContentEffects, EveryShippedBuffDoesWhatItsTooltipSays) {
    using P = positivebuff;
    using N = negativebuff;
    auto mine = [](P k) { return [k](BattleScene& s) { s.battle->p_AddOrUpdatePositiveBuff(k, 3); }; };
    auto theirs = [](N k) { return [k](BattleScene& s) { s.battle->e_AddOrUpdateNegativeBuff(k, 3); }; };
    // The expected number is the base of 10 after the buff: 20% more gives 12, and 11.5 is rounded
    // to 12. The weapon matters for buffs that help a single style.
    auto attack = [](auto give, int expected, skillState w = skillState::none) {
        return [give, expected, w](BattleScene& s) {
            give(s);
            EXPECT_EQ(Attack(s, w), expected);
        };
    };
    auto playerTick = [](auto give, int hp, int mp) {
        return [give, hp, mp](BattleScene& s) {
            // With maxima of 100, percent and points are the same, and starting at 50 leaves room
            // both ways: 3% healing ends at 53, a 5% loss at 45.
            s.player->maxHP = s.player->maxMp = 100;
            s.player->curHp = s.player->curMp = 50;
            give(s);
            // Called directly instead of ending the turn, so no enemy attack mixes with the tick.
            s.battle->playerbuff_effect();
            EXPECT_EQ(s.player->curHp, 50 + hp);
            EXPECT_EQ(s.player->curMp, 50 + mp);
        };
    };
    auto nextPool = [](auto give) {
        return [give](BattleScene& s) {
            give(s);
            // The enemy acts before the next pool is rolled, so the player needs HP to live
            // through it.
            s.player->maxHP = s.player->curHp = 10000;
            s.battle->player_endTurn();
            ASSERT_TRUE(s.WaitForPlayerTurn());
            // The second turn's base of 4, one die from the buff and the usual one more. It makes
            // no difference whether the buff sits on the player or slows the enemy.
            EXPECT_EQ(s.player->dicePool.size(), 4u + 1 + 1);
        };
    };
    // Fits a shield on the player and a weakness on the enemy alike, since both show as less
    // damage from the same roll of 10.
    auto taken = [](auto give, int expected) {
        return [give, expected](BattleScene& s) {
            give(s);
            EXPECT_EQ(Taken(s), expected);
        };
    };
    // Both directions must stay at 10, so the buff changes neither damage dealt nor damage taken.
    auto nothing = [](auto give) {
        return [give](BattleScene& s) {
            give(s);
            EXPECT_EQ(Attack(s), 10);
            EXPECT_EQ(Taken(s), 10);
        };
    };
    const BuffRow rows[] = {
        {"b_001", "攻擊傷害提高10%。", attack(mine(P::b_001連擊), 11)},
        {"b_002", "攻擊傷害提高15%，可被極意招式消耗。", attack(mine(P::b_002極意), 12)},  // R(11.5)
        {"b_003", "心如止水（無額外效果）。", nothing(mine(P::b_003沉穩))},
        {"b_004", "每回合回復3%生命與內力。", playerTick(mine(P::b_004冥想), 3, 3)},
        {"b_005", "孤注一擲（無額外效果）。", nothing(mine(P::b_005賭徒))},
        {"b_006", "攻擊傷害提高20%。", attack(mine(P::b_006增傷), 12)},
        {"b_007", "受到的傷害減少20%。", taken(mine(P::b_007護體), 8)},
        {"b_008", "每回合回復5%生命。", playerTick(mine(P::b_008回春), 5, 0)},
        {"b_009", "每回合回復5%內力。", playerTick(mine(P::b_009回氣), 0, 5)},
        {"b_010", "拳法傷害提高20%。", attack(mine(P::b_010順勢), 12, skillState::quan)},
        {"b_011", "刀法傷害提高20%。", attack(mine(P::b_011狂氣), 12, skillState::dao)},
        {"b_012", "劍法傷害提高20%。", attack(mine(P::b_012劍勢), 12, skillState::jian)},
        {"b_013", "每回合多一顆骰子。", nextPool(mine(P::b_013隨風))},
        {"b_014", "暴擊率提高30%。",
         [](BattleScene& s) {
             s.battle->p_AddOrUpdatePositiveBuff(P::b_014鷹眼, 3);
             EXPECT_EQ(Attack(s), 10);  // a draw of 0.5 stays plain at 0.31
             s.battle->p_AddOrUpdatePositiveBuff(P::b_014鷹眼, 3);
             s.record->悟性 = 60;  // 0.3 (the cap) + 0.3 > 0.5
             // The same draw of 0.5 is now critical, and a critical hit turns 10 into 14.
             EXPECT_EQ(Attack(s), 14);
         }},
        {"b_015", "暴擊傷害提高。",
         [](BattleScene& s) {
             s.battle->p_AddOrUpdatePositiveBuff(P::b_015利牙, 3);
             // 利牙 only shows on a critical hit, so 鷹眼 and the raised attribute are used to make
             // sure of one.
             s.battle->p_AddOrUpdatePositiveBuff(P::b_014鷹眼, 3);
             s.record->悟性 = 60;
             EXPECT_EQ(Attack(s), 24);  // R(2.4 x 10) instead of 14
         }},
        {"b_050", "身露破綻：本身無效果，算作一層負面狀態。",
         [](BattleScene& s) {
             s.battle->e_AddOrUpdateNegativeBuff(N::b_050破綻, 3);
             // The debuff has no effect of its own, but it must satisfy the condition of skills
             // that need a debuffed enemy.
             EXPECT_TRUE(s.battle->CheckCastCondition(CastCondition::EnemyHasNegBuff));
             EXPECT_EQ(Attack(s), 10);
             EXPECT_EQ(Taken(s), 10);
         }},
        {"b_051", "每回合失去3%生命。",
         playerTick([](BattleScene& s) { s.battle->p_AddOrUpdateNegativeBuff(N::b_051中毒, 3); }, -3, 0)},
        {"b_052", "攻擊傷害降低20%。", taken(theirs(N::b_052虛弱), 8)},
        {"b_053", "行動遲緩，對手多一顆骰子。", nextPool(theirs(N::b_053緩速))},
        {"b_054", "每回合失去5%生命。",
         playerTick([](BattleScene& s) { s.battle->p_AddOrUpdateNegativeBuff(N::b_054內傷, 3); }, -5, 0)},
        {"b_055", "攻擊傷害降低30%。", taken(theirs(N::b_055窒息), 7)},
    };
    // The rows are held against the Traditional table, so both its texts and its number of entries
    // must match.
    const std::vector<buffstate> table = BattleContent::LoadBuffTable("tc");
    EXPECT_EQ(std::size(rows), table.size()) << "a shipped buff has no row";
    for (const BuffRow& r : rows) {
        SCOPED_TRACE(std::string(r.code) + " " + r.promise);
        const buffstate* rec = BuffTable::Find(table, r.code);
        // Stops before the description is read from a record that was not found.
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->description, r.promise);
        BattleScene s;
        s.Start({});
        r.shows(s);
    }
}

}  // namespace

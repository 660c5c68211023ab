// The damage pipeline with scripted rules draws: criticals, the weapon triangle, stance and
// breakdown, buffs, talents, each special effect, follow-up hits, dodge and life steal.
#include <gtest/gtest.h>

#include "BattleTestScene.h"
#include "Script/battle/HitFreeze.h"
#include "platform/app/Time.h"
#include "platform/core/SceneManager.h"

using namespace battletest;
using engine::Random;

namespace {

using F = DieFace;
using E = SpecialEffect;

// One damage number as the screen shows it: the text over it and the rounded amount.
struct Hit {
    std::string label;
    int value;
};

// One row of the pipeline table. The defaults describe a plain hit: no weapon, no effect, power 1,
// a base roll of 10 and a critical draw of 0.5 that misses, so a row names only what it changes.
// Designated initialisers must follow the order of the fields here, so moving a field breaks the
// rows that use it.
struct DamageCase {
    const char* name = "";
    skillState weapon = skillState::none;
    E effect = E::None;
    // Its unit depends on the effect: 2 is a count of follow-ups for ExtraHit, 40 is a percentage
    // for ConsumeJiyi, and 0.5 is a multiplier for each die for ConsumeAllDice.
    float p = 0;
    float power = 1.0f;
    // Runs once the scene has started and the skill is filled in, but before the skill is copied
    // into the battle, so changes to either one count.
    std::function<void(BattleScene&, skill&)> before = {};  // state and skill tweaks
    std::vector<int> ints{10};                              // scripted integer draws (base roll first)
    // Later values feed the draws after the critical. For ChainHit, {0.5, 0.2, 0.4} is a missed
    // critical and then two draws that each continue the chain; for the dodge, {0.5, 0.1} is a
    // missed critical and then the dodge draw. Rows with an empty list script no critical draw.
    std::vector<float> floats{0.5f};                        // scripted float draws (crit first)
    std::vector<Hit> hits = {};                             // damage numbers over the enemy, in order
    std::function<void(BattleScene&)> after = {};           // further checks
};

// The label handed to calldice. The battle puts the critical mark before it or the follow-up mark
// after it, and a follow-up of a critical carries only the follow-up mark.
const std::string kName = "招";
const std::string kCrit = "【暴擊】招";
const std::string kFollow = "招(追擊)";

// Plays one skill per row in its own scene and compares the numbers shown over the enemy, in
// order, with the row.
TEST(BattleDamage, PipelineTable) {
    // With a base roll of 10 the factors can be read off the results: a critical is x 1.4 (14), a
    // follow-up is half of the main hit (14 gives 7), and the hit that breaks the stance is x 1.5
    // (15). An enemy starts with 2 stance points. Exact halves round to the even neighbour, so
    // 10.5 shows 10 but 11.5 becomes 12.
    const DamageCase cases[] = {
        {.name = "plain", .hits = {{kName, 10}}},
        {.name = "critical", .floats = {0.0f}, .hits = {{kCrit, 14}}},
        {.name = "critical then two follow-ups",
         .effect = E::ExtraHit,
         .p = 2,
         .floats = {0.0f},
         .hits = {{kCrit, 14}, {kFollow, 7}, {kFollow, 7}}},
        {.name = "a draw of 0.3 is plain on the attribute chance alone",
         .floats = {0.3f},
         .hits = {{kName, 10}}},
        {.name = "鷹眼 adds 0.3 to the chance",
         .before = [](BattleScene& s,
                      skill&) { s.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_014鷹眼, 2); },
         .floats = {0.3f},
         .hits = {{kCrit, 14}}},
        {.name = "利牙 makes the multiplier stacks + 1.4",
         .effect = E::ExtraHit,
         .p = 1,
         .before = [](BattleScene& s,
                      skill&) { s.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_015利牙, 2); },
         .floats = {0.0f},
         .hits = {{kCrit, 24}, {kFollow, 12}}},
        {.name = "chance above one always hits",
         .effect = E::BonusCritRate,
         .p = 100,
         .floats = {1.0f},
         .hits = {{kCrit, 14}}},
        {.name = "counter hit takes a stance point",
         .weapon = skillState::gun,
         .hits = {{kName, 10}},
         .after = [](BattleScene& s) { EXPECT_EQ(s.enemy->currentShield, 1); }},
        {.name = "the breaking hit gets the bonus",
         .weapon = skillState::gun,
         .before = [](BattleScene& s, skill&) { s.enemy->currentShield = 1; },
         .hits = {{kName, 15}},
         .after = [](BattleScene& s) { EXPECT_TRUE(s.enemy->isBreakdown); }},
        {.name = "no counter against the same weapon",
         .weapon = skillState::dao,
         .hits = {{kName, 10}},
         .after = [](BattleScene& s) { EXPECT_EQ(s.enemy->currentShield, 2); }},
        {.name = "attributes and power",
         .power = 1.2f,
         .before = [](BattleScene&, skill& k) { k.skillStatType = StatType::勁道, k.statBonusRate = 0.05f; },
         .hits = {{kName, 14}}},  // 12 x 1.2 = 14.4
        {.name = "buffs for the weapon",
         .weapon = skillState::jian,
         .before =
             [](BattleScene& s, skill&) {
                 // The first two buffs together lift the roll of 10 to 13. The third is there to
                 // show that it adds nothing to a jian skill.
                 s.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_001連擊, 2);
                 s.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_012劍勢, 2);
                 s.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_011狂氣, 2);  // not a sabre
             },
         .hits = {{kName, 13}}},
        {.name = "scale the last enemy damage",
         .effect = E::ScalePrevDamage,
         .p = 150,
         .before = [](BattleScene& s, skill&) { s.battle->lastEnemyDamage = 7; },
         .hits = {{kName, 10}}},  // R(10.5)
        {.name = "scale before any enemy attack",
         .effect = E::ScalePrevDamage,
         .p = 150,
         .hits = {{kName, 0}}},
        {.name = "consume jiyi",
         .effect = E::ConsumeJiyi,
         .p = 40,
         .before = [](BattleScene& s,
                      skill&) { s.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_002極意, 3); },
         .hits = {{kName, 17}},  // R(11.5) = 12, x 1.4 = 16.8
         .after =
             [](BattleScene& s) {
                 // The 3 given when the buff was added is not a stack count: the log speaks of one
                 // stack used, and using that one empties the list. The buff's own bonus still
                 // counts first, which is where the 11.5 comes from.
                 EXPECT_TRUE(s.player->positive_buff_list.empty());
                 EXPECT_TRUE(s.Logged("[特效] ConsumeJiyi：消耗1層極意，倍率+40%"));
             }},
        {.name = "consume jiyi without it",
         .effect = E::ConsumeJiyi,
         .p = 40,
         .hits = {{kName, 10}},
         .after = [](BattleScene& s) { EXPECT_FALSE(s.Logged("ConsumeJiyi")); }},
        {.name = "consume huti",
         .effect = E::ConsumeHuTi,
         .p = 50,
         .before = [](BattleScene& s,
                      skill&) { s.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_007護體, 2); },
         .hits = {{kName, 15}}},
        {.name = "consume debuffs",
         .effect = E::ConsumeDebuffs,
         .p = 30,
         .before =
             [](BattleScene& s, skill&) {
                 // Two debuffs at 30 percent each make the factor 1.6, so 10 becomes 16, and both
                 // are gone afterwards.
                 s.battle->e_AddOrUpdateNegativeBuff(negativebuff::b_050破綻, 2);
                 s.battle->e_AddOrUpdateNegativeBuff(negativebuff::b_051中毒, 2);
             },
         .hits = {{kName, 16}},
         .after = [](BattleScene& s) { EXPECT_TRUE(s.enemy->negative_buff_list.empty()); }},
        {.name = "consume all dice",
         .effect = E::ConsumeAllDice,
         .p = 0.5f,
         .power = 3,
         .floats = {},
         .hits = {{kName, 25}}},  // 5 dice: R((5 x 0.5) x 10), the power plays no part
        {.name = "force breakdown",
         .effect = E::ForceBreakdown,
         .floats = {},
         .hits = {{kName, 10}},
         .after =
             [](BattleScene& s) {
                 // The enemy ends up broken with no stance left, yet the hit stays at 10: a forced
                 // breakdown does not earn the x 1.5 of a hit that breaks the stance by a weapon
                 // counter.
                 EXPECT_TRUE(s.enemy->isBreakdown);
                 EXPECT_EQ(s.enemy->currentShield, 0);
             }},
        {.name = "force breakdown on a broken enemy: no bonus",
         .effect = E::ForceBreakdown,
         .before = [](BattleScene& s, skill&) { s.enemy->isBreakdown = true; },
         .floats = {},
         .hits = {{kName, 10}}},
        {.name = "finisher on a broken enemy",
         .effect = E::FinisherStrike,
         .before = [](BattleScene& s, skill&) { s.enemy->isBreakdown = true; },
         .floats = {},
         .hits = {{kName, 15}},
         .after =
             [](BattleScene& s) {
                 // The finisher gets x 1.5 on the broken enemy (10 gives 15) and then ends the
                 // breakdown, with the stance back at its full 2 points.
                 EXPECT_FALSE(s.enemy->isBreakdown);
                 EXPECT_EQ(s.enemy->currentShield, 2);
                 EXPECT_FALSE(s.battle->lastTurnWasCrit);
             }},
        {.name = "chain hit",
         .effect = E::ChainHit,
         .p = 50,
         .floats = {0.5f, 0.2f, 0.4f},
         .hits = {{kName, 10}, {kFollow, 5}, {kFollow, 5}}},
        {.name = "chain hit that never falls makes none",
         .effect = E::ChainHit,
         .p = 0,
         .floats = {0.5f},
         .hits = {{kName, 10}}},
        {.name = "random debuff",
         .effect = E::RandomDebuff,
         .p = 2,
         .ints = {10, 2},
         .hits = {{kName, 10}},
         .after =
             [](BattleScene& s) {
                 // The second integer draw picks the debuff, counted from zero: 2 is the third
                 // one, b_052. The effect's parameter of 2 becomes its number of rounds.
                 ASSERT_EQ(s.enemy->negative_buff_list.size(), 1u);
                 EXPECT_EQ(s.enemy->negative_buff_list[0].buffstate, negativebuff::b_052虛弱);
                 EXPECT_EQ(s.enemy->negative_buff_list[0].buffround, 2);
             }},
        {.name = "talent boost and the enemy's reduction",
         .before =
             [](BattleScene& s, skill&) {
                 // The boost takes 10 to 15 and the reduction halves that. The product is rounded
                 // once, at the end, and 7.5 goes to the even 8.
                 s.talents->playerDamageBoostMult = 1.5f;
                 s.talents->enemyDamageReductionMult = 0.5f;
             },
         .hits = {{kName, 8}}},  // 15 x 0.5 = 7.5
        {.name = "dodge still heals by life steal",
         .before =
             [](BattleScene& s, skill&) {
                 // The draw of 0.1 falls under this rate of 0.5, so the hit is dodged and shows 0.
                 s.talents->enemyDodgeRate = 0.5f;
                 s.talents->playerLifeStealRate = 0.2f;
                 s.player->curHp = 50;
                 s.battle->e_AddOrUpdateNegativeBuff(negativebuff::b_050破綻, 1);
             },
         .ints = {12},
         .floats = {0.5f, 0.1f},
         .hits = {{"閃避！", 0}},
         .after =
             [](BattleScene& s) {
                 // Life steal works on the rolled 12 although none of it reached the enemy: 12 x
                 // 0.2 = 2.4 heals 2, from 50 to 52.
                 EXPECT_EQ(s.player->curHp, 52);  // R(2.4)
                 EXPECT_EQ(s.enemy->curHp, s.enemy->maxHP);
             }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row keeps buffs, stance and talents from carrying over into the
        // next one.
        BattleScene scene;
        scene.Start({});
        skill k;
        k.skillid = "t";
        k.skill_state = c.weapon;
        k.diceCostFaces = {F::JIN};
        k.skill_power = c.power;
        k.specialEffect = c.effect;
        k.effectParam = c.p;
        // Must come before the list is set: the list holds a copy of k, so a later change to k
        // would not reach the battle.
        if (c.before) c.before(scene, k);
        scene.battle->skills = {k};
        // One JIN pays the cost. ConsumeAllDice counts all five dice, the paid one included, so
        // another pool size would change its expected 25.
        scene.SetPool({F::JIN, F::QI, F::QI, F::DING, F::BIAN});
        // Drops whatever the setup showed, so that only this cast's numbers are compared.
        scene.shown->damageNumbers.clear();
        // The draws are scripted only now, after the start and the tweaks, so that nothing in the
        // setup can use them up and shift the base roll or the critical.
        Random::ClearScript();
        Random::ScriptInts(c.ints);
        Random::ScriptFloats(c.floats);
        scene.battle->calldice(1, "t", kName, 0);
        // The condition never holds, so this simply lets 2.5 s pass, long enough for the
        // follow-ups to land.
        scene.StepUntil([] { return false; }, 2.5f, false);
        // The script is shared by the whole program; values left over would feed the next row.
        Random::ClearScript();
        std::vector<Hit> got;
        for (const auto& n : scene.shown->damageNumbers)
            if (n.place == DamageNumberPlace::OverEnemy) got.push_back({n.label, n.value});
        // Stops the test on a mismatch, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(got.size(), c.hits.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].label, c.hits[i].label) << i;
            EXPECT_EQ(got[i].value, c.hits[i].value) << i;
        }
        if (c.after) c.after(scene);
    }
}

// One skill "t" of power 1 that costs a 勁 die, with its effect, as the only skill; then the pool.
skill& ArmSkill(BattleScene& scene, E effect, float p, std::vector<DieFace> pool) {
    // The weapon stays at the skill's own default.
    skill k;
    k.skillid = "t";
    k.diceCostFaces = {F::JIN};
    k.skill_power = 1;
    k.specialEffect = effect;
    k.effectParam = p;
    scene.battle->skills = {k};
    scene.SetPool(std::move(pool));
    // Refers to the battle's copy, not to the local k, so a caller can go on changing the skill
    // before casting it. The reference ends when the list is replaced or cleared.
    return scene.battle->skills[0];
}

// Two QI remain after the cost is paid, so it is the finisher, not an empty pool, that ends the
// turn.
TEST(BattleDamage, FinisherEndsTheTurnWithDiceLeftAndSkillHitsLandAfterTheirFreeze) {
    BattleScene scene;
    scene.Start({});
    ArmSkill(scene, E::FinisherStrike, 0, {F::JIN, F::QI, F::QI});
    // A finisher is never critical; a label that says so still gives it the critical look.
    scene.battle->calldice(1, "t", kCrit, 0);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the hit-freeze holds
    scene.game.StepSeconds(0.9f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // At 0.9 s time runs again but the turn has not begun to end; it does so by 1.2 s.
    EXPECT_FALSE(scene.battle->isTurnTransitioning);
    scene.game.StepSeconds(0.3f);
    // Either state will do, because by now the change of turn may be under way or already over.
    EXPECT_TRUE(scene.battle->isTurnTransitioning || scene.battle->currentPhase == BattlePhase::EnemyTurn);
}

// A plain hit only shakes the enemy picture; a critical also freezes time, flashes white and
// shakes the camera, and lasts 0.06 s longer.
TEST(BattleDamage, OnlyACriticalFreezesFlashesAndShakesTheCamera) {
    for (const bool critical : {false, true}) {
        SCOPED_TRACE(critical ? "critical" : "plain");
        BattleScene scene;
        scene.Start({});
        ArmSkill(scene, E::None, 0, {F::JIN, F::QI});
        // The start of the battle may have flashed or shaken too; only the hit's own effects
        // should be counted.
        scene.shown->flashes.clear();
        scene.shown->cameraShakes.clear();
        // 0 falls under the critical chance and 0.99 does not. The base roll is left unscripted
        // because the amounts are not checked here.
        Random::ScriptFloats({critical ? 0.0f : 0.99f});
        scene.battle->calldice(1, "t", kName, 0);
        Random::ClearScript();
        // Checked before any step: the freeze sets in within calldice itself.
        EXPECT_EQ(engine::Time::timeScale(), critical ? 0.0f : 1.0f);
        scene.game.StepSeconds(0.3f);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // Exactly one look is recorded for the one hit, and it tells whether the hit was critical.
        EXPECT_EQ(scene.shown->hitLooks, std::vector<bool>{critical});
        EXPECT_EQ(scene.shown->cameraShakes.size(), critical ? 1u : 0u);
        // The white flash is recognised by its peak alpha of 0.5, and it has to be the first one
        // recorded.
        const bool whiteFlash = !scene.shown->flashes.empty() && scene.shown->flashes[0].maxAlpha == 0.5f;
        EXPECT_EQ(whiteFlash, critical);
        // The hit runs 0.6 s of game time, 0.66 s with the freeze.
        scene.game.StepSeconds(0.31f);
        // 0.61 s have passed: beyond the plain hit's 0.6 s but short of the critical's 0.66 s, so
        // only the critical is still pending. At 0.71 s both are done.
        EXPECT_EQ(scene.battle->pendingHits, critical ? 1 : 0);
        scene.game.StepSeconds(0.1f);
        EXPECT_EQ(scene.battle->pendingHits, 0);
    }
}

// A chance too small to fall in single precision would chain for ever: the chain stops at its
// cap with one warning, for any p.
TEST(BattleDamage, AChainWithATinyChanceStopsAtItsCap) {
    // The parameter is a percentage taken off the chance. 1e-6 percent is 1e-8, less than half the
    // gap between a float of 1 and the one below it, so the subtraction changes nothing. With 0.5
    // the chance does fall, but so slowly that the cap still comes first.
    for (const float p : {1e-6f, 1e-30f, 0.5f}) {
        SCOPED_TRACE(p);
        BattleScene scene;
        scene.Start({});
        ArmSkill(scene, E::ChainHit, p, {F::JIN, F::QI});
        // One value goes to the critical and 100 to the chain; the spare ones make sure no draw is
        // left to chance before the cap.
        Random::ScriptFloats(std::vector<float>(200, 0.0f));  // every draw continues the chain
        scene.battle->calldice(1, "t", kName, 0);
        Random::ClearScript();
        EXPECT_TRUE(scene.Logged("[特效] ChainHit：連鎖追擊 100 次"));
        EXPECT_EQ(scene.game.logs().Count(engine::LogLevel::Warning), 1u);
    }
}

// Time scale is global, so a freeze cut off by a scene change has to give it back itself.
TEST(BattleDamage, AHitFreezeNeverLeavesTimeStoppedWhenItsSceneGoes) {
    {
        // The inner block destroys the scene before the last check, which then covers the teardown
        // as well.
        BattleScene scene;
        scene.Start({});
        ArmSkill(scene, E::None, 0, {F::JIN, F::QI});
        Random::ScriptFloats({0.0f});  // a critical: only criticals freeze
        scene.battle->calldice(1, "t", kName, 0);
        Random::ClearScript();
        // Without a running freeze at this point the rest would prove nothing.
        ASSERT_EQ(engine::Time::timeScale(), 0.0f);
        engine::SceneManager::LoadScene(1);  // the story scene, at the end of this frame
        scene.game.Step();
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
    EXPECT_EQ(HitFreeze::active(), 0);
}

// The buffs are given after calldice has returned, so the running sequence needs its own copy of
// the skill rather than a reference into the list.
TEST(BattleDamage, ASequenceKeepsItsSkillWhenTheListIsReplaced) {
    BattleScene scene;
    scene.Start({});
    ArmSkill(scene, E::None, 0, {F::JIN, F::QI}).buffs_to_self = {{allskillbuff::賦予自身_連擊, 2}};
    scene.battle->calldice(1, "t", kName, 0);
    scene.battle->skills.clear();  // a book switch mid-sequence
    // Clearing keeps the vector's memory; this asks for it to be given back too, so that a
    // reference still held into the list would point at freed storage.
    scene.battle->skills.shrink_to_fit();
    scene.game.StepSeconds(1.0f);
    ASSERT_EQ(scene.player->positive_buff_list.size(), 1u);
    EXPECT_EQ(scene.player->positive_buff_list[0].buffstate, positivebuff::b_001連擊);
}

}  // namespace

namespace {

// One row for the effects that deal no damage: the dice before and after the cast, and what the
// log must or must not say.
struct ControlCase {
    const char* name;
    SkillType type;
    E effect;
    float p;
    std::vector<DieFace> pool;   // before the payment of one JIN
    std::vector<int> ints;       // scripted rolls
    std::vector<DieFace> after;  // the pool afterwards
    const char* logged;          // a line that must be logged, or ""
    const char* notLogged;       // a line that must not be, or ""
};

// Checks the pool directly after calldice, without stepping the game: these effects are complete
// when the call returns.
TEST(BattleSkills, DiceControlAndBuffOnlyEffectsTable) {
    // Rolls map to faces as 0 JIN, 1 QI, 2 DING, 3 BIAN. Rerolling draws once for each die left
    // after the payment, so {2, 3} turns two QI into DING and BIAN, while unifying draws once for
    // the whole pool. Rerolling two with one die left draws once, and converting one changes the
    // first die in the pool.
    const ControlCase cases[] = {
        {"reroll all",
         SkillType::DiceControl,
         E::RerollAll,
         0,
         {F::JIN, F::QI, F::QI},
         {2, 3},
         {F::DING, F::BIAN},
         "[骰控] 重擲所有骰子",
         ""},
        {"convert one to the book's die",
         SkillType::DiceControl,
         E::ConvertOne,
         0,
         {F::JIN, F::DING, F::BIAN},
         {},
         {F::QI, F::BIAN},
         "[骰控] 轉換1顆骰子為 QI",
         ""},
        {"convert one on an emptied pool",
         SkillType::DiceControl,
         E::ConvertOne,
         0,
         {F::JIN},
         {},
         {},
         "",
         "轉換1顆"},
        {"unify",
         SkillType::DiceControl,
         E::UnifyDice,
         0,
         {F::JIN, F::QI, F::DING},
         {3},
         {F::BIAN, F::BIAN},
         "[骰控] 統一所有骰子為 BIAN",
         ""},
        {"reroll two of one",
         SkillType::DiceControl,
         E::RerollTwo,
         0,
         {F::JIN, F::QI},
         {1},
         {F::QI},
         "[骰控] 重擲2顆骰子",
         ""},
        {"extra dice",
         SkillType::DiceControl,
         E::ExtraDice,
         2.5f,
         {F::JIN, F::QI},
         {},
         {F::QI},
         "[骰控] 下回合額外+2.5顆骰子",
         ""},
        {"heal at full shows the amount",
         SkillType::BuffOnly,
         E::HealHP,
         15,
         {F::JIN, F::QI},
         {},
         {F::QI},
         "[功能] 回復HP: 15",
         ""},
        {"cleanse two",
         SkillType::BuffOnly,
         E::CleanseSelf,
         2,
         {F::JIN, F::QI},
         {},
         {F::QI},
         "[功能] 清除負面狀態: 2層",
         ""},
        {"heal on the wrong path does nothing",
         SkillType::DiceControl,
         E::HealHP,
         50,
         {F::JIN, F::QI},
         {},
         {F::QI},
         "",
         "回復HP"},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScene scene;
        scene.Start({});
        // Every row starts with the same three debuffs; their order matters to the cleanse, which
        // removes the first two.
        scene.battle->p_AddOrUpdateNegativeBuff(negativebuff::b_050破綻, 2);
        scene.battle->p_AddOrUpdateNegativeBuff(negativebuff::b_051中毒, 2);
        scene.battle->p_AddOrUpdateNegativeBuff(negativebuff::b_052虛弱, 2);
        skill k;
        k.skillid = "t";
        k.skillType = c.type;
        k.diceCostFaces = {F::JIN};
        k.specialEffect = c.effect;
        k.effectParam = c.p;
        scene.battle->skills = {k};
        scene.SetPool(c.pool);
        // Lines logged during the setup must neither satisfy nor spoil the checks below.
        scene.game.logs().Clear();
        Random::ScriptInts(c.ints);
        scene.battle->isResolvingPlayerAction = true;  // an emptied pool must not end the turn here
        scene.battle->calldice(1, "t", kName, 0);
        Random::ClearScript();
        EXPECT_EQ(scene.player->dicePool, c.after);
        // The counter is kept apart from the pool and has to follow every change of its size, down
        // to zero.
        EXPECT_EQ(scene.player->currentDice, static_cast<int>(c.after.size()));
        // An empty text starts with its terminating zero, which reads as false and skips the
        // check.
        if (*c.logged) {
            EXPECT_TRUE(scene.Logged(c.logged));
        }
        if (*c.notLogged) {
            EXPECT_FALSE(scene.Logged(c.notLogged));
        }
        if (c.effect == E::ExtraDice) {
            EXPECT_EQ(scene.battle->extraDiceNextTurn, 2);  // R(2.5), halves to even
        }
        if (c.effect == E::CleanseSelf) {
            // The size is asserted first because the next line reads element 0. With 2 of the 3
            // debuffs removed, the last one added remains.
            ASSERT_EQ(scene.player->negative_buff_list.size(), 1u);
            EXPECT_EQ(scene.player->negative_buff_list[0].buffstate, negativebuff::b_052虛弱);
        }
    }
}

// Uses one scene for all conditions, so the order counts: the dice and buffs set here stay for the
// checks that follow.
TEST(BattleSkills, CastConditionsAndTheirNames) {
    BattleScene scene;
    scene.Start({});
    battlemag& b = *scene.battle;
    using C = CastCondition;
    EXPECT_TRUE(b.CheckCastCondition(C::None));
    EXPECT_TRUE(b.CheckCastCondition(C::EnemyNotBreakdown));
    EXPECT_FALSE(b.CheckCastCondition(C::EnemyBreakdown));
    // The limit is strict: 29 passes and 30 does not.
    scene.player->curHp = 29;
    EXPECT_TRUE(b.CheckCastCondition(C::HpBelow30));
    scene.player->curHp = 30;
    EXPECT_FALSE(b.CheckCastCondition(C::HpBelow30));
    scene.SetPool({F::JIN, F::QI, F::DING});
    EXPECT_FALSE(b.CheckCastCondition(C::DiceCountGte4));
    scene.SetPool({F::JIN, F::QI, F::DING, F::BIAN});
    EXPECT_TRUE(b.CheckCastCondition(C::DiceCountGte4));
    // One of the two buffs satisfies SelfHasPosBuff, but SelfHasBothBuffs holds only once the
    // second is added as well.
    b.p_AddOrUpdatePositiveBuff(positivebuff::b_008回春, 2);
    EXPECT_TRUE(b.CheckCastCondition(C::SelfHasPosBuff));
    EXPECT_FALSE(b.CheckCastCondition(C::SelfHasBothBuffs));
    b.p_AddOrUpdatePositiveBuff(positivebuff::b_009回氣, 2);
    EXPECT_TRUE(b.CheckCastCondition(C::SelfHasBothBuffs));
    EXPECT_FALSE(b.CheckCastCondition(C::EnemyHasNegBuff));
    // A value outside the enum does not block the cast, and its name is empty just like that of
    // None.
    EXPECT_TRUE(b.CheckCastCondition(static_cast<C>(77)));
    EXPECT_EQ(battlemag::GetCastConditionName(C::DiceCountGte4), "骰子≥4");
    EXPECT_EQ(battlemag::GetCastConditionName(C::SelfHasBothBuffs), "回春+回氣");
    EXPECT_EQ(battlemag::GetCastConditionName(C::None), "");
    EXPECT_EQ(battlemag::GetCastConditionName(static_cast<C>(77)), "");
}

}  // namespace

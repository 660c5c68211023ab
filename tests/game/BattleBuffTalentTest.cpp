// Buffs and talents through the headless host: adding and lengthening, ticks and count-down
// order on each side, talent triggers and their modifiers, revive, dodge and weapon resistance,
// and talent data out of range.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "BattleTestScene.h"

using namespace battletest;
using engine::LogLevel;
using engine::Random;

namespace {
float F(int i) { return static_cast<float>(i); }
}  // namespace

namespace {

// Plays one enemy turn from the player's turn and back.
void EnemyTurn(BattleScene& scene) {
    scene.battle->player_endTurn();
    // A failed ASSERT returns from this helper only. The calling test goes on, so its later checks
    // may fail as a consequence of this one.
    ASSERT_TRUE(scene.WaitForPlayerTurn());
}

TEST(BattleBuffs, GivingAgainAddsRoundsToOneEntryAndTheGuardCutsStayAtOneStack) {
    BattleScene scene;
    scene.Start({});
    skill k;
    // The same buff twice at 2 rounds each makes one entry of 4 rounds. In the enemy list the
    // first kind still goes to the player, because it is a buff to oneself; `none` and the raw
    // value 40 leave no entry on either side.
    k.buffs_to_self = {{allskillbuff::賦予自身_護體, 2}, {allskillbuff::賦予自身_護體, 2}};
    k.buffs_to_enemy = {{allskillbuff::賦予自身_連擊, 1},
                        {allskillbuff::賦予敵人_中毒, 2},
                        {allskillbuff::none, 5},
                        {static_cast<allskillbuff>(40), 5}};
    scene.battle->ApplySkillBuffs(k);
    const auto& mine = scene.player->positive_buff_list;
    ASSERT_EQ(mine.size(), 2u);  // the kind, not the list, decides the side
    EXPECT_EQ(mine[0].buffstate, positivebuff::b_007護體);
    EXPECT_EQ(mine[0].buffround, 4);
    EXPECT_EQ(mine[0].stacks, 1);
    EXPECT_EQ(mine[1].buffstate, positivebuff::b_001連擊);
    ASSERT_EQ(scene.enemy->negative_buff_list.size(), 1u);
    EXPECT_EQ(scene.enemy->negative_buff_list[0].buffstate, negativebuff::b_051中毒);
    const int hp = scene.player->curHp;
    scene.player->maxHP = 1000;
    scene.battle->player_gethurt(10, "x", 10, DamageNumberPlace::OverPlayer);
    // One stack of the guard turns a hit of 10 into 8. Giving the guard a second time lengthened
    // it without deepening the cut.
    EXPECT_EQ(hp - scene.player->curHp, 8);
}

struct TickCase {
    const char* name;
    int maxHP;
    bool heal;  // 回春, else 中毒
    // Signed change in HP after one tick, measured from half of maxHP.
    int change;
};

TEST(BattleBuffs, TickAmountsRoundHalvesToEvenWithTheirFloors) {
    // Poison takes 3 % of the maximum and at least 1: 10 gives 0.3, so 1, and 100 gives 3. Spring
    // heals 5 %: 50 gives 2.5 and 70 gives 3.5, which round to the even neighbours 2 and 4.
    // Rounding halves up would make the first of these 3.
    const TickCase cases[] = {
        {"poison on 10 takes at least 1", 10, false, -1},
        {"poison on 100", 100, false, -3},
        {"spring on 50: R(2.5)", 50, true, 2},
        {"spring on 70: R(3.5)", 70, true, 4},
    };
    for (const TickCase& c : cases) {
        BattleScene scene;
        scene.Start({});
        scene.player->maxHP = c.maxHP;
        // Half health leaves room both to lose and to gain. It also shows that the maximum is what
        // counts, since 3 % of the current 50 would be 1.5 and not 3.
        scene.player->curHp = c.maxHP / 2;
        if (c.heal)
            scene.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_008回春, 1);
        else
            scene.battle->p_AddOrUpdateNegativeBuff(negativebuff::b_051中毒, 1);
        // Called directly, so exactly one tick runs, with no enemy attack mixed into the HP
        // difference.
        scene.battle->playerbuff_effect();
        EXPECT_EQ(scene.player->curHp - c.maxHP / 2, c.change) << c.name;
    }
}

TEST(BattleBuffs, ADebuffGivenForTwoRoundsTicksAtTwoEnemyTurnsThenGoes) {
    BattleScene scene;
    scene.Start({});
    // Plenty of HP, so the enemy's attacks over three turns cannot end the battle before the
    // poison has run out.
    scene.player->maxHP = scene.player->curHp = 10000;
    skill k;
    k.buffs_to_enemy = {{allskillbuff::賦予敵人_中毒, 2}};
    scene.battle->ApplySkillBuffs(k);
    const int hp = scene.enemy->curHp;  // 80: 3 % is R(2.4) = 2
    EnemyTurn(scene);
    EXPECT_EQ(scene.enemy->curHp, hp - 2);
    ASSERT_EQ(scene.enemy->negative_buff_list.size(), 1u);
    // The second turn ticks first and then counts the entry down to nothing. In the other order a
    // debuff of two rounds would bite only once.
    EnemyTurn(scene);
    EXPECT_EQ(scene.enemy->curHp, hp - 4);
    EXPECT_TRUE(scene.enemy->negative_buff_list.empty());
    EnemyTurn(scene);
    EXPECT_EQ(scene.enemy->curHp, hp - 4);
}

TEST(BattleBuffs, AnEnemyBuffGivenInItsOwnAttackLosesItsFirstRoundThere) {
    BattleScene scene;
    scene.Start({});
    scene.player->maxHP = scene.player->curHp = 10000;
    skill_ self;
    self.skillname = "喘息";
    self.basicdamage = 1;
    // A single round, given during the enemy's own turn. That turn's tick is already past when the
    // attack happens, and the count-down at its end removes the buff, so it never heals; to get
    // one tick the data needs 2 rounds.
    self.theskillbuff_ = {{allskillbuff::賦予自身_回春, 1}};
    scene.enemy->enemy_skill_list = {self};
    scene.enemy->curHp = 40;
    EnemyTurn(scene);
    EXPECT_TRUE(scene.enemy->positive_buff_list.empty());
    EnemyTurn(scene);
    EXPECT_EQ(scene.enemy->curHp, 40);  // never healed
}

TEST(BattleBuffs, PlayerEntriesTickNTimesThenGo) {
    BattleScene scene;
    scene.Start({});
    scene.player->maxHP = 100;
    scene.player->curHp = 50;
    // Without skills the enemy deals no damage, so the player's HP changes through the ticks
    // alone.
    scene.enemy->enemy_skill_list.clear();  // the enemy passes
    scene.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_008回春, 2);
    // Three turns for a buff of two rounds: the third proves that nothing ticks after the last
    // round. A player's buff of n rounds heals n times, unlike one the enemy gives itself during
    // its attack.
    EnemyTurn(scene);
    EnemyTurn(scene);
    EnemyTurn(scene);
    EXPECT_EQ(scene.player->curHp, 60);  // two ticks of 5
    EXPECT_TRUE(scene.player->positive_buff_list.empty());
}

// A debuff the rest or a cleanse removes takes its icon along; the others stay and count down.
TEST(BattleBuffs, ARemovedDebuffTakesItsIconAlong) {
    for (const bool rest : {true, false}) {
        SCOPED_TRACE(rest ? "rest" : "cleanse");
        BattleScene scene;
        scene.Start({});
        scene.battle->enemy_callbuff({allskillbuff::賦予敵人_中毒, 3});
        scene.battle->enemy_callbuff({allskillbuff::賦予敵人_內傷, 3});
        scene.battle->player_callbuff({allskillbuff::賦予自身_護體, 3});
        // Icons are listed in the order the buffs were given, debuffs and buffs on one strip. Both
        // ways of cleansing below remove one debuff, the oldest, so b_051 goes and the order of
        // the rest is kept.
        ASSERT_EQ(scene.shown->Codes(true), (std::vector<std::string>{"b_051", "b_054", "b_007"}));
        if (rest) {
            scene.battle->player_click_rest();
            // The rest does its work over some frames, so time has to pass before the lists are
            // read.
            scene.game.StepSeconds(0.2f);
        } else {
            skill k;
            k.skillid = "t";
            k.skillType = SkillType::BuffOnly;
            k.diceCostFaces = {DieFace::JIN};
            k.specialEffect = SpecialEffect::CleanseSelf;
            k.effectParam = 1;
            scene.battle->skills = {k};
            // The skill costs one JIN, so the QI remains in the pool after paying.
            scene.SetPool({DieFace::JIN, DieFace::QI});
            scene.battle->calldice(1, "t", "化毒", 0);
        }
        ASSERT_EQ(scene.player->negative_buff_list.size(), 1u);
        EXPECT_EQ(scene.shown->Codes(true), (std::vector<std::string>{"b_054", "b_007"}));
    }
}

// ---- talents ----

PassiveTalent Talent(const char* id, TalentTrigger trigger, TalentEffect effect, float p1 = 0, float p2 = 0,
                     bool once = false) {
    // The id doubles as the display name, which is why the log lines and warnings checked further
    // down contain the id. What p1 and p2 mean depends on the effect: a percentage and a number of
    // rounds for a dodge, a buff kind for AddBuff.
    PassiveTalent t;
    t.talentId = id;
    t.talentName_tc = id;
    t.trigger = trigger;
    t.effect = effect;
    t.param1 = p1;
    t.param2 = p2;
    t.oneTimeOnly = once;
    return t;
}

// A scene whose talent library holds exactly these, the player having `mine` and the enemy `theirs`.
void StartWithTalents(BattleScene& scene, std::vector<PassiveTalent> talents, std::vector<std::string> mine,
                      std::vector<std::string> theirs = {}) {
    auto lib = std::make_shared<TalentLibrary>();
    for (auto& t : talents) lib->talents.emplace_back(std::move(t));
    auto enemies = std::make_shared<EnemyLibrary>();
    // A copy of the shipped entry, because the talent ids are overwritten next and the shipped
    // library must stay unchanged for other tests.
    auto e = std::make_shared<EnemyData>(*Libraries::Shipped().enemies->GetEnemyById("e_bandit"));
    e->talentIds = std::move(theirs);
    enemies->enemies.push_back(e);
    BattleScene::Options o;
    o.playerTalents = std::move(mine);
    // The lambda holds the shared pointers by value, so both libraries outlive this function's
    // locals. They have to be in place before the battle loads its talents by id.
    o.configure = [lib, enemies](BattleScene& s) {
        s.talents->talentLibrary = lib;
        s.battle->enemyLibrary = enemies;
    };
    scene.Start(o);
}

TEST(BattleTalents, FiredMultipliersCompoundInSinglePrecision) {
    BattleScene scene;
    StartWithTalents(scene, {Talent("t", TalentTrigger::TurnStart, TalentEffect::DamageBoost, 10)}, {"t"});
    scene.player->maxHP = scene.player->curHp = 10000;
    EnemyTurn(scene);
    EnemyTurn(scene);
    // The talent fires at the first turn and again after each enemy turn, three times in all, and
    // each firing multiplies: about 1.331, not 1.3. The comparison is exact, so the product must
    // be built in float; going through double could differ in the last bit.
    EXPECT_EQ(scene.talents->playerDamageBoostMult, 1.1f * 1.1f * 1.1f);
}

TEST(BattleTalents, AOneTimeLowHpHealFiresOnce) {
    BattleScene scene;
    StartWithTalents(scene, {Talent("t", TalentTrigger::HpBelow30, TalentEffect::HealHpPercent, 10, 0, true)},
                     {"t"});
    scene.player->curHp = 20;
    scene.talents->CheckHpThresholds();
    EXPECT_EQ(scene.player->curHp, 30);
    // Back below the threshold by hand. The talent is marked as used for the whole battle, so
    // dropping under 30 % a second time heals nothing.
    scene.player->curHp = 20;
    scene.talents->CheckHpThresholds();
    EXPECT_EQ(scene.player->curHp, 20);
}

TEST(BattleTalents, AnEnemyDodgeForOneRoundEndsAtTheNextPlayerTurn) {
    BattleScene scene;
    StartWithTalents(scene, {Talent("d", TalentTrigger::TurnStart, TalentEffect::Dodge, 100, 1)}, {}, {"d"});
    scene.player->maxHP = scene.player->curHp = 10000;
    EnemyTurn(scene);
    EXPECT_EQ(scene.talents->enemyDodgeRate, 0.0f);
    // TriggerEnemyOnHit returns the factor for the player's damage: 0 for a dodged hit, 1 for a
    // full one. The dodge starts at the enemy's turn, so its only round is over before the player
    // can attack.
    EXPECT_EQ(scene.talents->TriggerEnemyOnHit(skillState::none), 1.0f);
}

// A dodge fired once at an enemy turn with p2 = n covers the next n - 1 player turns.
TEST(BattleTalents, AnEnemyDodgeOfNRoundsCoversTheNextNMinusOnePlayerTurns) {
    for (const int rounds : {2, 3}) {
        SCOPED_TRACE(rounds);
        BattleScene scene;
        // Fires once only; otherwise each enemy turn would renew the dodge and it would never be
        // seen to end.
        StartWithTalents(scene,
                         {Talent("d", TalentTrigger::TurnStart, TalentEffect::Dodge, 100, F(rounds), true)},
                         {}, {"d"});
        scene.player->maxHP = scene.player->curHp = 10000;
        for (int turn = 1; turn <= rounds; ++turn) {
            EnemyTurn(scene);
            // With 2 rounds the player's attack misses after enemy turn 1 and hits after turn 2;
            // with 3 it misses after turns 1 and 2 and hits after turn 3.
            const bool dodges = turn < rounds;
            EXPECT_EQ(scene.talents->TriggerEnemyOnHit(skillState::none), dodges ? 0.0f : 1.0f) << turn;
        }
    }
}

TEST(BattleTalents, WeaponResistanceMatchesOnlyItsWeapon) {
    BattleScene scene;
    StartWithTalents(scene,
                     {Talent("r", TalentTrigger::Passive, TalentEffect::WeaponResist, 50, 2),
                      Talent("n", TalentTrigger::Passive, TalentEffect::WeaponResist, 20, 0)},
                     {}, {"r", "n"});
    TalentManager& t = *scene.talents;
    // The second parameter names the weapon. A jian hit gets 0.5 and not 0.5 * 0.8, so the entry
    // with weapon 0 is no resistance to everything: it covers only attacks without a weapon.
    EXPECT_EQ(t.TriggerEnemyOnHit(skillState::jian), 0.5f);
    EXPECT_EQ(t.TriggerEnemyOnHit(skillState::dao), 1.0f);
    EXPECT_EQ(t.TriggerEnemyOnHit(skillState::none), 0.8f);
}

TEST(BattleTalents, ReviveSavesOnceWithTheGuardThenTheNextFallEndsTheBattle) {
    BattleScene scene;
    StartWithTalents(scene, {Talent("v", TalentTrigger::Passive, TalentEffect::Revive, 2)}, {"v"});
    // With 1 HP left, the enemy's next hit is deadly and has to trigger the revive.
    scene.player->curHp = 1;
    scene.enemy->enemy_skill_list = {scene.enemy->enemy_skill_list[0]};
    scene.battle->player_endTurn();
    ASSERT_TRUE(scene.WaitForPlayerTurn());
    EXPECT_EQ(scene.player->curHp, 1);
    ASSERT_FALSE(scene.player->positive_buff_list.empty());
    EXPECT_EQ(scene.player->positive_buff_list[0].buffstate, positivebuff::b_007護體);
    // The first parameter sets the guard's rounds. Both are still there when the player's turn
    // begins.
    EXPECT_EQ(scene.player->positive_buff_list[0].buffround, 2);
    EXPECT_TRUE(scene.Logged("[天賦] 不屈觸發！保留1HP + 護體2回合"));
    scene.battle->player_endTurn();
    // The condition is never met, so this steps through the whole limit and gives the defeat time
    // to be reported. Exactly one result, false, is expected: the revive is spent and the battle
    // ends once.
    scene.StepUntil([] { return false; }, 6, false);
    EXPECT_EQ(scene.results, std::vector<bool>{false});
}

TEST(BattleTalents, LoadingCopiesKnownIdsAndSkipsKindsOutOfRange) {
    BattleScene scene;
    StartWithTalents(scene,
                     {Talent("a", TalentTrigger::Passive, TalentEffect::DamageReduction, 10),
                      Talent("bad", TalentTrigger::Passive, static_cast<TalentEffect>(99), 10),
                      Talent("late", static_cast<TalentTrigger>(-3), TalentEffect::DamageBoost, 10),
                      Talent("buff", TalentTrigger::BattleStart, TalentEffect::AddBuff, 20, 2)},
                     {"a", "a", "ghost", "bad", "late", "buff"});
    // Ids are resolved one by one, so the repeated "a" counts twice and its reduction compounds to
    // 0.9 * 0.9. "ghost" is in no library, "bad" has an unknown effect and "late" an unknown
    // trigger, so none of them is loaded.
    EXPECT_EQ(scene.talents->playerTalents.size(), 3u);  // a twice, buff
    EXPECT_EQ(scene.talents->playerDamageReductionMult, 0.9f * 0.9f);
    EXPECT_TRUE(scene.game.logs().Contains(LogLevel::Warning, "bad"));
    EXPECT_TRUE(scene.game.logs().Contains(LogLevel::Warning, "late"));
    // This talent has a valid trigger and effect, so it does load. Its buff kind, 20, is looked at
    // only when it fires, and then it warns and adds nothing.
    EXPECT_TRUE(scene.game.logs().Contains(LogLevel::Warning, "buff 種類 20 無效"));
    EXPECT_TRUE(scene.player->positive_buff_list.empty());
}

TEST(BattleTalents, AReductionPastAHundredPercentLeavesNoDamageNeverAHeal) {
    BattleScene scene;
    StartWithTalents(scene, {Talent("wall", TalentTrigger::Passive, TalentEffect::DamageReduction, 150)},
                     {"wall"}, {"wall"});
    const int hp = scene.player->curHp;
    EnemyTurn(scene);
    EXPECT_EQ(scene.player->curHp, hp);
    // 150 % would give a factor of 1 - 1.5 = -0.5, turning hits into heals. The factor stops at 0,
    // for the enemy's side as well as the player's.
    EXPECT_EQ(scene.talents->enemyDamageReductionMult, 0.0f);
}

TEST(BattleTalents, TriggersFireForTheirSideAtTheirMoments) {
    BattleScene scene;
    StartWithTalents(scene,
                     {Talent("start", TalentTrigger::BattleStart, TalentEffect::HealMpPercent, 50),
                      Talent("cleanse", TalentTrigger::HpBelow50, TalentEffect::CleanseAllDebuff),
                      Talent("brk", TalentTrigger::OnBreakdown, TalentEffect::CritRateBoost, 10),
                      Talent("hit", TalentTrigger::OnHit, TalentEffect::HealHpPercent, 10)},
                     {"start", "cleanse", "brk"}, {"hit"});
    EXPECT_TRUE(scene.Logged("[天賦] start 觸發：回復50%MP"));
    scene.battle->p_AddOrUpdateNegativeBuff(negativebuff::b_051中毒, 3);
    scene.player->curHp = 40;
    scene.talents->CheckHpThresholds();
    EXPECT_TRUE(scene.player->negative_buff_list.empty());
    // One point of shield is left, so the counter breaks it and causes the breakdown that the crit
    // talent waits for.
    scene.enemy->currentShield = 1;
    scene.battle->ApplyCounterEffect();
    EXPECT_FLOAT_EQ(scene.talents->playerExtraCritRate, 0.1f);
    scene.enemy->curHp = 10;
    EXPECT_EQ(scene.talents->TriggerEnemyOnHit(skillState::none), 1.0f);
    // 10 % of the enemy's maximum of 80 is 8, so 10 becomes 18. A healing talent leaves the damage
    // factor returned above at 1.
    EXPECT_EQ(scene.enemy->curHp, 18);
}

// Authored numbers near the int limit: heals stop at the maximum and a huge base damage is held
// at the int range, never wrapped round.
TEST(BattleBuffs, HealsAndRollsNearTheIntLimitSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct HealCase {
        const char* name;
        std::function<void(BattleScene&)> act;
    } heals[] = {
        {"spring tick",
         [](BattleScene& s) {
             s.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_008回春, 1);
             s.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_004冥想, 1);
             s.battle->playerbuff_effect();
         }},
        {"talent heal",
         [](BattleScene& s) {
             s.talents->ExecuteTalentEffect(
                 Talent("h", TalentTrigger::TurnStart, TalentEffect::HealHpPercent, 50), true);
         }},
        {"life steal",
         [](BattleScene& s) {
             s.talents->playerLifeStealRate = 1;
             s.talents->TriggerPlayerOnAttack(kMax);
         }},
        {"rest",
         [](BattleScene& s) {
             s.record->悟性 = 100;
             s.battle->player_click_rest();
             s.game.StepSeconds(0.2f);
         }},
    };
    for (const HealCase& c : heals) {
        SCOPED_TRACE(c.name);
        BattleScene scene;
        scene.Start({});
        scene.player->maxHP = scene.player->maxMp = kMax;
        // Only one point of room is left, so each heal below overshoots by far. Added in plain
        // int, the sum would pass the limit and could turn negative, which is why the loop also
        // checks that no battle result was started.
        scene.player->curHp = scene.player->curMp = kMax - 1;
        c.act(scene);
        EXPECT_EQ(scene.player->curHp, kMax);
        EXPECT_EQ(scene.battle->battleResultStarted, false);
    }
    BattleScene scene;
    scene.Start({});
    skill_ huge;
    huge.skillname = "巨";
    huge.basicdamage = 2000000000;
    scene.enemy->enemy_skill_list = {huge};
    // Replaces the random roll with 2.4e9, which is 1.2 times the base damage and above the int
    // maximum of 2147483647. The conversion must stop at that maximum, and the player's HP at 0.
    Random::ScriptFloats({2.4e9f});
    scene.battle->enemy_attack(0);
    scene.game.Step();
    // The script belongs to Random and not to the scene, so it has to be cleared here or it could
    // reach later rolls.
    Random::ClearScript();
    EXPECT_EQ(scene.battle->lastEnemyDamage, kMax);
    EXPECT_EQ(scene.player->curHp, 0);
}

}  // namespace

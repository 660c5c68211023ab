// The player's turn through the headless host: the pool size, face costs (usability, payment and
// the highlighted dice agreeing), the reveal, the rest and the turn flags.
#include <gtest/gtest.h>

#include "BattleTestScene.h"
#include "Script/battle/LegacySkillSource.h"
#include "platform/ui/RectTransform.h"

using namespace battletest;
using engine::LogLevel;

namespace {

// A legacy table holding one book the skill library lacks.
class OneLegacyBook : public LegacySkillSource {
public:
    // Filled by the test before the battle wakes. FindBookSkills hands out a pointer to this
    // member, so the component has to outlive any use of that pointer.
    std::vector<skill> list;
    // Null stands for a book this table lacks, so an id other than i9999 finds nothing here.
    const std::vector<skill>* FindBookSkills(const std::string& bookId) const override {
        return bookId == "i9999" ? &list : nullptr;
    }
};

// One GenerateDicePool call: the state set up before it and the pool expected from it. `rolled`
// leaves out the passive die, so the pool's size is rolled + 1 when `passive` is set.
struct PoolCase {
    const char* name;
    int turnIndex;
    int extraNextTurn;
    bool slowOnEnemy, windOnPlayer;
    int rolled;     // dice rolled
    bool passive;   // a passive die at the end
    int extraLeft;  // extraDiceNextTurn afterwards
};

// The rolled count is the turn's base plus the bonuses. The base is 3 in turn 1 and 6 in turn 4,
// where it stops growing. In turn 2 it is 4, and slow on the enemy and wind on the player add one
// each, giving 6. Extra dice count only when positive: 2 makes 3 into 5 and is reset to 0, while
// -1 adds nothing and stays.
TEST(BattlePool, SizeByTurnExtraDiceBuffsAndThePassiveDie) {
    const PoolCase cases[] = {
        {"turn 1", 1, 0, false, false, 3, true, 0},
        {"turn 4", 4, 0, false, false, 6, true, 0},
        {"turn 9 stays at the cap", 9, 0, false, false, 6, true, 0},
        {"extra dice are spent", 1, 2, false, false, 5, true, 0},
        {"below one is kept", 1, -1, false, false, 3, true, -1},
        {"slow and wind in turn 2", 2, 0, true, true, 6, true, 0},
    };
    for (const PoolCase& c : cases) {
        BattleScene scene;
        scene.Start({});
        // The opening has already rolled once, so its lines are dropped here. The log checks below
        // then speak only for the direct GenerateDicePool call.
        scene.game.logs().Clear();
        scene.player->playerTurnIndex = c.turnIndex;
        scene.battle->extraDiceNextTurn = c.extraNextTurn;
        if (c.slowOnEnemy) scene.battle->e_AddOrUpdateNegativeBuff(negativebuff::b_053緩速, 1);
        if (c.windOnPlayer) scene.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_013隨風, 1);
        scene.battle->GenerateDicePool();
        const auto& pool = scene.player->dicePool;
        ASSERT_EQ(pool.size(), static_cast<size_t>(c.rolled + (c.passive ? 1 : 0))) << c.name;
        EXPECT_EQ(pool.back(), DieFace::QI) << c.name;  // the default book's passive die
        // Stops one short of the end, since the last die is the passive one and was not rolled.
        for (size_t i = 0; i + 1 < pool.size(); ++i) EXPECT_NE(pool[i], DieFace::ANY) << c.name;
        EXPECT_EQ(scene.player->maxDice, static_cast<int>(pool.size())) << c.name;
        EXPECT_EQ(scene.battle->extraDiceNextTurn, c.extraLeft) << c.name;
        // Compared with the flag rather than just expected, so a line logged without its buff
        // fails too.
        EXPECT_EQ(scene.Logged("[骰池] 敵人緩速，玩家額外+1顆骰子"), c.slowOnEnemy) << c.name;
        EXPECT_EQ(scene.Logged("[骰池] 隨風buff，玩家額外+1顆骰子"), c.windOnPlayer) << c.name;
    }
}

TEST(BattlePool, RollTalentsAddUpAndALegacyBookAddsNoPassiveDie) {
    {
        // Scoped so that this scene and its engine are gone before the second one is built.
        BattleScene scene;
        BattleScene::Options o;
        o.playerTalents = {"t_014"};  // OnRoll: +1 die, again at every roll
        scene.Start(o);
        // 3 rolled in turn 1, 1 from the talent and 1 passive.
        EXPECT_EQ(scene.player->dicePool.size(), 5u);
        scene.battle->player_endTurn();
        ASSERT_TRUE(scene.WaitForPlayerTurn());
        // Turn 2 has a base of 4. The talent has now fired at two rolls and its dice add up to 2,
        // and the passive die makes 7.
        EXPECT_EQ(scene.player->dicePool.size(), 4u + 2u + 1u);
    }
    BattleScene scene;
    BattleScene::Options o;
    o.book = "i9999";
    // The legacy table has to exist before the battle wakes and looks up its book, which is why it
    // is created in configure and not after Start.
    o.configure = [](BattleScene&) {
        auto* legacy = engine::GameObject::Create("legacy")->AddComponent<OneLegacyBook>();
        skill s1;
        s1.skillid = "old";
        s1.skill_dicecost = 2;
        legacy->list = {s1};
    };
    scene.Start(o);
    EXPECT_TRUE(scene.Logged("已載入秘笈 i9999 的 1 個技能（舊版）"));
    // Just the 3 dice of turn 1: a book from the legacy table brings no passive die.
    EXPECT_EQ(scene.player->dicePool.size(), 3u);
    EXPECT_TRUE(scene.game.logs().Contains(LogLevel::Warning, "[SkillLibrary] 找不到秘笈 ID: i9999"));
    // The legacy skill spends its dice from the pool, so spending them all ends the turn.
    scene.battle->calldice(2, "old", "舊招", 0);
    EXPECT_EQ(scene.player->dicePool.size(), 1u);
    scene.battle->calldice(1, "old", "舊招", 0);
    scene.game.StepSeconds(0.2f);  // the hit lands after its freeze
    // Either state will do, because the transition may already have passed into the enemy's turn
    // within the 0.2 s.
    EXPECT_TRUE(scene.battle->isTurnTransitioning || scene.battle->currentPhase == BattlePhase::EnemyTurn);
}

using F = DieFace;
// `indices` follow the order of the cost, not of the pool: jin then any on a pool of qi, jin gives
// {1, 0}. When the cost can't be met they still list the faces that were found, and `after` is the
// pool with just those removed. Paying therefore doesn't refuse by itself; usability has to be
// checked first.
struct CostCase {
    const char* name;
    std::vector<DieFace> pool, cost;
    bool has;
    std::vector<int> indices;
    std::vector<DieFace> after;
};

TEST(BattleFaceCost, UsabilityPaymentAndHighlightAgree) {
    const CostCase cases[] = {
        {"any takes the last die", {F::QI, F::JIN}, {F::JIN, F::ANY}, true, {1, 0}, {}},
        {"two any from one die", {F::JIN}, {F::ANY, F::ANY}, false, {0}, {}},
        {"two jin from one", {F::JIN, F::QI}, {F::JIN, F::JIN}, false, {0}, {F::QI}},
        {"jin qi from jin jin ding",
         {F::JIN, F::JIN, F::DING},
         {F::JIN, F::QI},
         false,
         {0},
         {F::JIN, F::DING}},
        {"jin qi from jin qi ding", {F::JIN, F::QI, F::DING}, {F::JIN, F::QI}, true, {0, 1}, {F::DING}},
        {"first of each face",
         {F::BIAN, F::QI, F::QI, F::BIAN},
         {F::QI, F::BIAN},
         true,
         {1, 0},
         {F::QI, F::BIAN}},
        {"no cost", {F::DING}, {}, true, {}, {F::DING}},
    };
    for (const CostCase& c : cases) {
        BattleScene scene;
        scene.Start({});
        battlemag& b = *scene.battle;
        engine::GameObject* labelObject = engine::GameObject::CreateWith<engine::RectTransform>("dice");
        b.剩餘DiceTMP = labelObject->AddComponent<engine::Label>();
        auto* button = engine::GameObject::Create("skill1")->AddComponent<battlemag_button>();
        button->mystate = buttonstate::技能_1;
        // Replaces the battle's buttons and, below, its skills, so slot 1 can only stand for the
        // skill under test.
        b.all_button = {button};
        skill s;
        s.skillid = "t";
        s.diceCostFaces = c.cost;
        s.skill_dicecost = static_cast<int>(c.cost.size());
        b.skills = {s};
        b.checkbutton();
        scene.SetPool(c.pool);
        // Has to follow SetPool, since canuse is judged against the pool as it is at this call.
        b.checkdice();
        EXPECT_EQ(button->canuse, c.has || c.cost.empty()) << c.name;
        EXPECT_EQ(b.HasRequiredFaces(c.pool, c.cost), c.has) << c.name;
        EXPECT_EQ(b.GetConsumeIndices(c.cost), c.indices) << c.name;
        b.HighlightDiceForSkill(c.cost);
        std::string expected;
        // Rebuilds the label by hand: jin, qi, ding with indices {0, 1} gives two coloured faces,
        // one plain face and " (3)". The count is the whole pool, so the highlight is read before
        // ConsumeFaces shrinks it.
        for (size_t i = 0; i < c.pool.size(); ++i) {
            bool lit = std::find(c.indices.begin(), c.indices.end(), static_cast<int>(i)) != c.indices.end();
            std::string sym = battlemag::DieFaceToText(c.pool[i]);
            expected += lit ? "<color=#33FF66>" + sym + "</color>" : sym;
        }
        EXPECT_EQ(b.剩餘DiceTMP->text(), expected + " (" + std::to_string(c.pool.size()) + ")") << c.name;
        b.isResolvingPlayerAction = true;  // keep an emptied pool from ending the turn here
        b.ConsumeFaces(c.cost);
        EXPECT_EQ(scene.player->dicePool, c.after) << c.name;
        EXPECT_EQ(scene.player->currentDice, static_cast<int>(c.after.size())) << c.name;
    }
}

// The pool can pay the single jin throughout, so the dice are never the reason for a refusal. The
// breakdown condition and then the MP are changed one at a time.
TEST(BattleFaceCost, MpAndCastConditionsMakeASkillUnusable) {
    BattleScene scene;
    scene.Start({});
    battlemag& b = *scene.battle;
    auto* button = engine::GameObject::Create("skill1")->AddComponent<battlemag_button>();
    button->mystate = buttonstate::技能_1;
    b.all_button = {button};
    skill s;
    s.skillid = "t";
    s.diceCostFaces = {F::JIN};
    s.skill_mpcost = 10;
    s.skillType = SkillType::Conditional;
    s.castCondition = CastCondition::EnemyBreakdown;
    b.skills = {s};
    b.checkbutton();
    scene.SetPool({F::JIN, F::QI});
    b.checkdice();
    EXPECT_FALSE(button->canuse);  // the enemy stands in stance
    scene.enemy->isBreakdown = true;
    b.checkdice();
    EXPECT_TRUE(button->canuse);
    // One below the cost of 10, with the enemy still broken down, so only the MP can turn the
    // button off again.
    scene.player->curMp = 9;
    b.checkdice();
    EXPECT_FALSE(button->canuse);
}

TEST(BattleRest, RestoresByInsightAtLeastOneTakesTheFirstDebuffAndEndsTheTurn) {
    // `hp` and `mp` are the gains, not the totals. Insight 0 still restores 1 of each.
    struct RestCase {
        float insight;
        int hp, mp;
    } cases[] = {{2, 2, 1}, {0, 1, 1}, {10, 10, 6}};
    for (const RestCase& c : cases) {
        BattleScene scene;
        scene.Start({});
        scene.record->悟性 = c.insight;
        scene.player->curHp = 50;
        scene.player->curMp = 10;
        // The order matters: the rest removes the debuff added first, so 破綻 goes and 虛弱 is the one
        // left.
        scene.battle->p_AddOrUpdateNegativeBuff(negativebuff::b_050破綻, 3);
        scene.battle->p_AddOrUpdateNegativeBuff(negativebuff::b_052虛弱, 3);
        scene.battle->player_click_rest();
        EXPECT_TRUE(scene.battle->restbutton_clicked);
        EXPECT_TRUE(scene.player->dicePool.empty());
        EXPECT_FALSE(scene.battle->isTurnTransitioning);  // a rest resolving keeps the turn
        scene.game.StepSeconds(0.2f);
        EXPECT_EQ(scene.player->curHp, 50 + c.hp) << c.insight;
        EXPECT_EQ(scene.player->curMp, 10 + c.mp) << c.insight;
        ASSERT_EQ(scene.player->negative_buff_list.size(), 1u);
        EXPECT_EQ(scene.player->negative_buff_list[0].buffstate, negativebuff::b_052虛弱);
        // Holds as soon as the rest has resolved, before the turn has passed to the enemy.
        EXPECT_TRUE(scene.battle->CheckCastCondition(CastCondition::LastTurnRest));
        scene.game.StepSeconds(1.5f);
        EXPECT_TRUE(scene.battle->isTurnTransitioning ||
                    scene.battle->currentPhase == BattlePhase::EnemyTurn);
    }
}

TEST(BattleReveal, AnEmptyPoolOrOneEmptiedMidwayReadsNoDieAndTheTutorialFollows) {
    BattleScene scene;
    BattleScene::Options o;
    o.tutorialMark = 0;
    scene.Start(o);
    EXPECT_EQ(scene.shown->tutorialShown, 1);
    // Emptied while the dice still roll: the reveal ends without reading past the pool.
    scene.battle->isPlayerTurnStarting = false;
    scene.battle->player_startTurn();
    EXPECT_TRUE(scene.battle->isDiceRevealing);
    // With this set, the pool emptied on the next line doesn't end the turn while the reveal is
    // still running.
    scene.battle->isResolvingPlayerAction = true;
    scene.player->dicePool.clear();
    EXPECT_TRUE(scene.StepUntil([&] { return !scene.battle->isDiceRevealing; }, 5));
    // An empty pool from the start.
    scene.battle->StartRoutine(scene.battle->ShowDicePoolAnimation());
    EXPECT_TRUE(scene.StepUntil([&] { return !scene.battle->isDiceRevealing; }, 5));
    // With the mark left at 0, each reveal that finishes shows the first step: the opening, the
    // one emptied midway and the one that began empty.
    EXPECT_EQ(scene.shown->tutorialShown, 3);
}

}  // namespace

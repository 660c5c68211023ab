// The enemy's turn through the headless host: the skill choice, use conditions, the damage roll,
// cooldown sequences, speech lines, the battle round, buff conversion, and exactly one result.
#include <gtest/gtest.h>

#include "BattleTestScene.h"

using namespace battletest;
using engine::LogLevel;
using engine::Random;

namespace {

// `cd` is the cooldown a skill takes on once it is used. `currentCD` is left at its default, so a
// skill built here is ready at once unless the test sets that field.
skill_ Skill(const char* name, int priority, int cd, UseCondition cond = UseCondition::Always,
             int damage = 10) {
    skill_ s;
    s.skillname = name;
    s.priority = priority;
    s.basicdamage = damage;
    s.cdtime = cd;
    s.useCondition = cond;
    return s;
}

// `expected` is an index into `list`, or -1 when the enemy can use nothing.
struct ChoiceCase {
    const char* name;
    std::vector<skill_> list;
    int enemyHp;
    int expected;
};

TEST(BattleEnemy, SkillChoiceByReadinessConditionAndPriority) {
    using U = UseCondition;
    // Despite its name, this sets the turns still to wait: any value above 0 keeps the skill out
    // of the choice.
    auto ready = [](skill_ s, int cd) {
        s.currentCD = cd;
        return s;
    };
    // Ready skills are tried in three steps: those whose special condition holds, then the Always
    // ones, then any ready skill, with priority deciding within a step. At 30 HP `b` wins with
    // priority 1 against 9 because its condition holds. At 80 HP with two false conditions and no
    // Always skill, `b` wins by 3 against 1.
    const ChoiceCase cases[] = {
        {"equal priority: the earlier", {Skill("a", 2, 0), Skill("b", 2, 0)}, 80, 0},
        {"true condition beats a higher Always",
         {Skill("a", 9, 0), Skill("b", 1, 0, U::SelfHpBelow50)},
         30,
         1},
        {"false condition: the Always one", {Skill("a", 1, 0), Skill("b", 9, 0, U::SelfHpBelow50)}, 80, 0},
        {"all false, none Always: highest ready",
         {Skill("a", 1, 0, U::SelfBreakdown), Skill("b", 3, 0, U::SelfHpBelow30)},
         80,
         1},
        {"cooling skills wait", {ready(Skill("a", 9, 2), 1), Skill("b", 1, 0)}, 80, 1},
        {"nothing ready", {ready(Skill("a", 9, 2), 2)}, 80, -1},
        {"no skills", {}, 80, -1},
    };
    for (const ChoiceCase& c : cases) {
        BattleScene scene;
        scene.Start({});
        scene.enemy->enemy_skill_list = c.list;
        scene.enemy->curHp = c.enemyHp;
        EXPECT_EQ(scene.battle->ChooseEnemySkill(), c.expected) << c.name;
    }
}

// The checks share one battle and build on each other: buffs added for one line are still there
// for the next, so the order of the steps matters.
TEST(BattleEnemy, UseConditionsTable) {
    using U = UseCondition;
    BattleScene scene;
    scene.Start({});
    battlemag& b = *scene.battle;
    // With a maximum of 100, 49 HP is 49 percent: under the 50 limit but not under the 30 one.
    scene.enemy->maxHP = 100;
    scene.enemy->curHp = 49;
    EXPECT_TRUE(b.CheckEnemyUseCondition(U::SelfHpBelow50));
    EXPECT_FALSE(b.CheckEnemyUseCondition(U::SelfHpBelow30));
    scene.player->curHp = 29;
    EXPECT_TRUE(b.CheckEnemyUseCondition(U::PlayerHpBelow30));
    EXPECT_TRUE(b.CheckEnemyUseCondition(U::PlayerNoBuff));
    b.p_AddOrUpdateNegativeBuff(negativebuff::b_051中毒, 2);
    EXPECT_TRUE(b.CheckEnemyUseCondition(U::PlayerNoBuff));  // debuffs do not count
    b.p_AddOrUpdatePositiveBuff(positivebuff::b_007護體, 2);
    EXPECT_TRUE(b.CheckEnemyUseCondition(U::PlayerHasBuff_護體));
    EXPECT_FALSE(b.CheckEnemyUseCondition(U::PlayerHasBuff_極意));
    EXPECT_FALSE(b.CheckEnemyUseCondition(U::PlayerNoBuff));
    // The enemy has no debuff yet; those given so far went to the player.
    EXPECT_FALSE(b.CheckEnemyUseCondition(U::SelfHasNegBuff));
    b.e_AddOrUpdateNegativeBuff(negativebuff::b_050破綻, 1);
    EXPECT_TRUE(b.CheckEnemyUseCondition(U::SelfHasNegBuff));
    b.current_round_note = 4;
    EXPECT_FALSE(b.CheckEnemyUseCondition(U::TurnGte5));
    b.current_round_note = 5;
    EXPECT_TRUE(b.CheckEnemyUseCondition(U::TurnGte5));
    // A condition value outside the enum counts as true, so an unknown number in the data does not
    // block a skill.
    EXPECT_TRUE(b.CheckEnemyUseCondition(static_cast<U>(42)));
}

// `roll` is the value handed to the damage roll in place of a random one, and `damage` is what the
// player really loses.
struct RollCase {
    const char* name;
    int base;
    float roll;
    bool weak, choke, huti;
    int damage;
};

TEST(BattleEnemy, DamageRollTruncatesThenDebuffsAndGuardRound) {
    // The roll itself is cut to a whole number, so 11.99 gives 11. The debuffs then multiply in
    // turn and the result is rounded: 10 becomes 8, then 5.6, and the player loses 6. A guarding
    // player takes 8 of 10.
    const RollCase cases[] = {
        {"bottom", 10, 8.0f, false, false, false, 8},
        {"just below the top", 10, 11.99f, false, false, false, 11},
        {"the top", 10, 12.0f, false, false, false, 12},
        {"zero base", 0, 0.0f, false, false, false, 0},
        {"weak and choked", 10, 10.0f, true, true, false, 6},  // 8, then 5.6
        {"guarded player", 10, 10.0f, false, false, true, 8},
    };
    for (const RollCase& c : cases) {
        BattleScene scene;
        scene.Start({});
        scene.enemy->enemy_skill_list = {Skill("x", 1, 0, UseCondition::Always, c.base)};
        if (c.weak) scene.battle->e_AddOrUpdateNegativeBuff(negativebuff::b_052虛弱, 3);
        if (c.choke) scene.battle->e_AddOrUpdateNegativeBuff(negativebuff::b_055窒息, 3);
        if (c.huti) scene.battle->p_AddOrUpdatePositiveBuff(positivebuff::b_007護體, 3);
        // This is read after the buffs are set and just before the attack, so the difference below
        // is the attack's alone.
        const int hp = scene.player->curHp;
        // The scripted value is queued right before the attack so that no earlier draw uses it up,
        // and cleared afterwards so that none is left for the next case.
        Random::ScriptFloats({c.roll});
        scene.battle->enemy_attack(0);
        scene.game.Step();
        Random::ClearScript();
        EXPECT_EQ(hp - scene.player->curHp, c.damage) << c.name;
        // The recorded damage includes the enemy's own debuffs but not the player's guard: 10 is
        // recorded while a guarded player loses 8.
        EXPECT_EQ(scene.battle->lastEnemyDamage, c.huti ? 10 : c.damage) << c.name;  // before the guard
    }
}

// Plays enemy turns from the player's turn; returns the damage values of the skills used.
std::vector<int> EnemyAttacks(BattleScene& scene, int turns) {
    std::vector<int> used;
    for (int t = 0; t < turns; ++t) {
        // Each turn starts with an empty log, so an attack line is not counted again on the next
        // turn.
        scene.game.logs().Clear();
        scene.battle->player_endTurn();
        // The fatal `ASSERT_` macros only work in functions returning void, so this helper uses
        // the non-fatal form.
        EXPECT_TRUE(scene.WaitForPlayerTurn());
        for (const auto& line : scene.game.logs().lines()) {
            const std::string& text = line.text;
            // `rfind` with position 0 tests for a prefix. The marker before the number is two
            // characters of three UTF-8 bytes each, hence the 6, and `stoi` stops at the first
            // character after the digits.
            if (text.rfind("使用了", 0) == 0) used.push_back(std::stoi(text.substr(text.find("造成") + 6)));
        }
    }
    return used;
}

TEST(BattleEnemy, CooldownsFallOnlyAfterOtherAttacksAndSkipNamesakes) {
    BattleScene scene;
    scene.Start({});
    // This is a reference to the enemy's own list, so the checks below see the cooldowns that the
    // battle changes.
    auto& list = scene.enemy->enemy_skill_list;
    list = {Skill("A", 5, 2, UseCondition::Always, 5), Skill("B", 1, 0, UseCondition::Always, 1),
            Skill("A", 0, 3, UseCondition::Always, 7)};
    list[2].currentCD = 3;
    // The large HP keeps the player alive through all the turns; a death would end the battle
    // early.
    scene.player->maxHP = scene.player->curHp = 10000;
    EXPECT_EQ(EnemyAttacks(scene, 1), std::vector<int>{5});
    EXPECT_EQ(list[0].currentCD, 2);  // on the enemy's own entry
    EXPECT_EQ(list[2].currentCD, 3);  // a namesake is not reduced by A's attack
    // The first A now waits 2 turns. B attacks twice for 1, and each attack lowers A by one, from
    // 2 to 0. On the fourth turn A is ready again and its priority 5 beats B's 1, so it hits for
    // 5.
    EXPECT_EQ(EnemyAttacks(scene, 3), (std::vector<int>{1, 1, 5}));
    EXPECT_EQ(scene.battle->current_round_note, 4);
}

// Skills that are all cooling, or whose names are empty in the interface language (authored in
// the other one only), still come back: the enemy passes while none is ready and then attacks.
TEST(BattleEnemy, CoolingAndNamelessSkillsComeBack) {
    struct CoolCase {
        const char* name;
        std::vector<skill_> list;
        std::vector<int> cooling;  // currentCD per skill at the start
        int turns;
        std::vector<int> used;  // damage of the skills used, turn by turn
    } cases[] = {
        {"every skill cooling",
         {Skill("A", 1, 2, UseCondition::Always, 3), Skill("B", 2, 3, UseCondition::Always, 4)},
         {2, 3},
         4,
         {3, 4}},
        {"one nameless skill cooling", {Skill("", 1, 2, UseCondition::Always, 3)}, {2}, 3, {3}},
        {"a nameless skill is no namesake of another",
         {Skill("", 1, 0, UseCondition::Always, 1), Skill("", 9, 3, UseCondition::Always, 6)},
         {0, 3},
         4,
         {1, 1, 1, 6}},
    };
    for (const CoolCase& c : cases) {
        // `EnemyAttacks` has a check of its own that knows nothing of the case, so the trace adds
        // the name to its failures.
        SCOPED_TRACE(c.name);
        BattleScene scene;
        scene.Start({});
        auto& list = scene.enemy->enemy_skill_list;
        list = c.list;
        // `cooling` must hold one value for each skill, as it is indexed by the skill's position.
        for (size_t i = 0; i < list.size(); ++i) list[i].currentCD = c.cooling[i];
        scene.player->maxHP = scene.player->curHp = 10000;
        EXPECT_EQ(EnemyAttacks(scene, c.turns), c.used);
        EXPECT_EQ(scene.battle->current_round_note, c.turns);  // a pass moves the round on too
    }
}

TEST(BattleEnemy, SpeechLineFollowsHalfHpWithIntegerDivision) {
    struct SpeechCase {
        int maxHp, hp;
        bool withLines;
        const char* line;
    } cases[] = {
        {100, 51, true, "start"}, {100, 50, true, "half"}, {101, 51, true, "start"},
        {101, 50, true, "half"},  {100, 90, false, "……"},
    };
    for (const SpeechCase& c : cases) {
        BattleScene scene;
        auto lib = std::make_shared<EnemyLibrary>();
        // The enemy is copied before it is changed, because the shipped library is shared with the
        // other tests.
        auto e = std::make_shared<EnemyData>(*Libraries::Shipped().enemies->GetEnemyById("e_bandit"));
        e->maxHP = c.maxHp;
        e->battleStartDialogue = c.withLines ? std::vector<std::string>{"start"} : std::vector<std::string>{};
        e->halfdeathDialogue = c.withLines ? std::vector<std::string>{"half"} : std::vector<std::string>{};
        lib->enemies.push_back(e);
        BattleScene::Options o;
        o.configure = [lib](BattleScene& s) { s.battle->enemyLibrary = lib; };
        scene.Start(o);
        scene.enemy->curHp = c.hp;
        scene.battle->player_endTurn();
        ASSERT_TRUE(scene.WaitForPlayerTurn());
        // Each enemy turn shows two texts in order: the thinking notice, then the chosen line.
        ASSERT_EQ(scene.shown->speech.size(), 2u);
        EXPECT_EQ(scene.shown->speech[0], "山賊正在思考……");
        EXPECT_EQ(scene.shown->speech[1], c.line) << c.maxHp << " " << c.hp;
    }
}

TEST(BattleEnemy, AMissingSpeechBubbleWarnsOnceAndTheTurnsGoOn) {
    BattleScene scene;
    BattleScene::Options o;
    o.configure = [](BattleScene& s) { s.shown->speechBubble = false; };
    scene.Start(o);
    scene.player->maxHP = scene.player->curHp = 10000;
    for (int turn = 0; turn < 2; ++turn) {
        scene.battle->player_endTurn();
        ASSERT_TRUE(scene.WaitForPlayerTurn());
    }
    EXPECT_TRUE(scene.shown->speech.empty());
    // The log is kept across both turns, so one warning in total means that the second turn did
    // not repeat it.
    size_t warnings = 0;
    for (const auto& line : scene.game.logs().lines())
        warnings += line.text.find("enemy_dialogue") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(scene.battle->current_round_note, 2);
}

struct ConvertCase {
    BuffType type;
    int id;
    bool toTarget;
    allskillbuff expected;
    bool warns;
};

TEST(BattleEnemy, EnemyBuffEntriesConvertAndOutOfRangeIdsNameNothing) {
    using A = allskillbuff;
    // Negative ids run from 0 to 5 and positive ones from 0 to 14; anything outside gives none
    // with a warning. A valid id aimed the other way, a debuff on oneself or a buff on the target,
    // also gives none but silently, since no matching value exists for it.
    const ConvertCase cases[] = {
        {BuffType::Negative, 0, true, A::賦予敵人_破綻, false},
        {BuffType::Negative, 5, true, A::賦予敵人_窒息, false},
        {BuffType::Positive, 0, false, A::賦予自身_連擊, false},
        {BuffType::Positive, 14, false, A::賦予自身_利牙, false},
        {BuffType::Negative, 2, false, A::none, false},
        {BuffType::Positive, 3, true, A::none, false},
        {BuffType::Negative, 6, true, A::none, true},
        {BuffType::Negative, 7, true, A::none, true},
        {BuffType::Positive, 15, false, A::none, true},
        {BuffType::Positive, -1, false, A::none, true},
    };
    for (const ConvertCase& c : cases) {
        // A fresh capture for each case keeps one case's warning out of the next one's count.
        engine::LogCapture logs;
        EXPECT_EQ(enemycontrol::ConvertToAllSkillBuff({c.type, c.id, 1, c.toTarget}), c.expected) << c.id;
        EXPECT_EQ(logs.Count(LogLevel::Warning), c.warns ? 1u : 0u) << c.id;
    }
}

TEST(BattleEnemy, APlayerKilledByAnAttackGetsOneLoseResult) {
    BattleScene scene;
    scene.Start({});
    scene.player->curHp = 1;
    scene.battle->player_endTurn();
    // The condition is never true, so the battle runs on to the time limit and a second result
    // would have time to show up.
    scene.StepUntil([] { return false; }, 8, false);
    EXPECT_EQ(scene.results, std::vector<bool>{false});
    EXPECT_EQ(scene.scenesLoaded, 1);  // the bandit's loss goes back to the previous place
}

TEST(BattleEnemy, AnEnemyKilledByTicksGetsOneWinResultAndDoesNotAttack) {
    BattleScene scene;
    scene.Start({});
    // With 2 HP left, the ticks of the two debuffs finish the enemy before it can attack.
    scene.enemy->curHp = 2;
    scene.battle->e_AddOrUpdateNegativeBuff(negativebuff::b_054內傷, 3);
    scene.battle->e_AddOrUpdateNegativeBuff(negativebuff::b_051中毒, 3);
    // The player's HP is compared as soon as the result arrives, because the fighters no longer
    // exist once the next scene has loaded.
    const int hp = scene.player->curHp;
    scene.battle->player_endTurn();
    scene.StepUntil([&] { return !scene.results.empty(); }, 8, false);
    EXPECT_EQ(scene.player->curHp, hp);
    scene.StepUntil([&] { return scene.scenesLoaded > 0; }, 8, false);  // the fighters go with the scene
    EXPECT_EQ(scene.results, std::vector<bool>{true});
    EXPECT_FALSE(scene.Logged("使用了"));
    EXPECT_EQ(scene.record->story_chapter, 1);  // the win's story position
    EXPECT_EQ(scene.record->story_group, 4);
    EXPECT_EQ(scene.scenesLoaded, 1);
}

struct ResultCase {
    const char* name;
    BattleResultAction action;
    float loadsAfter;  // seconds after the result; < 0: never
    const char* logged;
};

TEST(BattleEnemy, ResultActionsWaitThenLoadOrStay) {
    // The base wait is 1.5 seconds, and the last value of the action, 2, is added only when the
    // result screen is shown: 1.5 + 2 = 3.5. An empty or non-numeric target, or a game over, loads
    // nothing.
    const ResultCase cases[] = {
        {"no result screen", {BattleResultType::LoadScene, 2, 3, "1", false, 2}, 1.5f, ""},
        {"result screen", {BattleResultType::LoadScene, 2, 3, "1", true, 2}, 3.5f, ""},
        {"empty target stays", {BattleResultType::LoadScene, 2, 3, "", false, 2}, -1, ""},
        {"not a number stays", {BattleResultType::LoadScene, 2, 3, "two", false, 2}, -1, "目標場景不是整數"},
        {"game over stays", {BattleResultType::GameOver, 0, 0, "1", false, 2}, -1, "[battlemag] 遊戲結束"},
        {"return to previous", {BattleResultType::ReturnToPrevious, 0, 0, "", false, 2}, 1.5f, ""},
    };
    for (const ResultCase& c : cases) {
        BattleScene scene;
        auto lib = std::make_shared<EnemyLibrary>();
        auto e = std::make_shared<EnemyData>(*Libraries::Shipped().enemies->GetEnemyById("e_bandit"));
        e->onPlayerWin = c.action;
        lib->enemies.push_back(e);
        BattleScene::Options o;
        o.configure = [lib](BattleScene& s) { s.battle->enemyLibrary = lib; };
        scene.Start(o);
        scene.battle->HandleBattleResult(true);
        scene.battle->HandleBattleResult(true);  // once per battle
        float waited = 0;
        // Time is counted in frames of 1/60 second. The limit of 6 seconds lies well beyond the
        // longest expected wait of 3.5, so a case that should stay has had time to prove it.
        while (scene.scenesLoaded == 0 && waited < 6) {
            scene.game.Step();
            waited += 1.0f / 60;
        }
        if (c.loadsAfter < 0) {
            EXPECT_EQ(scene.scenesLoaded, 0) << c.name;
        } else {
            EXPECT_EQ(scene.scenesLoaded, 1) << c.name;
            EXPECT_NEAR(waited, c.loadsAfter, 0.1f) << c.name;
        }
        // An empty `logged` means that the case expects no particular message, so nothing is
        // checked.
        if (*c.logged) {
            EXPECT_TRUE(scene.Logged(c.logged)) << c.name;
        }
        // The story position is checked only where a scene is really loaded; group 3 comes from
        // the action's third value.
        if (c.action.resultType == BattleResultType::LoadScene && c.loadsAfter > 0) {
            EXPECT_EQ(scene.record->story_group, 3) << c.name;
        }
        // `HandleBattleResult` was called twice, so a single recorded result shows that the second
        // call did nothing.
        EXPECT_EQ(scene.results.size(), 1u) << c.name;
    }
}

}  // namespace

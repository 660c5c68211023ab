// Battle set-up through the headless host: derived stats, the book and enemy chosen, and the
// ways set-up can fail without stopping the battle.
#include <gtest/gtest.h>

#include "BattleTestScene.h"
#include "Script/battle/BattleStats.h"

using namespace battletest;
using engine::LogLevel;

namespace {

// A row holds five attribute inputs, then the five stats expected from them. The table fills it by
// position, so reordering fields here silently changes what the numbers in the rows mean.
struct StatCase {
    const char* name;
    float body, mind, strength, breath, insight;
    int hp, mp, minAtk, maxAtk;
    float crit;
};

TEST(BattleStatsTable, DerivedValuesRoundHalvesToEvenWithTheirFloorsAndCaps) {
    // The rows fit health = body x 10, mana = mind x 8, minimum attack = breath x 2, maximum
    // attack = strength x 3 and crit = insight x 0.005. So body 0.25 gives 2.5, which rounds to
    // the even 2, and mind 0.0625 gives 0.5, which rounds to 0. Health and maximum attack stop at
    // 1, mana and minimum attack at 0. With breath 5 and strength 1 the minimum would be 10 but is
    // held to the maximum, 3. Crit is capped at 0.3 yet has no floor: insight -5 gives -0.025.
    const StatCase cases[] = {
        {"new game", 10, 8, 4, 3, 2, 100, 64, 6, 12, 0.01f},
        {"all zero", 0, 0, 0, 0, 0, 1, 0, 0, 1, 0},
        {"halves to even", 0.25f, 0.0625f, 0.5f, 1.25f, 10, 2, 0, 2, 2,
         0.05f},  // R(2.5)=2, R(1.5)=2, min capped
        {"min above max", 10, 8, 1, 5, 2, 100, 64, 3, 3, 0.01f},
        {"crit cap", 10, 8, 4, 3, 100, 100, 64, 6, 12, 0.3f},
        {"negative", -5, -5, -5, -5, -5, 1, 0, 0, 1, -0.025f},
    };
    for (const StatCase& c : cases) {
        // A host for each row keeps one row's record from reaching the next.
        engine::HeadlessGame game;
        playerdata_* record = nullptr;
        game.LoadScene([&] { record = engine::GameObject::Create("p")->AddComponent<playerdata_>(); });
        record->體魄 = c.body;
        record->神識 = c.mind;
        record->勁道 = c.strength;
        record->氣脈 = c.breath;
        record->悟性 = c.insight;
        BattleStats s = BattleStats::From(*record, BattleStats::Rates{});
        EXPECT_EQ(s.maxHP, c.hp) << c.name;
        EXPECT_EQ(s.maxMp, c.mp) << c.name;
        EXPECT_EQ(s.basic_min_attack, c.minAtk) << c.name;
        EXPECT_EQ(s.basic_max_attack, c.maxAtk) << c.name;
        EXPECT_FLOAT_EQ(s.critRate, c.crit) << c.name;
    }
}

TEST(BattleSetup, NewGameRecordFightsTheStoredEnemyWithTheDefaultBook) {
    BattleScene scene;
    scene.Start({});
    battlemag& b = *scene.battle;
    EXPECT_EQ(b.current裝備秘笈ID, "i0000");
    EXPECT_EQ(b.skills.size(), 4u);
    EXPECT_EQ(scene.player->maxHP, 100);
    EXPECT_EQ(scene.player->curMp, 64);
    EXPECT_EQ(scene.player->basic_min_attack, 6);
    EXPECT_EQ(scene.player->basic_max_attack, 12);
    EXPECT_FLOAT_EQ(b.GetCritRate(), 0.01f);
    EXPECT_EQ(scene.enemy->name_, "山賊");
    EXPECT_EQ(scene.enemy->curHp, 80);
    EXPECT_EQ(scene.enemy->currentShield, 2);
    // Every enemy skill starts at its full cooldown.
    ASSERT_EQ(scene.enemy->enemy_skill_list.size(), 3u);
    EXPECT_EQ(scene.enemy->enemy_skill_list[1].currentCD, 2);
    // Start returns with the first player turn already counted.
    EXPECT_EQ(scene.player->playerTurnIndex, 1);
    EXPECT_EQ(scene.game.logs().Count(LogLevel::Warning), 0u);
}

struct FailureCase {
    const char* name;
    std::string battleId;
    bool withLibraries;
    const char* logged;  // expected line, empty for none
    std::string enemyName;
};

TEST(BattleSetup, FailuresLogAndTheBattleStillStarts) {
    const FailureCase cases[] = {
        {"no library", "e_bandit", false, "[battlemag] 未設定 EnemyLibrary，使用預設敵人資料", ""},
        {"empty id", "", true, "[battlemag] battleID 為空，無法載入敵人", ""},
        {"unknown id", "e_nobody", true, "[battlemag] 找不到敵人 ID: e_nobody", ""},
    };
    for (const FailureCase& c : cases) {
        BattleScene scene;
        BattleScene::Options o;
        o.battleId = c.battleId;
        o.withLibraries = c.withLibraries;
        scene.Start(o);
        EXPECT_TRUE(scene.Logged(c.logged)) << c.name;
        // No enemy data was applied, so the fighter keeps its own 100 health instead of the 80 the
        // stored bandit would bring.
        EXPECT_EQ(scene.battle->edata, nullptr) << c.name;
        EXPECT_EQ(scene.enemy->curHp, 100) << c.name;  // the fighter's own values
        EXPECT_TRUE(scene.PlayerReady()) << c.name;
    }
}

// The inner block ends the first scene, and its headless game, before the second is built.
TEST(BattleSetup, AnEmptyLibraryAndAnEnemyWithoutHpOrSkillsStillGiveABattle) {
    {
        BattleScene scene;
        BattleScene::Options o;
        // A library that exists but holds nothing gets past the missing-library case, so the
        // lookup itself reports the failure.
        o.configure = [](BattleScene& s) { s.battle->enemyLibrary = std::make_shared<EnemyLibrary>(); };
        scene.Start(o);
        EXPECT_TRUE(scene.Logged("[EnemyLibrary] 找不到敵人 ID: e_bandit"));
    }
    BattleScene scene;
    auto lib = std::make_shared<EnemyLibrary>();
    auto ghost = std::make_shared<EnemyData>();
    ghost->enemyId = "ghost";
    ghost->enemyName = "幽魂";
    // Zero health is warned about and raised to 1, so the enemy does not enter the battle already
    // dead. Its skill list is left empty for the turn check below.
    ghost->maxHP = 0;
    lib->enemies.push_back(ghost);
    BattleScene::Options o;
    o.battleId = "ghost";
    o.configure = [lib](BattleScene& s) { s.battle->enemyLibrary = lib; };
    scene.Start(o);
    EXPECT_TRUE(scene.game.logs().Contains(LogLevel::Warning, "敵人最大生命值 0 無效"));
    EXPECT_EQ(scene.enemy->maxHP, 1);
    // An enemy with no skill passes its turn and the battle comes back to the player.
    scene.battle->player_endTurn();
    // Asserted, because the checks below read the state after one full round: second player turn,
    // one round noted, and no health lost to an enemy that could not act.
    ASSERT_TRUE(scene.WaitForPlayerTurn());
    EXPECT_EQ(scene.player->playerTurnIndex, 2);
    EXPECT_EQ(scene.battle->current_round_note, 1);
    EXPECT_EQ(scene.player->curHp, scene.player->maxHP);
}

TEST(BattleSetup, WithoutAPresentationTheRulesRunAndSayWhy) {
    BattleScene scene;
    BattleScene::Options o;
    o.withPresentation = false;
    scene.Start(o);
    EXPECT_TRUE(scene.game.logs().Contains(LogLevel::Warning, "BattlePresentation"));
    // Ending the turn proves that the enemy's turn and the hand-back also complete without a
    // presentation, not just the set-up.
    scene.battle->player_endTurn();
    EXPECT_TRUE(scene.WaitForPlayerTurn());
}

}  // namespace

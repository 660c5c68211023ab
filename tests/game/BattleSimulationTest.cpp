// A thousand battles headless under a thousand seeds, against every enemy with every book: each
// ends with one result, no HP or MP below 0, nothing warned or failed, and a seed replays the
// same battle.
#include <gtest/gtest.h>

#include <chrono>

#include "BattleSimulator.h"

using battlesim::BattleRun;
using battlesim::BattleSimulator;

namespace {

// Every third battle also carries a set of player talents.
std::vector<std::string> TalentsFor(uint32_t seed) {
    switch (seed % 3) {
        case 0:
            return {"t_004", "t_011", "t_008", "t_005"};
        case 1:
            return {"t_002", "t_013", "t_014", "t_010", "t_012"};
        default:
            return {};
    }
}

TEST(BattleSimulation, AThousandSeedsEachEndOnceSoundlyAndReplay) {
    BattleSimulator sim;
    const auto enemies = sim.EnemyIds();
    const auto books = sim.BookIds();
    ASSERT_FALSE(enemies.empty());
    int wins = 0, turns = 0;
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t seed = 0; seed < 1000; ++seed) {
        const std::string& enemy = enemies[seed % enemies.size()];
        const std::string& book = books[(seed / enemies.size()) % books.size()];
        BattleRun run = sim.Run(seed, enemy, book, TalentsFor(seed));
        ASSERT_TRUE(run.ended) << "seed " << seed << " " << enemy << " " << book << ": results "
                               << run.results << " after " << run.frames << " frames";
        ASSERT_EQ(run.results, 1) << seed;
        ASSERT_LE(run.storyLoads, 1) << seed;
        ASSERT_TRUE(run.valuesSound) << seed;
        ASSERT_EQ(run.warnings + run.errors, 0u)
            << seed << " " << enemy << " " << book << ": " << run.firstProblem;
        wins += run.playerWon;
        turns += run.playerTurns;
        if (seed % 97 == 0) {
            BattleRun again = sim.Run(seed, enemy, book, TalentsFor(seed));
            EXPECT_EQ(again.trace, run.trace) << seed;
            EXPECT_EQ(again.frames, run.frames) << seed;
            // The same battle at 60 frames a second: the same log, line for line.
            BattleRun smooth = sim.Run(seed, enemy, book, TalentsFor(seed), 1.0f / 60.0f);
            EXPECT_EQ(smooth.trace, run.trace) << seed;
            EXPECT_EQ(smooth.playerWon, run.playerWon) << seed;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("1000 battles: %d won by the player, %d player turns, %.2f s\n", wins, turns, seconds);
    EXPECT_GT(wins, 0);
    EXPECT_LT(wins, 1000);
}

}  // namespace

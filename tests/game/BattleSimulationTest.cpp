// A thousand battles headless under a thousand seeds, against every enemy with every book: each
// ends with one result, no HP or MP below 0, nothing warned or failed, and a seed replays the
// same battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "BattleSimulator.h"
#include "platform/io/DataAsset.h"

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
    int wins = 0, turns = 0, mostPresses = 0;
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
        mostPresses = std::max(mostPresses, run.mostPressesInATurn);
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
    std::printf("1000 battles: %d won by the player, %d player turns, at most %d presses a turn, %.2f s\n",
                wins, turns, mostPresses, seconds);
    EXPECT_GT(wins, 0);
    EXPECT_LT(wins, 1000);
    // The simulator's bound on presses never cuts a turn of the shipped content short.
    EXPECT_LT(mostPresses, BattleSimulator::kMaxPressesPerTurn);
}

// A skill that costs no die and no MP (fuzzed data can hold one) is usable for the whole turn and
// deals nothing: the simulator stops pressing it and rests, so the battle goes on turn by turn.
TEST(BattleSimulation, AFreeSkillIsPressedABoundedNumberOfTimesATurn) {
    BattleSimulator sim;
    auto book = std::make_shared<SkillBookData>();
    ASSERT_TRUE(engine::DataAsset::Read(R"({"bookId": "free", "skills": [{"skillId": "s_free",
        "diceCost": 0, "mpCost": 0, "powerPercent": 100, "diceCostFaces": []}]})",
                                        "free", *book));
    auto books = std::make_shared<SkillLibrary>();
    books->skillBooks.push_back(book);
    sim.SetLibraries(BattleContent::LoadEnemyLibrary(), books, BattleContent::LoadTalentLibrary());
    sim.maxTurns = 3;
    BattleRun run = sim.Run(7, "e_bandit", "free");
    EXPECT_EQ(run.mostPressesInATurn, BattleSimulator::kMaxPressesPerTurn + 1);  // and the rest
    EXPECT_GT(run.playerTurns, 3);
    EXPECT_LT(run.frames, 2000);
}

}  // namespace

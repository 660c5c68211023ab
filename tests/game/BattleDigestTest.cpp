// A seed plays the same battle on every processor and standard library, and whatever is shown:
// 200 seeded battles through the real rules leave per-turn digests (HP, MP, dice, buffs, the
// enemy's choices) that must match the digest file kept with the tests, and a battle played with
// no presentation at all matches the one played with it, turn by turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "BattleSimulator.h"

using battlesim::BattleRun;
using battlesim::BattleSimulator;

namespace {

const char* const kDigestFile = JIANGHU_FIXTURES "/battle_digests.txt";

struct Pairing {
    std::string enemy, book;
};
Pairing PairingFor(const BattleSimulator& sim, uint32_t seed) {
    const auto enemies = sim.EnemyIds();
    const auto books = sim.BookIds();
    return {enemies[seed % enemies.size()], books[(seed / enemies.size()) % books.size()]};
}

// The battle's digest: each turn's digest folded in order, with the number of turns.
std::string BattleLine(uint32_t seed, const Pairing& p, const BattleRun& run) {
    uint64_t h = 14695981039346656037ull;
    for (uint64_t d : run.turnDigests) h = battlesim::Fnv1a(std::to_string(d), h);
    std::ostringstream line;
    line << seed << ' ' << p.enemy << ' ' << p.book << ' ' << run.turnDigests.size() << ' ' << std::hex << h;
    return line.str();
}

TEST(BattleDigest, TwoHundredSeedsMatchTheKeptDigests) {
    BattleSimulator sim;
    std::vector<std::string> lines;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        const Pairing p = PairingFor(sim, seed);
        const BattleRun run = sim.Run(
            seed, p.enemy, p.book,
            seed % 2 ? std::vector<std::string>{"t_002", "t_013", "t_014"} : std::vector<std::string>{});
        ASSERT_TRUE(run.ended) << seed;
        lines.push_back(BattleLine(seed, p, run));
    }
    // BATTLE_DIGEST_WRITE=<file> writes the digests of this build, to renew the kept file after a
    // change of the rules or the content that is meant to change battles.
    if (const char* out = std::getenv("BATTLE_DIGEST_WRITE")) {
        std::ofstream file(out);
        for (const std::string& l : lines) file << l << '\n';
    }
    std::ifstream kept(kDigestFile);
    ASSERT_TRUE(kept) << kDigestFile;
    std::string line;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        ASSERT_TRUE(std::getline(kept, line)) << "the digest file ends before seed " << seed;
        if (line == lines[seed]) continue;
        // Say where the battle parts: its turns as text.
        sim.keepStates = true;
        const Pairing p = PairingFor(sim, seed);
        const BattleRun run = sim.Run(
            seed, p.enemy, p.book,
            seed % 2 ? std::vector<std::string>{"t_002", "t_013", "t_014"} : std::vector<std::string>{});
        std::string turns;
        for (const std::string& t : run.turnStates) turns += "\n  " + t;
        FAIL() << "seed " << seed << ": kept \"" << line << "\", played \"" << lines[seed] << "\"" << turns;
    }
}

// The speech bubble, numbers and effects are presentation: a battle without any presentation
// object makes the same rules draws and plays the same turns.
TEST(BattleDigest, ABattleWithoutPresentationPlaysTheSameTurns) {
    BattleSimulator sim;  // one engine: two alive at once would share the engine's globals
    for (uint32_t seed = 0; seed < 40; ++seed) {
        const Pairing p = PairingFor(sim, seed);
        sim.withPresentation = true;
        const BattleRun a = sim.Run(seed, p.enemy, p.book);
        sim.withPresentation = false;
        const BattleRun b = sim.Run(seed, p.enemy, p.book);
        ASSERT_TRUE(a.ended && b.ended) << seed;
        EXPECT_EQ(a.turnDigests, b.turnDigests) << "seed " << seed << " " << p.enemy << " " << p.book;
        EXPECT_EQ(a.playerWon, b.playerWon) << seed;
    }
}

}  // namespace

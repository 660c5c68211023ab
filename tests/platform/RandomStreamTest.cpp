// The portable random streams: fixed outputs for a seed (the same on every library and
// processor), and a cosmetic stream that never moves the rules stream.
#include <gtest/gtest.h>

#include <set>

#include "platform/app/Random.h"
#include "platform/app/RandomStream.h"

using namespace engine;

TEST(RandomStream, ASeedGivesTheseDrawsEverywhere) {
    RandomStream ints(42);
    std::vector<int> drawn;
    for (int i = 0; i < 6; ++i) drawn.push_back(ints.Range(0, 100));
    // Changing the generator, or how many draws a Range uses, breaks these values and with them
    // everything replayed from a seed.
    EXPECT_EQ(drawn, (std::vector<int>{72, 63, 66, 97, 3, 4}));
    RandomStream raw(7);
    EXPECT_EQ(raw.NextU32(), 859246553u);
    EXPECT_EQ(raw.NextU32(), 3894169711u);
    RandomStream unit(42);
    // This agrees with the first integer above: seed 42 gives 0.728, and the first draw from 0 to
    // 100 is 72.
    EXPECT_FLOAT_EQ(unit.Unit(), 0.728330493f);
}

TEST(RandomStream, RangesKeepTheirEndsAcrossTheWholeIntSpan) {
    RandomStream s(3);
    EXPECT_EQ(s.Range(4, 4), 4);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        // The width of this range is 2^32 - 1, which doesn't fit an int, so it has to be computed
        // unsigned.
        int v = s.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
        seen.insert(s.Range(-2, 2));
    }
    // The upper end is excluded for ints. The float overload below may return either end.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
    for (int i = 0; i < 1000; ++i) {
        float f = s.Range(0.8f * 10, 1.2f * 10);
        ASSERT_GE(f, 8.0f);
        ASSERT_LE(f, 12.0f);
    }
}

TEST(RandomStream, CosmeticDrawsLeaveTheRulesStreamAlone) {
    Random::InitState(11);
    // A braced list is evaluated from left to right, so the draws are stored in order.
    int expected[3] = {Random::Range(0, 1000), Random::Range(0, 1000), Random::Range(0, 1000)};
    Random::InitState(11);
    CosmeticRandom::InitState(1);
    for (int i = 0; i < 3; ++i) {
        // If the two shared any state, these 17 draws would shift the next rules draw.
        for (int k = 0; k < 17; ++k) (void)CosmeticRandom::Range(0.5f, 1.5f);
        EXPECT_EQ(Random::Range(0, 1000), expected[i]);
    }
}

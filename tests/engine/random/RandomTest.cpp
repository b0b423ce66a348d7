// Uniform draws: bounds, coverage, seeding and empty ranges.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/Engine.h"
#include "engine/random/Random.h"

using namespace vorn;

// Checks RandomSource, and the static Random beside it, for half-open ranges, degenerate ranges
// and repeatable draws, using fixed seeds so that each run sees the same numbers.
TEST(RandomSourceTest, IntegersCoverTheHalfOpenRange) {
    RandomSource r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // Comparing whole sets catches a value outside the range as well as one that is never drawn.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomSourceTest, FloatsStayBelowTheTop) {
    RandomSource r(11);
    // The start values are reversed around the range, so the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = r.Range(0.5f, 0.51f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LT(v, 0.51f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.501f);  // both ends of the range are reached
    EXPECT_GT(hi, 0.509f);
}

TEST(RandomSourceTest, EmptyOrBrokenRangesGiveTheirMinimum) {
    RandomSource r(3);
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(5, 1), 5);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(r.Range(0.0f, std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(RandomSourceTest, TheSameSeedGivesTheSameDraws) {
    ManualClock clock;
    Engine engine{clock};
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 100));
    RandomSource same(42);
    std::vector<int> b;
    for (int i = 0; i < 20; ++i) b.push_back(same.Range(0, 100));
    // Equality holds only if the static Random and a separate source turn seed 42 into the same
    // sequence.
    EXPECT_EQ(a, b);
}

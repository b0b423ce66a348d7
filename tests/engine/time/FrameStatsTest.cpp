// Frame pacing figures: median, 99th percentile and the steady rate, over a sliding window.
#include <gtest/gtest.h>

#include <limits>

#include "engine/time/FrameStats.h"

namespace vorn {
namespace {

TEST(FrameStats, AnEvenRunIsSteadyAtItsOwnRate) {
    FrameStats s(100);
    for (int i = 0; i < 600; ++i) s.Add(1.0 / 60);
    FrameStats::Summary f = s.Summarise();
    EXPECT_EQ(f.frames, 600u);
    EXPECT_NEAR(f.p50, 1.0 / 60, 1e-12);
    EXPECT_NEAR(f.p99, 1.0 / 60, 1e-12);
    EXPECT_NEAR(f.steadyRate, 60, 1e-9);
}

TEST(FrameStats, RareHitchesUnderOnePercentOfTheTimeLeaveTheRateAndTheirShareSetsIt) {
    struct Case {
        int hitches;  // 50 ms frames among 1000 of 10 ms
        double steadyRate;  // frames a second
    } cases[] = {
        {1, 100},  // 0.05 s of 10.04 s: under 1 %, the budget stays at 10 ms
        {2, 100},  // 0.1 s of 10.08 s: still under 1 %
        {3, 20},  // 0.15 s of 10.12 s: over; 50 ms is the budget they keep
        {5, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitches);
        FrameStats s(1000);
        for (int i = 0; i < 1000; ++i) s.Add(i % (1000 / c.hitches) == 7 ? 0.05 : 0.01);
        FrameStats::Summary f = s.Summarise();
        EXPECT_NEAR(f.steadyRate, c.steadyRate, 1e-9);
        EXPECT_NEAR(f.p50, 0.01, 1e-12);
    }
}

TEST(FrameStats, OnlyTheLastWindowCountsAndBadTimesAreIgnored) {
    FrameStats s(1);
    for (int i = 0; i < 100; ++i) s.Add(0.1);  // a slow spell, long gone
    for (int i = 0; i < 200; ++i) s.Add(0.01);
    s.Add(-1);
    s.Add(std::numeric_limits<double>::quiet_NaN());
    FrameStats::Summary f = s.Summarise();
    EXPECT_NEAR(f.seconds, 1, 0.011);
    EXPECT_NEAR(f.p99, 0.01, 1e-12);
    EXPECT_NEAR(f.steadyRate, 100, 1e-9);
    s.Clear();
    EXPECT_EQ(s.Summarise().frames, 0u);
    EXPECT_EQ(s.Summarise().steadyRate, 0);
}

}  // namespace
}  // namespace vorn

// Points, names and combos of stunts, and the designer file's checks.
#include <gtest/gtest.h>

#include <climits>

#include "game/gameplay/StuntRules.h"
#include "game/gameplay/StuntScorer.h"

namespace vorn {
namespace {

// Scores hand-made flights and compares the points, the name and the running totals with figures
// worked out beforehand. Flight packs air time, rotation counts, landing and two clock times into
// one record; Score turns that into an award, while the scorer keeps the total and the chain from
// call to call. Tests of the chain therefore feed one scorer in time order. The last test reads
// the rules from JSON, where a bad value is reported and the default stays in force.
StuntFlight Flight(float air, int front, int back, int rolls, int spins, StuntLanding landing = StuntLanding::Clean,
                   double takeOff = 0, double landed = 0) {
    StuntFlight f;
    f.airTime = air;
    f.frontFlips = front;
    f.backFlips = back;
    f.rolls = rolls;
    f.spins = spins;
    f.landing = landing;
    f.takeOffAt = takeOff;
    f.landedAt = landed;
    return f;
}

TEST(StuntScorer, OneFlightEarnsItsPointsTimesItsCombo) {
    // The rules of the shipped file: 100 a second of air, 500 a flip, 400 a roll, 300 a spin, each
    // rotation and kind beyond the first +0.5, at most ×5, a rough landing half.
    struct Case {
        StuntFlight flight;
        const char* name;
        int points;
    };
    // Air counts as a kind of its own: two backflips give 1 + 0.5 for the second flip + 0.5 for
    // the second kind = ×2, so (1000 + 150) × 2 = 2300. Fractions are cut, not rounded: 0.99 s
    // reads as 0.9, and (500 + 300 + 99) × 2.5 = 2247.5 pays 2247.
    const Case cases[] = {
        {Flight(1.5f, 0, 0, 0, 0), "1.5 s AIR", 150},
        {Flight(1.5f, 0, 2, 0, 0), "DOUBLE BACKFLIP + 1.5 s AIR \u00d72", 2300},
        {Flight(1.2f, 0, 1, 1, 0), "BACKFLIP + BARREL ROLL + 1.2 s AIR \u00d72.5", 2550},
        {Flight(0.99f, 1, 0, 0, 1), "FRONTFLIP + FLAT SPIN + 0.9 s AIR \u00d72.5", 2247},
        {Flight(2.0f, 3, 0, 0, 0), "TRIPLE FRONTFLIP + 2.0 s AIR \u00d72.5", 4250},
        {Flight(2.5f, 5, 0, 0, 0), "5\u00d7 FRONTFLIP + 2.5 s AIR \u00d73.5", 9625},
        {Flight(3.0f, 0, 0, 9, 0), "9\u00d7 BARREL ROLL + 3.0 s AIR \u00d75", 19500},
        {Flight(1.5f, 0, 2, 0, 0, StuntLanding::Rough), "DOUBLE BACKFLIP + 1.5 s AIR \u00d72", 1150},
        {Flight(1.5f, 0, 2, 0, 0, StuntLanding::Crashed), "DOUBLE BACKFLIP + 1.5 s AIR \u00d72", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh scorer: its total must equal the one award, and no chain may
        // carry over from the row before.
        StuntScorer scorer;
        StuntAward a = scorer.Score(c.flight);
        EXPECT_EQ(a.name, c.name);
        EXPECT_EQ(a.points, c.points);
        EXPECT_EQ(scorer.total(), c.points);
        EXPECT_EQ(scorer.stunts(), c.points > 0 ? 1 : 0);
    }
}

TEST(StuntScorer, CleanLandingsChainWhenTheNextTakesOffWithinTheWindow) {
    StuntScorer scorer;
    // One second of air each (100 points); the chain adds 0.5 per landing chained before.
    EXPECT_EQ(scorer.Score(Flight(1, 0, 0, 0, 0, StuntLanding::Clean, 9, 10)).points, 100);
    EXPECT_EQ(scorer.Score(Flight(1, 0, 0, 0, 0, StuntLanding::Clean, 12.0, 13)).points, 150);  // 2.0 s on the ground
    EXPECT_EQ(scorer.Score(Flight(1, 0, 0, 0, 0, StuntLanding::Clean, 14.5, 15.5)).points, 200);
    EXPECT_EQ(scorer.Score(Flight(1, 0, 0, 0, 0, StuntLanding::Clean, 17.52, 18.5)).points, 100);  // 2.02 s: broken
    EXPECT_EQ(scorer.total(), 550);
}

TEST(StuntScorer, ARoughLandingOrACrashBreaksTheChain) {
    for (StuntLanding breaker : {StuntLanding::Rough, StuntLanding::Crashed}) {
        SCOPED_TRACE(static_cast<int>(breaker));
        StuntScorer scorer;
        scorer.Score(Flight(1, 0, 0, 0, 0, StuntLanding::Clean, 0, 1));
        EXPECT_EQ(scorer.Score(Flight(1, 0, 0, 0, 0, StuntLanding::Clean, 1.5, 2.5)).points, 150);
        // Only half a second lies between these flights, well inside the window, so nothing but
        // the kind of landing can end the chain.
        scorer.Score(Flight(1, 0, 0, 0, 0, breaker, 3, 4));
        EXPECT_EQ(scorer.Score(Flight(1, 0, 0, 0, 0, StuntLanding::Clean, 4.5, 5.5)).points, 100);
    }
}

TEST(StuntScorer, TheTotalAndItsCoinsNeverWrap) {
    StuntRules rules;
    rules.pointsPerAirSecond = 100000;
    rules.maxMultiplier = 100;
    StuntScorer scorer(rules);
    // Ten seconds at 100000 a second are 1000000 points before any multiplier, so 5000 flights
    // come to at least 5000000000, more than twice INT_MAX.
    for (int i = 0; i < 5000; ++i) scorer.Score(Flight(10, 0, 0, 0, 0));
    EXPECT_EQ(scorer.total(), INT_MAX);
    EXPECT_EQ(scorer.coins(), INT_MAX / rules.pointsPerCoin);
}

TEST(StuntRules, TheFileIsCheckedKeyByKey) {
    std::vector<std::string> problems;
    StuntRules r = StuntRules::FromJson(nlohmann::json::parse(R"({"flipPoints": 750, "pointsPerCoin": 25})"), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(r.flipPoints, 750);
    EXPECT_EQ(r.pointsPerCoin, 25);

    problems.clear();
    r = StuntRules::FromJson(nlohmann::json::parse(
                                 R"({"flipPoints": "many", "pointsPerCoin": 0, "minAirTime": -1, "flipz": 1,
                                     "cleanUprightDegrees": 80, "crashTiltDegrees": 60})"),
                             problems);
    // Four keys give one problem each: a text, a zero, a negative number and an unknown name. The
    // two angles give the fifth together, since 80 is above 60, and both fall back to their
    // defaults.
    EXPECT_EQ(problems.size(), 5u);
    StuntRules defaults;
    EXPECT_EQ(r.flipPoints, defaults.flipPoints);
    EXPECT_EQ(r.pointsPerCoin, defaults.pointsPerCoin);
    EXPECT_EQ(r.minAirTime, defaults.minAirTime);
    EXPECT_EQ(r.cleanUprightDegrees, defaults.cleanUprightDegrees);
    EXPECT_EQ(r.crashTiltDegrees, defaults.crashTiltDegrees);

    problems.clear();
    // The root has to be an object; an array yields one problem for the whole file.
    StuntRules::FromJson(nlohmann::json::array(), problems);
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace vorn

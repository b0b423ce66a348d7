// The stunt detector on made-up steps: its thresholds on both sides, the landing's window, hazards,
// and that only the spin physics gave the body counts, whatever its pose does.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "game/gameplay/StuntDetector.h"

namespace vorn {
namespace {

constexpr float kStep = 0.02f;

struct Steps {
    StuntDetector detector;
    std::optional<StuntFlight> judged;

    explicit Steps(StuntRules rules = {}) : detector(rules) {}
    // n steps of one sample; keeps the first stunt judged.
    void Run(int n, StuntSample s) {
        s.dt = kStep;
        for (int i = 0; i < n; ++i)
            if (auto f = detector.Step(s); f && !judged) judged = f;
    }
    static StuntSample Ground() {
        StuntSample s;
        s.wheelsGrounded = 4;
        return s;
    }
    static StuntSample Air(glm::vec3 spin = glm::vec3(0), glm::quat pose = glm::quat(1, 0, 0, 0)) {
        StuntSample s;
        s.angularVelocity = spin;
        s.rotation = pose;
        return s;
    }
};

TEST(StuntDetector, AFlightShorterThanTheMinimumIsNoStunt) {
    // 0.3 s is 15 steps: 14 is a hop, 15 a stunt.
    for (int steps : {14, 15}) {
        SCOPED_TRACE(steps);
        Steps t;
        t.Run(5, Steps::Ground());
        t.Run(steps, Steps::Air());
        t.Run(5, Steps::Ground());
        ASSERT_EQ(t.judged.has_value(), steps == 15);
        if (t.judged) {
            EXPECT_NEAR(t.judged->airTime, 0.3f, 1e-4f);
            EXPECT_EQ(t.judged->landing, StuntLanding::Clean);
        }
    }
}

TEST(StuntDetector, AllWheelsDownWithinTheWindowIsCleanAndLaterIsRough) {
    // Touchdown on two wheels, the other two 0.24 s or 0.26 s later (12 or 13 steps).
    for (int late : {12, 13}) {
        SCOPED_TRACE(late);
        Steps t;
        t.Run(30, Steps::Air());
        StuntSample two = Steps::Ground();
        two.wheelsGrounded = 2;
        t.Run(late + 1, two);
        t.Run(3, Steps::Ground());
        ASSERT_TRUE(t.judged);
        EXPECT_EQ(t.judged->landing, late == 12 ? StuntLanding::Clean : StuntLanding::Rough);
    }
}

TEST(StuntDetector, TheTiltAtTouchdownDecidesCleanRoughOrCrashed) {
    struct Case {
        float degrees;
        StuntLanding landing;
    };
    for (Case c : {Case{29, StuntLanding::Clean}, Case{31, StuntLanding::Rough}, Case{74, StuntLanding::Rough},
                   Case{76, StuntLanding::Crashed}, Case{180, StuntLanding::Crashed}}) {
        SCOPED_TRACE(c.degrees);
        glm::quat tipped = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 0, 1));
        Steps t;
        t.Run(30, Steps::Air({}, tipped));
        StuntSample down = Steps::Ground();
        down.rotation = tipped;
        down.bodyTouched = c.degrees > 90;  // on its roof only the body can touch
        down.wheelsGrounded = c.degrees > 90 ? 0 : 4;
        t.Run(1, down);
        ASSERT_TRUE(t.judged);
        EXPECT_EQ(t.judged->landing, c.landing);
    }
}

TEST(StuntDetector, TheTiltIsMeasuredFromTheGroundItLandsOn) {
    // Level with a 25° slope, 25° off the world's up: clean. Tipped the other way: 50° off it.
    glm::vec3 slope = glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0)) * glm::vec3(0, 1, 0);
    for (float pitch : {25.0f, -25.0f}) {
        Steps t;
        glm::quat pose = glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
        t.Run(30, Steps::Air({}, pose));
        StuntSample down = Steps::Ground();
        down.rotation = pose;
        down.groundNormal = slope;
        t.Run(1, down);
        ASSERT_TRUE(t.judged);
        EXPECT_EQ(t.judged->landing, pitch > 0 ? StuntLanding::Clean : StuntLanding::Rough);
    }
}

TEST(StuntDetector, TurnsAreWholeTurnsOfTheSpinAboutEachOwnAxis) {
    // One turn and a bit about the side axis nose-down, while the pose is tipped 90° to the side:
    // the turn is taken about the car's own axis, not the world's.
    glm::quat onSide = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    glm::vec3 sideAxisWorld = onSide * glm::vec3(1, 0, 0);
    const float rate = 1.1f * 6.2831853f / (50 * kStep);  // 1.1 turns over 50 steps
    Steps t;
    t.Run(50, Steps::Air(sideAxisWorld * rate, onSide));
    t.Run(1, Steps::Ground());
    ASSERT_TRUE(t.judged);
    EXPECT_EQ(t.judged->frontFlips, 1);
    EXPECT_EQ(t.judged->backFlips, 0);
    EXPECT_EQ(t.judged->rolls, 0);
    EXPECT_EQ(t.judged->spins, 0);
}

TEST(StuntDetector, RockingBackAndForthCountsNothing) {
    const float rate = 0.8f * 6.2831853f / (25 * kStep);  // 0.8 turns each way
    Steps t;
    t.Run(25, Steps::Air({rate, 0, 0}));
    t.Run(25, Steps::Air({-rate, 0, 0}));
    t.Run(1, Steps::Ground());
    ASSERT_TRUE(t.judged);
    EXPECT_EQ(t.judged->frontFlips + t.judged->backFlips, 0);
    EXPECT_NEAR(t.judged->turned.x, 0, 1e-3f);
}

TEST(StuntDetector, APoseTurnedByCodeWithoutSpinIsNoFlip) {
    // The landing helpers turn the body themselves: two whole turns of pose, no spin.
    Steps t;
    for (int i = 0; i < 60; ++i) {
        float a = 2 * 6.2831853f * static_cast<float>(i) / 60.0f;
        t.Run(1, Steps::Air({}, glm::angleAxis(a, glm::vec3(1, 0, 0))));
    }
    t.Run(1, Steps::Ground());
    ASSERT_TRUE(t.judged);
    EXPECT_EQ(t.judged->rotations(), 0);
}

TEST(StuntDetector, AHazardInFlightOrLandingLosesTheStunt) {
    for (bool inLanding : {false, true}) {
        SCOPED_TRACE(inLanding);
        Steps t;
        t.Run(30, Steps::Air());
        StuntSample zone = inLanding ? Steps::Ground() : Steps::Air();
        if (inLanding) {
            zone.wheelsGrounded = 2;
            t.Run(1, zone);
        }
        zone.hazard = true;
        t.Run(1, zone);
        ASSERT_TRUE(t.judged);
        EXPECT_EQ(t.judged->landing, StuntLanding::Crashed);
    }
}

TEST(StuntDetector, NothingTakesOffWhileTheRunIsStopped) {
    // A parked car hangs in the air with its wheels off: no flight, however long.
    Steps t;
    StuntSample parked = Steps::Air();
    parked.hazard = true;
    t.Run(200, parked);
    t.Run(5, Steps::Ground());
    EXPECT_FALSE(t.judged);
    EXPECT_EQ(t.detector.phase(), StuntDetector::Phase::Ground);
}

TEST(StuntDetector, AResetForgetsTheFlight) {
    Steps t;
    t.Run(40, Steps::Air({5, 0, 0}));
    t.detector.Reset();
    t.Run(5, Steps::Ground());
    EXPECT_FALSE(t.judged);
}

}  // namespace
}  // namespace vorn

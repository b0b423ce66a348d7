#include <gtest/gtest.h>

#include "support/SceneFixture.h"

namespace vorn {
namespace {

using test::SceneFixture;

struct StepCounter : Behaviour {
    int steps = 0;
    double dt = 0;
    void FixedUpdate() override {
        ++steps;
        // During a fixed step deltaTime is the length of the step, not that of the frame.
        dt = Time::deltaTime();
    }
};

class TimeSteps : public SceneFixture {
protected:
    StepCounter* counter = GameObject::Create("c").AddComponent<StepCounter>();
};

TEST_F(TimeSteps, PhysicsStepsAreTwentyMillisecondsOfScaledTime) {
    Advance(1.0);
    EXPECT_EQ(counter->steps, 50);
    EXPECT_DOUBLE_EQ(counter->dt, 0.02);
    Time::SetTimeScale(0.25);
    counter->steps = 0;
    Advance(1.0);
    // One second at scale 0.25 is 0.25 s of game time, or 12.5 steps of 0.02 s, so a whole number
    // near 12 is right.
    EXPECT_NEAR(counter->steps, 12, 1);  // slow motion: fewer steps of the same length
    EXPECT_DOUBLE_EQ(counter->dt, 0.02);
    Time::SetTimeScale(0);
    counter->steps = 0;
    Advance(1.0);
    EXPECT_EQ(counter->steps, 0);
}

TEST_F(TimeSteps, ALongFrameIsCappedAndCatchUpIsBounded) {
    Frame(5.0);
    EXPECT_DOUBLE_EQ(Time::unscaledDeltaTime(), engine.time.frameCap);
    EXPECT_LE(counter->steps, engine.time.maxCatchUpSteps);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0, 1e-9);  // the real clock is not capped
}

TEST_F(TimeSteps, ScaledAndUnscaledClocks) {
    Time::SetTimeScale(0.5);
    Frames(60);
    EXPECT_NEAR(Time::time(), 0.5, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 0.5 / 60, 1e-9);
    EXPECT_EQ(Time::frameCount(), 60u);
}

// A hold stands scaled time and physics whatever the scale, and the scale set under it (a scene
// waking up sets 1) is the one that runs after it. Frames count as held from the one after the
// hold goes on to the one in which it comes off.
TEST_F(TimeSteps, AHoldStandsScaledTimeAndKeepsTheScaleSetUnderIt) {
    Time::SetTimeScale(0.5);
    Frames(30);
    const double scaled = Time::time();
    Time::SetHeld(true);
    EXPECT_FALSE(Time::frameHeld());  // this frame ran
    EXPECT_EQ(Time::timeScale(), 0);
    counter->steps = 0;
    Frame();
    EXPECT_TRUE(Time::frameHeld());
    Time::SetTimeScale(1);
    EXPECT_EQ(Time::timeScale(), 0);
    Advance(3);
    EXPECT_EQ(counter->steps, 0);
    EXPECT_DOUBLE_EQ(Time::time(), scaled);
    Time::SetHeld(false);
    EXPECT_TRUE(Time::frameHeld());  // the frame began held
    EXPECT_EQ(Time::timeScale(), 1);
    Advance(1);
    EXPECT_FALSE(Time::frameHeld());
    EXPECT_EQ(counter->steps, 50);
    EXPECT_NEAR(Time::time(), scaled + 1, 1e-6);
}

}  // namespace
}  // namespace vorn

// Stunts seen in real flights: a car launched just past the lip of a test ramp with a set speed
// and spin lands on flat ground, and its StuntTracker counts exactly the whole turns the flight
// made, its air time within one step of the ballistic flight, and how it came down.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/EnforcedAntiRoll.h"
#include "game/gameplay/StuntScorer.h"
#include "game/gameplay/StuntTracker.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

struct Launch {
    const char* name;
    float speed;  // m/s up the ramp's line
    glm::vec3 spin;  // rad/s about the car's side (+ takes the nose down), up and long axes
    int frontFlips, backFlips, rolls, spins;
    StuntLanding landing;
    bool level;  // flies level: the ballistic air time is known
};

class StuntLaunch : public test::DrivingFixture, public ::testing::WithParamInterface<Launch> {
protected:
    static constexpr float kRampRise = 3, kRampLength = 8, kLaunchHeight = kRampRise + 0.4f;

    void SetUp() override {
        Flat();
        track.At({0, 0, -40}).Straight(32);
        track.Ramp(kRampLength, kRampRise);  // its lip at z = 0, kRampRise up
    }
    // The car just past the lip, level, its wheels clear of the slope, moving up the slope's line
    // and spinning as asked: on the lip itself the rear wheels would take the spin out again.
    // The tracker comes on after the first step: the wheels' contacts are those of the step
    // before, so in play a take-off is seen one step after the wheels leave, as a touchdown is;
    // a car put in the air has no such step to hide.
    StuntTracker& LaunchCar(float speed, glm::vec3 spin) {
        VehicleController& vc = Car({0, kLaunchHeight, 3.0f});
        Rigidbody* rb = vc.rigidbody();
        rb->SetPosition(vc.transform().position());
        rb->SetVelocity(glm::vec3(0, std::sin(Slope()), std::cos(Slope())) * speed);
        rb->SetAngularVelocity(spin);
        car = &vc;
        std::uint64_t steps = engine.physics().stepCount();
        while (engine.physics().stepCount() == steps) Frame();
        return *vc.gameObject().AddComponent<StuntTracker>();
    }
    static float Slope() { return std::atan2(kRampRise, kRampLength); }
    // Runs frames until the tracker has judged a stunt (or the time runs out).
    void Fly(StuntTracker& tracker, double seconds = 6) {
        for (double t = 0; t < seconds && tracker.flights() == 0; t += kFrame) Frame();
    }
    VehicleController* car = nullptr;
};

TEST_P(StuntLaunch, CountsTheWholeTurnsAndJudgesTheLanding) {
    const Launch c = GetParam();
    StuntTracker& tracker = LaunchCar(c.speed, c.spin);
    Fly(tracker);
    ASSERT_EQ(tracker.flights(), 1);
    const StuntFlight& f = *tracker.lastFlight();
    EXPECT_EQ(f.frontFlips, c.frontFlips);
    EXPECT_EQ(f.backFlips, c.backFlips);
    EXPECT_EQ(f.rolls, c.rolls);
    EXPECT_EQ(f.spins, c.spins);
    EXPECT_EQ(static_cast<int>(f.landing), static_cast<int>(c.landing)) << "0 clean, 1 rough, 2 crashed";
    if (c.level) {
        // The wheels' rays reach the ground when the car's origin does: solve the ballistic arc.
        const float g = 9.81f, vy = c.speed * std::sin(Slope());
        const float flight = (vy + std::sqrt(vy * vy + 2 * g * kLaunchHeight)) / g;
        EXPECT_NEAR(f.airTime, flight, 0.02f + 1e-4f);
    }
    // What it banks: nothing for a crash, something for every landing on the wheels.
    StuntScorer scorer;
    StuntAward a = scorer.Score(f);
    if (c.landing == StuntLanding::Crashed) {
        EXPECT_EQ(a.points, 0);
        EXPECT_EQ(scorer.total(), 0);
    } else {
        EXPECT_GT(a.points, 0);
    }
}

// The anti-roll helper takes a long flight over: it stops the spin and turns the body level by
// code. The launch that makes a backflip on its own makes none with the helper on board, since
// what the helper turns is not the player's rotation.
StuntFlight FlyBackflip(bool antiRoll) {
    test::EngineHarness run;
    TrackBuilder ground{"Track"};
    ground.Ground({0, 0, 0}, {2000, 2000});
    GameObject& go = CarBuilder::Build(CarDesign{});
    go.transform().SetPosition({0, 3.4f, 3.0f});
    auto* vc = go.GetComponent<VehicleController>();
    vc->externalController = true;
    if (antiRoll) go.AddComponent<EnforcedAntiRoll>();
    auto* tracker = go.AddComponent<StuntTracker>();
    vc->rigidbody()->SetPosition(go.transform().position());
    vc->rigidbody()->SetVelocity(glm::vec3(0, 0.35f, 0.94f) * 18.0f);
    vc->rigidbody()->SetAngularVelocity({-4.2f, 0, 0});
    for (double t = 0; t < 6 && tracker->flights() == 0; t += test::EngineHarness::kFrame) run.Frame();
    StuntFlight f;
    if (tracker->lastFlight()) f = *tracker->lastFlight();
    run.engine.Shutdown();
    return f;
}

TEST(StuntHelpers, TheAntiRollHelpersTurnIsNotAFlip) {
    StuntFlight alone = FlyBackflip(false);
    StuntFlight helped = FlyBackflip(true);
    EXPECT_EQ(alone.backFlips, 1);
    EXPECT_EQ(helped.backFlips, 0);
    EXPECT_GT(helped.airTime, 1.0f) << "the helper works on long flights only";
    EXPECT_LT(std::abs(helped.turned.x), std::abs(alone.turned.x));
}

// A replay steps the same physics under other frame lengths: the stunt comes out the same, bit for
// bit, since the tracker reads the steps only.
StuntFlight FlyWithFrames(double frame) {
    test::EngineHarness run;
    TrackBuilder ramp{"Track"};
    ramp.Ground({0, 0, 0}, {2000, 2000});
    ramp.At({0, 0, -40}).Straight(32);
    ramp.Ramp(8, 3);
    GameObject& go = CarBuilder::Build(CarDesign{});
    go.transform().SetPosition({0, 3.4f, 3.0f});
    auto* vc = go.GetComponent<VehicleController>();
    vc->externalController = true;
    auto* tracker = go.AddComponent<StuntTracker>();
    vc->rigidbody()->SetPosition(go.transform().position());
    vc->rigidbody()->SetVelocity(glm::vec3(0, 0.35f, 0.94f) * 22.0f);
    vc->rigidbody()->SetAngularVelocity({-4.4f, 0.6f, 0.3f});
    for (double t = 0; t < 6 && tracker->flights() == 0; t += frame) run.Frame(frame);
    StuntFlight f;
    if (tracker->lastFlight()) f = *tracker->lastFlight();
    run.engine.Shutdown();
    return f;
}

TEST(StuntReplay, TheSameStepsGiveTheSameStuntWhateverTheFrames) {
    StuntFlight first = FlyWithFrames(1.0 / 60);
    ASSERT_GT(first.airTime, 1.0f);
    for (double frame : {1.0 / 144, 1.0 / 25}) {
        SCOPED_TRACE(frame);
        StuntFlight f = FlyWithFrames(frame);
        EXPECT_EQ(f.airTime, first.airTime);
        EXPECT_EQ(f.turned, first.turned);
        EXPECT_EQ(f.landedAt, first.landedAt);
        EXPECT_EQ(f.rotations(), first.rotations());
        EXPECT_EQ(f.landing, first.landing);
    }
}

// The spins are chosen with room on both sides: each flight turns a clear part of a turn more
// than the whole turns it counts, and less than a landing would need to be judged otherwise.
const Launch kLaunches[] = {
    {"straight jump", 18, {0, 0, 0}, 0, 0, 0, 0, StuntLanding::Clean, true},
    {"backflip", 18, {-4.2f, 0, 0}, 0, 1, 0, 0, StuntLanding::Clean, false},
    {"front flip", 18, {4.2f, 0, 0}, 1, 0, 0, 0, StuntLanding::Clean, false},
    {"double backflip", 26, {-6.6f, 0, 0}, 0, 2, 0, 0, StuntLanding::Clean, false},
    {"barrel roll", 18, {0, 0, 4.2f}, 0, 0, 1, 0, StuntLanding::Clean, false},
    {"barrel roll the other way", 18, {0, 0, -4.2f}, 0, 0, 1, 0, StuntLanding::Clean, false},
    {"flat spin", 18, {0, 4.2f, 0}, 0, 0, 0, 1, StuntLanding::Clean, true},
    {"almost a backflip", 18, {-3.8f, 0, 0}, 0, 0, 0, 0, StuntLanding::Rough, false},
    {"roof landing", 18, {0, 0, 2.0f}, 0, 0, 0, 0, StuntLanding::Crashed, false},
    {"side landing", 18, {0, 0, 1.0f}, 0, 0, 0, 0, StuntLanding::Crashed, false},
};

INSTANTIATE_TEST_SUITE_P(Table, StuntLaunch, ::testing::ValuesIn(kLaunches), [](const auto& c) {
    std::string n = c.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
}  // namespace vorn

// Anti-roll recovery: when it steps in, how it rights a flying car, and touch-down ending it.
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "game/gameplay/EnforcedAntiRoll.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

// Drops or throws cars above flat ground and checks when the anti-roll component takes hold, how
// it turns the car, and what ends the correction. Flying builds the car and its component and
// keeps the car in a shared pointer, which the tests then use to change its motion or read its
// pose. A correction starts either by itself, after enough air time with the nose tipped, or
// through FixRotation, which acts only with the automatic mode off.
class EnforcedAntiRollTest : public test::DrivingFixture {
protected:
    void SetUp() override { Flat(); }
    // A car up in the air at `height`, tipped to `euler`, moving at `velocity`.
    EnforcedAntiRoll& Flying(float height, const glm::vec3& euler, const glm::vec3& velocity, bool automatic,
                             float required = 0.5f) {
        VehicleController& vc = Car({0, height, 0});
        vc.transform().SetRotation(Transform::FromEuler(euler));
        vc.rigidbody()->SetVelocity(velocity);
        auto* ar = vc.gameObject().AddComponent<EnforcedAntiRoll>();
        ar->fixAutomatically = automatic;
        // Both settings are in place before a frame runs. A test passes 100 here to keep air time
        // from ever starting a correction.
        ar->airTimeRequiredForActivation = required;
        car = &vc;
        return *ar;
    }
    // The car of the latest Flying call; another call overwrites it, so a loop must destroy the
    // old car first.
    VehicleController* car = nullptr;
};

struct StartCase {
    const char* name;
    float pitch;
    bool automatic;
    float seconds;
    bool fixing;
};

TEST_F(EnforcedAntiRollTest, StartsOnlyAfterTheRequiredAirTimeWithTheNoseTipped) {
    const StartCase cases[] = {
        {"short jump", 30, true, 0.4f, false},     {"long enough", 30, true, 0.6f, true},
        {"nose level", 5, true, 1.0f, false},      {"nose just up", 355, true, 1.0f, false},
        {"automatic off", 30, false, 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From 300 units up and rising, even the longest case, 1 s, ends well before the ground.
        EnforcedAntiRoll& ar = Flying(300, {c.pitch, 0, 0}, {0, 30, 0}, c.automatic);
        Advance(c.seconds);
        EXPECT_EQ(ar.fixingRot, c.fixing);
        EXPECT_GT(ar.airTime, c.seconds - 0.05f);
        EXPECT_FLOAT_EQ(ar.lastAirTime, ar.airTime);
        Destroy(&car->gameObject());
        Frame();
    }
}

TEST_F(EnforcedAntiRollTest, FixRotationOnlyLogsWhenAutomatic) {
    EnforcedAntiRoll& ar = Flying(40, {0, 0, 180}, {0, 10, 0}, true, 100);
    Frame();
    ar.FixRotation();
    EXPECT_TRUE(LogHas("Fixing automatically"));
    EXPECT_FALSE(ar.fixingRot);
}

TEST_F(EnforcedAntiRollTest, RightsACarOnItsRoofBeforeItLands) {
    EnforcedAntiRoll& ar = Flying(30, {0, 40, 180}, {0, 12, 0}, false, 100);
    Frame();
    ASSERT_LT(Uprightness(*car), -0.9f);
    ar.FixRotation();
    EXPECT_TRUE(ar.fixingRot);
    bool spunFree = false;
    // Read while the car is still on its roof: righting it must take out the roll and leave the
    // yaw.
    float yawBefore = Heading(*car);
    float longestFlight = 0;
    Drive(6, [&] {
        if (ar.fixingRot && glm::length(car->rigidbody()->angularVelocity()) > 0.01f) spunFree = true;
        // Air time is back at 0 after landing, so the longest flight has to be gathered on the
        // way.
        longestFlight = std::max(longestFlight, ar.lastAirTime);
    });
    EXPECT_FALSE(spunFree);
    EXPECT_GT(Uprightness(*car), 0.95f);  // back on its wheels
    EXPECT_TRUE(car->isGrounded());
    EXPECT_NEAR(Heading(*car), yawBefore, 3);
    EXPECT_FALSE(ar.fixingRot);
    EXPECT_EQ(ar.airTime, 0);
    EXPECT_GT(longestFlight, 2);
}

TEST_F(EnforcedAntiRollTest, AboveARampSlopingDownItPitchesTheNoseDownToMatch) {
    track.At({0, 20, -20}).Ramp(40, -10);  // about 14 degrees down
    EnforcedAntiRoll& ar = Flying(30, {0, 0, 0}, {0, 8, 0}, false, 100);
    ar.groundLayer = Layers::kDefaultRaycastLayers;
    Frame();
    ar.FixRotation();
    Advance(1.0);
    float pitch = car->transform().eulerAngles().x;
    EXPECT_GT(pitch, 3);  // nose down, toward the slope
    EXPECT_LT(pitch, 16);  // never past it
}

TEST_F(EnforcedAntiRollTest, TouchDownStopsTheCorrectionInThatFrame) {
    EnforcedAntiRoll& ar = Flying(1.2f, {20, 0, 0}, {0, 0, 0}, false);
    ar.fixAutomatically = false;
    car->rigidbody()->SetVelocity({0, 40, 0});  // a long estimate: it will not end by itself
    Frame();
    ar.FixRotation();
    ASSERT_TRUE(ar.fixingRot);
    // The correction was started at a climb of 40; stopping and levelling the car now lets it drop
    // onto its wheels with that correction still running.
    car->rigidbody()->SetVelocity({0, 0, 0});
    car->transform().SetRotation(glm::quat(1, 0, 0, 0));
    bool grounded = false;
    for (int i = 0; i < 120 && !grounded; ++i) {
        Frame();
        grounded = !ar.IsInAir();
        if (grounded) {
            EXPECT_FALSE(ar.fixingRot);
        }
    }
    // Without this, a car that never landed would pass, as the check in the loop would not have
    // run.
    EXPECT_TRUE(grounded);
}

TEST_F(EnforcedAntiRollTest, AtRestTheCorrectionEndsAtOnce) {
    EnforcedAntiRoll& ar = Flying(50, {30, 0, 0}, {0, 0, 0}, false);
    Frame();
    // The frame before let gravity add some speed, so it is cleared again. No frame follows
    // FixRotation: the correction must be over when the call returns.
    car->rigidbody()->SetVelocity({0, 0, 0});
    ar.FixRotation();
    EXPECT_FALSE(ar.fixingRot);
}

// The wheel list is kept between frames: a wheel that came to the car since must count at once.
TEST_F(EnforcedAntiRollTest, AWheelMovedOverFromAnotherCarCountsAtOnce) {
    EnforcedAntiRoll& ar = Flying(300, {0, 0, 0}, {0, 0, 0}, true, 100);
    VehicleController& flying = *car;
    VehicleController& parked = Car({20, 0, 0});
    // Time for the parked car to settle on its wheels, while the other is still high up.
    Advance(1);
    ASSERT_TRUE(ar.IsInAir());
    auto wheels = parked.allWheelColliders();
    ASSERT_FALSE(wheels.empty());
    ASSERT_TRUE(wheels.front()->isGrounded());
    // No frame runs between this and the next check, so the answer can't come from a list
    // refreshed once a frame.
    wheels.front()->transform().SetParent(&flying.transform());
    EXPECT_FALSE(ar.IsInAir());
    ar.playerCar = &parked;  // and a car swapped for another is asked afresh
    EXPECT_FALSE(ar.IsInAir());
}

TEST_F(EnforcedAntiRollTest, WithoutACarItIsAlwaysInTheAirAndHarmless) {
    GameObject& bare = GameObject::Create("Bare");
    auto* ar = bare.AddComponent<EnforcedAntiRoll>();
    // With the automatic mode on, FixRotation would only log, and the call without a car would not
    // be tried.
    ar->fixAutomatically = false;
    Frames(3);
    EXPECT_TRUE(ar->IsInAir());
    ar->FixRotation();
    Frames(3);
    EXPECT_FALSE(ar->fixingRot);
}

}  // namespace
}  // namespace vorn

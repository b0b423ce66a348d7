// How every shipped vehicle drives with the player's inputs: straight with no steering, a tap of a
// steering key at speed a correction rather than a swerve, and a held key still tight enough at
// low speed for the sharpest bend of the shipped levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/VehicleHandling.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

class VehicleHandlingDrive : public test::DrivingFixture, public ::testing::WithParamInterface<int> {
protected:
    // The shipped vehicle of the test's index, as its gameplay template builds it.
    VehicleController& ShippedCar(const glm::vec3& at, float heading) {
        auto all = VehicleHandling::FromContentFile();
        EXPECT_EQ(all.size(), 6u);
        const VehicleHandling& h = all.at(static_cast<std::size_t>(GetParam()));
        VehicleController& vc = Car(at, heading, h.design);
        h.ApplyTo(vc);
        return vc;
    }
    // Sideways from the line through `origin` along `heading`.
    static float Lateral(const VehicleController& vc, const glm::vec3& origin, float heading) {
        glm::vec3 right = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)) * glm::vec3(1, 0, 0);
        return glm::dot(vc.transform().position() - origin, right);
    }
    // The player's keys: the throttle held below `cruise` km/h.
    void Cruise(VehicleController& vc, float cruise) { engine.input.SetKey("up", vc.speed() < cruise); }
};

// The car's own straight line: on a long straight road, at an angle that lines up with no axis,
// full throttle from rest up to top speed leaves the car on the line it started on.
TEST_P(VehicleHandlingDrive, RunsStraightWithNoSteeringFromRestToTopSpeed) {
    const float heading = 37;
    track.width = 10;
    track.At({0, 0, 0}, heading);
    for (int i = 0; i < 36; ++i) track.Straight(50);
    VehicleController& vc = ShippedCar(track.centreLine()[1] + glm::vec3(0, 0.05f, 0), heading);
    vc.externalController = false;
    glm::vec3 origin = vc.transform().position();
    float worst = 0, top = 0;
    Drive(30, [&] {
        engine.input.SetKey("up", true);
        worst = std::max(worst, std::abs(Lateral(vc, origin, heading)));
        top = std::max(top, vc.speed());
    });
    EXPECT_GT(top, vc.maxspeed - 15);  // it did reach its top speed
    EXPECT_LT(worst, 0.1f);
    EXPECT_NEAR(Heading(vc), heading, 0.2f);
}

// A short tap of a steering key at 110 km/h: three seconds later the car has moved sideways far
// less than the 5 units from the middle of a 10-unit road to its edge.
TEST_P(VehicleHandlingDrive, AShortKeyTapAtSpeedIsACorrection) {
    Flat(5000);
    VehicleController& vc = ShippedCar({0, 0, -2400}, 0);
    vc.externalController = false;
    Drive(12, [&] { Cruise(vc, 110); });
    ASSERT_NEAR(vc.speed(), 110, 6);
    for (const char* key : {"right", "left"}) {
        glm::vec3 origin = vc.transform().position();
        float heading = Heading(vc);
        Drive(0.15, [&] {
            Cruise(vc, 110);
            engine.input.SetKey(key, true);
        });
        engine.input.SetKey(key, false);
        Drive(3, [&] { Cruise(vc, 110); });
        float sideways = Lateral(vc, origin, heading);
        EXPECT_LT(std::abs(sideways), 1.25f) << key;
        EXPECT_GT(std::abs(sideways), 0.05f) << key << ": the tap must still steer";
        EXPECT_EQ(sideways > 0, std::string(key) == "right");
        // Back on a straight line afterwards: the wheel returned to the centre.
        EXPECT_NEAR(vc.steerInput, 0, 1e-4f) << key;
    }
}

// The sharpest bend of every shipped level, at the speed the levels' racing line takes it: with a
// steering key held the car turns on a circle smaller than the bend.
TEST_P(VehicleHandlingDrive, AHeldKeyTurnsTighterThanTheSharpestBendOfTheLevels) {
    float radius = 1e9f, bank = 0;
    for (int mode = 0; mode < LevelCatalogue::kModes; ++mode)
        for (int i = 0; i < static_cast<int>(LevelCatalogue::Entries(mode).size()); ++i)
            if (auto layout = LevelCatalogue::Layout(mode, i))
                for (const LayoutStep& s : layout->steps)
                    if (s.kind == LayoutStepKind::Curve && s.radius < radius) {
                        radius = s.radius;
                        bank = s.bank;
                    }
    ASSERT_LT(radius, 100);
    const float speed = LevelLoader::CurveSpeed(radius, bank);
    Flat(3000);
    VehicleController& vc = ShippedCar({0, 0, -1000}, 0);
    vc.externalController = false;
    Drive(10, [&] { Cruise(vc, speed); });
    ASSERT_NEAR(vc.speed(), speed, 6);
    for (const char* key : {"right", "left"}) {
        Drive(3, [&] {
            Cruise(vc, speed);
            engine.input.SetKey(key, true);
        });
        float yawRate = std::abs(glm::dot(vc.rigidbody()->angularVelocity(), glm::vec3(0, 1, 0)));
        ASSERT_GT(yawRate, 0.01f) << key;
        float turning = glm::length(vc.rigidbody()->velocity()) / yawRate;
        EXPECT_LT(turning, radius * 0.85f) << key << " at " << vc.speed() << " km/h";
        engine.input.SetKey(key, false);
        Drive(2, [&] { Cruise(vc, speed); });
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedVehicles, VehicleHandlingDrive, ::testing::Range(0, 6));

}  // namespace
}  // namespace vorn

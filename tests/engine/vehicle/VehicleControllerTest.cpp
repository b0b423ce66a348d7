// The vehicle physics component on flat ground: engine and gears, brakes, steering, reverse,
// can-control, the halt hook, wheels, assistance.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleSettings.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

// Puts a car on the ground, runs the simulation for a stretch of seconds and compares speed,
// position, heading or pedal state with a band of accepted values. Drive calls its lambda over and
// over during the stretch, so inputs are written afresh each time; Advance runs time with the
// inputs left to the component. Throttle is the shared way to bring a car up to speed. Tests that
// need several cars destroy each one and run a frame before the next. VehicleSettings::Instance()
// and engine.input are state shared with the car being driven.
class VehicleControllerTest : public test::DrivingFixture {
protected:
    void SetUp() override { Flat(); }
    // Full throttle for `seconds`, from wherever the car is.
    void Throttle(VehicleController& vc, double seconds) {
        Drive(seconds, [&] {
            vc.throttleInput = 1;
            vc.brakeInput = 0;
        });
    }
};

TEST_F(VehicleControllerTest, AcceleratesFromRestIntoTheSpeedBandAndNoFurtherThanTopSpeed) {
    VehicleController& vc = Car();
    Advance(0.5);
    EXPECT_LT(vc.speed(), 1);
    EXPECT_TRUE(vc.allWheelsGrounded());
    Throttle(vc, 4);
    // About 0-100 in four seconds: lively enough to reach the ramps of a stunt track.
    EXPECT_GT(vc.speed(), 85);
    EXPECT_LT(vc.speed(), 115);
    EXPECT_GT(vc.currentGear(), 1);
    // An even pull to 100 km/h, 27.8 m/s, in four seconds covers about 56 m, so 50 is just under
    // that.
    EXPECT_GT(vc.transform().position().z, 50);
    EXPECT_NEAR(vc.transform().position().x, 0, 0.2);  // straight ahead

    float fastest = 0;
    Drive(16, [&] {
        vc.throttleInput = 1;
        // The peak is kept, not the last reading, so an overshoot at any moment of the run counts
        // against the upper bound.
        fastest = std::max(fastest, vc.speed());
    });
    EXPECT_GT(fastest, vc.maxspeed - 10);
    EXPECT_LT(fastest, vc.maxspeed + 2);
}

TEST_F(VehicleControllerTest, TopSpeedIsPerVehicle) {
    CarDesign slow;
    slow.maxspeed = 90;
    VehicleController& vc = Car({0, 0, 0}, 0, slow);
    float fastest = 0;
    Drive(12, [&] {
        vc.throttleInput = 1;
        fastest = std::max(fastest, vc.speed());
    });
    EXPECT_GT(fastest, 82);
    EXPECT_LT(fastest, 92);
}

TEST_F(VehicleControllerTest, BrakesToRestAndStaysThere) {
    VehicleController& vc = Car();
    Throttle(vc, 4);
    ASSERT_GT(vc.speed(), 80);
    glm::vec3 from = vc.transform().position();
    Drive(4, [&] {
        vc.throttleInput = 0;
        vc.brakeInput = 1;
    });
    EXPECT_LT(vc.speed(), 0.5);
    float distance = glm::distance(from, vc.transform().position());
    // From 80 km/h, 22.2 m/s, a stop within 60 m takes about 4.1 m/s² on average and one within 20
    // m about 12.3.
    EXPECT_GT(distance, 20);  // no wall-stop either
    EXPECT_LT(distance, 60);
    glm::vec3 stopped = vc.transform().position();
    // The brake stays held at a standstill: with an external driver this must not turn into
    // reverse, as it does for the player's own input.
    Drive(2, [&] { vc.brakeInput = 1; });
    EXPECT_LT(glm::distance(stopped, vc.transform().position()), 0.05);
    EXPECT_EQ(vc.direction, 1);  // an external driver chooses its direction itself
}

struct BothPedalsCase {
    float brake;  // held with full throttle from 40 km/h, for 2 s
    // True asks for an end speed more than 10 km/h above the start, false for one more than 10
    // below, so a car that merely holds its speed fails either way.
    bool faster;
};

TEST_F(VehicleControllerTest, BothPedalsGiveTheDriveLessTheBrake) {
    // A light brake (as a computer driver scrubs speed while steering) only takes a little off the
    // drive; a full brake outweighs the engine and slows the car.
    for (BothPedalsCase c : {BothPedalsCase{0.05f, true}, BothPedalsCase{1, false}}) {
        SCOPED_TRACE(c.brake);
        VehicleController& vc = Car();
        Drive(10, [&] {
            // Throttle on below 40 and off above keeps the car close to 40 km/h, so both cases
            // start from about the same speed.
            vc.throttleInput = vc.speed() < 40 ? 1.0f : 0.0f;
            vc.brakeInput = 0;
        });
        const float start = vc.speed();
        ASSERT_GT(start, 30);
        Drive(2, [&] {
            vc.throttleInput = 1;
            vc.brakeInput = c.brake;
        });
        if (c.faster)
            EXPECT_GT(vc.speed(), start + 10);
        else
            EXPECT_LT(vc.speed(), start - 10);
        Destroy(&vc.gameObject());
        Frame();
    }
}

TEST_F(VehicleControllerTest, AFaintBrakeUnderTheThresholdLeavesTheDrive) {
    // Both sides of the threshold: a pedal resting at 3 % or at the threshold drives as if released;
    // 30 % takes speed off the drive.
    auto speedAfter = [&](float brake, float x) {
        VehicleController& vc = Car({x, 0, 0});
        Drive(6, [&] {
            vc.throttleInput = 1;
            vc.brakeInput = brake;
        });
        float v = vc.speed();
        Destroy(&vc.gameObject());
        Frame();
        return v;
    };
    const float free = speedAfter(0, 0);
    ASSERT_GT(free, 60);
    EXPECT_NEAR(speedAfter(0.03f, 10), free, 1.0f);
    // A pedal exactly at kBrakeDeadZone still counts as released, so the comparison in the drive
    // code has to leave out the threshold itself.
    EXPECT_NEAR(speedAfter(VehicleController::kBrakeDeadZone, 20), free, 1.0f);
    EXPECT_LT(speedAfter(0.3f, 30), free - 5);
}

TEST_F(VehicleControllerTest, SteersToTheSideAsked) {
    struct Case {
        float steer;
        float sign;
    } cases[] = {{1, 1}, {-1, -1}, {0.4f, 1}};
    float x = 0;
    for (auto& c : cases) {
        VehicleController& vc = Car({x, 0, 0});
        x += 60;
        Drive(1.5, [&] { vc.throttleInput = 1; });
        glm::vec3 start = vc.transform().position();
        Drive(1.5, [&] {
            vc.throttleInput = 0.5f;
            vc.steerInput = c.steer;
        });
        glm::vec3 moved = vc.transform().position() - start;
        float heading = vc.transform().eulerAngles().y;
        // Euler angles run from 0 to 360, so left turns are brought below zero: 340 becomes -20,
        // and times the sign -1 gives 20, which passes the same check as a right turn.
        float turned = heading > 180 ? heading - 360 : heading;
        EXPECT_GT(moved.x * c.sign, 2) << "steer " << c.steer;
        EXPECT_GT(turned * c.sign, 10) << "steer " << c.steer;
        EXPECT_GT(Uprightness(vc), 0.95f);
        Destroy(&vc.gameObject());
        Frame();
    }
}

TEST_F(VehicleControllerTest, SteeringLimitFallsWithSpeed) {
    VehicleController& vc = Car();
    EXPECT_FLOAT_EQ(vc.SteerLimitAt(0), vc.steerAngle);
    EXPECT_FLOAT_EQ(vc.SteerLimitAt(vc.highSpeedSteerAngleAtSpeed), vc.highSpeedSteerAngle);
    EXPECT_FLOAT_EQ(vc.SteerLimitAt(vc.highSpeedSteerAngleAtSpeed * 2), vc.highSpeedSteerAngle);
    // The limit falls in a straight line between the two angles and stays flat past the given
    // speed; 40 and 10 degrees, say, would give 25 at half of it.
    EXPECT_FLOAT_EQ(vc.SteerLimitAt(vc.highSpeedSteerAngleAtSpeed / 2), (vc.steerAngle + vc.highSpeedSteerAngle) / 2);
    Advance(0.2);
    vc.steerInput = 1;
    Advance(0.05);
    EXPECT_NEAR(vc.frontLeftWheel->steerAngle(), vc.steerAngle, 0.5);
    EXPECT_NEAR(vc.rearLeftWheel->steerAngle(), 0, 1e-4);
}

TEST_F(VehicleControllerTest, DirectionMinusOneSwapsThePedals) {
    VehicleController& vc = Car();
    Advance(0.3);
    vc.direction = -1;
    Drive(3, [&] {
        vc.brakeInput = 1;  // drives backward
        vc.throttleInput = 0;
    });
    EXPECT_LT(vc.forwardSpeed(), -5);
    EXPECT_LT(vc.transform().position().z, -5);
    EXPECT_LE(vc.speed(), vc.maxReverseSpeed + 1);
    EXPECT_TRUE(vc.reversing());
    // The throttle brakes while reversing.
    Drive(3, [&] {
        vc.brakeInput = 0;
        vc.throttleInput = 1;
    });
    // direction is still -1, so the throttle only brings the car to rest and does not set it off
    // forward.
    EXPECT_LT(vc.speed(), 0.5);
    EXPECT_TRUE(vc.braking());
}

TEST_F(VehicleControllerTest, StaysPutWithCanControlCleared) {
    // On a slope, where a free car would roll away.
    track.At({30, 0, -20}).Ramp(40, 8);
    // The ramp climbs 8 over a length of 40 from z = -20, so at z = 0 it is 4 high and the car is
    // set down 0.1 above it.
    VehicleController& vc = Car({30, 4.1f, 0});
    vc.canControl = false;
    Advance(1);
    glm::vec3 parked = vc.transform().position();
    Drive(3, [&] {
        vc.throttleInput = 1;
        vc.steerInput = 1;
    });
    EXPECT_LT(glm::distance(parked, vc.transform().position()), 0.1);
    EXPECT_EQ(vc.throttleInput, 0);  // written back as nothing each step
    EXPECT_EQ(vc.steerInput, 0);
    vc.canControl = true;
    Drive(2, [&] { vc.throttleInput = 1; });
    EXPECT_GT(glm::distance(parked, vc.transform().position()), 3);
}

TEST_F(VehicleControllerTest, CoastsWithTheHaltHookSet) {
    bool runOver = false;
    VehicleSettings::Instance().haltHook = [&] { return runOver; };
    VehicleController& vc = Car();
    Throttle(vc, 2.5);
    float before = vc.speed();
    ASSERT_GT(before, 50);
    float startHeading = Heading(vc);
    runOver = true;
    float previous = before;
    bool neverFaster = true;
    Drive(1.5, [&] {
        vc.throttleInput = 1;  // a driver still pressing: the component ignores it
        neverFaster = neverFaster && vc.speed() <= previous + 0.05f;
        previous = vc.speed();
    });
    EXPECT_EQ(vc.throttleInput, 0);
    EXPECT_EQ(vc.steerInput, 1);
    EXPECT_TRUE(neverFaster);
    EXPECT_LT(vc.speed(), before);
    EXPECT_GT(vc.speed(), 10);  // rolling on, not braked
    float turned = Heading(vc) - startHeading;
    if (turned < 0) turned += 360;
    EXPECT_GT(turned, 15);  // full lock to the right
    EXPECT_LT(turned, 180);
    EXPECT_GT(Uprightness(vc), 0.9f);

    // The hook cleared: driving again.
    runOver = false;
    Drive(1, [&] {
        vc.throttleInput = 1;
        vc.steerInput = 0;
    });
    EXPECT_EQ(vc.steerInput, 0);
}

// The halt leaves the wheels at full right lock; the player's car, driven again with no key
// held, starts straight instead of swerving right while the keys' steering winds back.
TEST_F(VehicleControllerTest, AfterAHaltThePlayersCarStartsStraight) {
    bool runOver = false;
    VehicleSettings::Instance().haltHook = [&] { return runOver; };
    VehicleController& vc = Car();
    vc.externalController = false;
    engine.input.SetKey("up", true);
    Advance(2);
    runOver = true;
    Advance(0.5);
    ASSERT_EQ(vc.steerInput, 1);
    runOver = false;
    Frame();
    EXPECT_EQ(vc.steerInput, 0);
}

TEST_F(VehicleControllerTest, AThrowingHaltHookCountsAsNotHaltedAndIsLoggedOnce) {
    VehicleSettings::Instance().haltHook = []() -> bool { throw std::runtime_error("no manager"); };
    VehicleController& vc = Car();
    Throttle(vc, 1);
    EXPECT_GT(vc.speed(), 20);
    // The hook throws whenever it is asked during that second, yet the log may hold a single
    // entry, ending in the exception's own text.
    EXPECT_EQ(engine.log.Count("vehicle halt hook failed: no manager"), 1u);
}

TEST_F(VehicleControllerTest, ChangingGearCutsTheDriveForTheShiftTime) {
    VehicleController& vc = Car();
    vc.gearShiftingDelay = 0.3f;
    int shifts = 0;
    int stepsChanging = 0;
    bool was = false;
    auto steps = engine.physics().stepCount();
    Drive(4, [&] {
        vc.throttleInput = 1;
        if (vc.changingGear()) ++stepsChanging;
        // Counts only the change from not shifting to shifting, so a shift lasting many frames
        // counts once.
        if (vc.changingGear() && !was) ++shifts;
        was = vc.changingGear();
    });
    steps = engine.physics().stepCount() - steps;
    ASSERT_GE(shifts, 2);
    // Gears count from 0 and each shift here goes up by one, so after two shifts the gear is 2.
    EXPECT_EQ(vc.currentGear(), shifts);
    // Frames spent changing: about 0.3 s per shift.
    double seconds = stepsChanging / 60.0;
    // 36 frames over 2 shifts are 0.6 s, or 0.3 s each.
    EXPECT_NEAR(seconds / shifts, 0.3, 0.05);
    (void)steps;
}

// Wheel models are posed each frame at their wheel's centre, turned with its steering, whatever
// lies between the car and the model, and still after something between them moved.
TEST_F(VehicleControllerTest, WheelModelsSitAtTheirWheelsThroughAnyObjectBetween) {
    VehicleController& vc = Car({0, 0, 0}, 30);
    WheelCollider& wheel = *vc.frontLeftWheel;
    Transform& model = *wheel.wheelModel;
    Transform& hub = GameObject::Create("Hub", &wheel.transform()).transform();
    hub.SetLocalPosition({0.2f, -0.1f, 0.3f});
    hub.SetLocalEulerAngles({0, 90, 10});
    model.SetParent(&hub, false);
    vc.steerInput = 1;
    vc.throttleInput = 0.5f;
    auto expectAtTheWheel = [&](const char* when) {
        EXPECT_LT(glm::distance(model.position(), wheel.wheelCenter()), 1e-3f) << when;
        glm::vec3 axle = vc.transform().rotation() *
            glm::angleAxis(glm::radians(wheel.steerAngle()), glm::vec3(0, 1, 0)) * glm::vec3(1, 0, 0);
        EXPECT_GT(glm::dot(model.right(), axle), 0.9999f) << when;
    };
    Advance(0.5);
    ASSERT_GT(std::abs(wheel.steerAngle()), 5);
    expectAtTheWheel("through a turned hub");
    hub.SetLocalPosition({-0.4f, 0.2f, 0});
    hub.SetLocalEulerAngles({20, 0, 0});
    Frame();
    expectAtTheWheel("after the hub moved");
    model.SetParent(&vc.transform());
    Frame();
    expectAtTheWheel("straight under the car");
}

// Between two physics steps the wheels keep still and their models are not posed again, but a
// model that code moved meanwhile is put back at the next frame all the same.
TEST_F(VehicleControllerTest, AWheelModelMovedBetweenStepsIsPutBackAtTheNextFrame) {
    VehicleController& vc = Car();
    WheelCollider& wheel = *vc.frontLeftWheel;
    Transform& model = *wheel.wheelModel;
    Advance(0.5);
    const std::uint64_t steps = engine.physics().stepCount();
    model.SetLocalPosition(model.localPosition() + glm::vec3(0, 1, 0));
    Frame(1e-4);
    ASSERT_EQ(engine.physics().stepCount(), steps) << "a frame with no step";
    EXPECT_LT(glm::distance(model.position(), wheel.wheelCenter()), 1e-3f);
    // And after a step it follows the wheel as ever.
    vc.rigidbody()->SetPosition({0, 0.5f, 0});
    Frame(Time::kFixedStep);
    ASSERT_GT(engine.physics().stepCount(), steps);
    EXPECT_LT(glm::distance(model.position(), wheel.wheelCenter()), 1e-3f);
}

TEST_F(VehicleControllerTest, WheelCollidersReportTheirState) {
    VehicleController& vc = Car();
    Advance(0.5);
    auto wheels = vc.allWheelColliders();
    ASSERT_EQ(wheels.size(), 4u);
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_FLOAT_EQ(w->radius, 0.38f);
        EXPECT_FLOAT_EQ(w->suspensionDistance, 0.3f);
        EXPECT_GT(w->compression(), 0.1f);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.point.y, 0, 0.01);
        EXPECT_NEAR(hit.normal.y, 1, 1e-3);
        EXPECT_EQ(hit.collider->gameObject().name, "Ground_0");
    }
    EXPECT_LT(vc.frontLeftWheel->transform().localPosition().x, 0);
    EXPECT_GT(vc.frontLeftWheel->transform().localPosition().z, 0);
    // The model sits at the wheel's centre.
    glm::vec3 model = vc.frontLeftWheel->wheelModel->position();
    EXPECT_NEAR(model.y, 0.38f, 0.02);

    vc.rigidbody()->SetPosition({0, 6, 0});
    Advance(0.05);
    for (WheelCollider* w : wheels) EXPECT_FALSE(w->isGrounded());
    EXPECT_FALSE(vc.isGrounded());
    Advance(2);
    EXPECT_TRUE(vc.allWheelsGrounded());
    EXPECT_GT(Uprightness(vc), 0.99f);
}

TEST_F(VehicleControllerTest, TheExternalControllerFlagDecidesWhoseInputsCount) {
    VehicleController& vc = Car();
    engine.input.SetKey("up", true);
    Advance(1);
    EXPECT_LT(vc.speed(), 1);  // an external driver: the player's key means nothing
    vc.externalController = false;
    Advance(1.5);
    EXPECT_GT(vc.speed(), 20);
    EXPECT_FLOAT_EQ(vc.throttleInput, 1);
    engine.input.SetKey("up", false);
    engine.input.SetControl("brake", true);  // the script runner's control works alike
    float slowest = vc.speed();
    // The lowest speed is kept because the held brake goes on to reverse the car, so the speed at
    // the end may no longer be near zero.
    Drive(3, [&] { slowest = std::min(slowest, vc.speed()); });
    EXPECT_LT(slowest, 2);
    EXPECT_EQ(vc.direction, -1);  // held on at the standstill: reverse
}

TEST_F(VehicleControllerTest, ThePlayersBrakeHeldAtAStandstillReverses) {
    VehicleController& vc = Car();
    vc.externalController = false;
    engine.input.SetKey("s", true);
    Advance(2);
    EXPECT_EQ(vc.direction, -1);
    EXPECT_LT(vc.forwardSpeed(), -2);
    engine.input.SetKey("s", false);
    engine.input.SetKey("w", true);
    // The time covers two phases: w first brakes the backward roll, then drives forward with
    // direction back at 1.
    Advance(3);
    EXPECT_EQ(vc.direction, 1);
    EXPECT_GT(vc.forwardSpeed(), 2);
}

TEST_F(VehicleControllerTest, ABSLetsGoOfSlippingWheelsOnlyAboveItsThreshold) {
    struct Case {
        float threshold;
        bool expectAbs;
    } cases[] = {{0.2f, true}, {1.0f, false}};
    float x = 0;
    for (auto& c : cases) {
        VehicleController& vc = Car({x, 0, 0});
        x += 50;
        for (WheelCollider* w : vc.allWheelColliders()) w->frictionSlip = 0.6f;  // ice
        // Low grip and a strong brake together make the wheels slip, which the ABS needs before it
        // can act.
        vc.brakeTorque = 4000;
        vc.ABSThreshold = c.threshold;
        Throttle(vc, 3);
        bool acted = false;
        Drive(2, [&] {
            vc.throttleInput = 0;
            vc.brakeInput = 1;
            acted = acted || vc.ABSAct();
        });
        EXPECT_EQ(acted, c.expectAbs) << "threshold " << c.threshold;
        Destroy(&vc.gameObject());
        Frame();
    }
}

TEST_F(VehicleControllerTest, SteeringHelperTakesOutSideways) {
    // A car thrown sideways: the stronger the helper, the sooner it runs straight again.
    struct Case {
        float strength;
        // Filled in by the loop, which is why it takes the cases by reference; the two results are
        // compared afterwards.
        float lateral = 0;
    } cases[] = {{0.0f}, {0.8f}};
    float x = 0;
    for (auto& c : cases) {
        VehicleController& vc = Car({x, 0, 0});
        x += 50;
        vc.steerHelperLinearVelStrength = c.strength;
        vc.steerHelperAngularVelStrength = c.strength;
        Advance(0.5);
        vc.rigidbody()->SetVelocity({6, 0, 20});
        Drive(0.5, [&] { vc.throttleInput = 0.3f; });
        glm::vec3 v = vc.rigidbody()->velocity();
        c.lateral = std::abs(glm::dot(v, vc.transform().right()));
        Destroy(&vc.gameObject());
        Frame();
    }
    EXPECT_LT(cases[1].lateral, cases[0].lateral * 0.7f);
}

}  // namespace
}  // namespace vorn

// The chase camera: follow, halt, field of view, pivot switch, orbit and the touch-drag area.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/TrackBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/TouchDragArea.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleSettings.h"
#include "support/DrivingFixture.h"
#include "support/RoadAheadView.h"

namespace vorn {
namespace {

class ChaseCameraTest : public test::DrivingFixture {
protected:
    void SetUp() override {
        // The road cases lay their own roads.
        if (!std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).starts_with("TheRoad"))
            Flat();
    }
    ChaseCamera& Rig() {
        auto& o = GameObject::Create("ChaseCamera");
        return *o.AddComponent<ChaseCamera>();
    }
    // Where the camera stands relative to the car, in the car's frame.
    static glm::vec3 Offset(const ChaseCamera& cam, const VehicleController& car) {
        glm::vec3 at = cam.camera()->transform().position();
        return car.transform().InverseTransformPoint(at);
    }
    // How far the view is off the point ahead of the car that it aims at.
    static float LookError(const ChaseCamera& cam, const VehicleController& car) {
        const Transform& t = cam.camera()->transform();
        glm::vec3 aim =
            car.transform().position() + glm::vec3(0, cam.lookHeight, 0) + car.transform().forward() * cam.lookAhead;
        glm::vec3 to = glm::normalize(aim - t.position());
        return glm::degrees(std::acos(std::clamp(glm::dot(to, t.forward()), -1.0f, 1.0f)));
    }
};

TEST_F(ChaseCameraTest, MakesItsRigAndFollowsThePlayersCarFromBehindAndAbove) {
    // Turned by 90 degrees so that a camera placed behind along the world's z axis would fail the
    // test.
    VehicleController& car = Car({0, 0, 0}, 90);
    car.externalController = false;  // the player's car: found without being named
    ChaseCamera& cam = Rig();
    ASSERT_NE(cam.camera(), nullptr);
    ASSERT_NE(cam.pivot(), nullptr);
    EXPECT_EQ(Camera::main(), cam.camera());
    // Already true before the first frame has run.
    EXPECT_EQ(cam.target(), &car);
    Frames(5);
    glm::vec3 off = Offset(cam, car);
    EXPECT_LT(off.z, -5);  // behind, though the car faces +x
    EXPECT_GT(off.y, 1.5f);
    EXPECT_NEAR(off.x, 0, 0.5);
    EXPECT_LT(LookError(cam, car), 2);

    // The keys stay down for the whole three seconds, so the car drives and turns. The limits
    // below are wider than before to allow for the camera trailing behind.
    engine.input.SetKey("up", true);
    engine.input.SetKey("right", true);
    Advance(3);
    off = Offset(cam, car);
    EXPECT_LT(off.z, -4);  // still behind after turning
    EXPECT_LT(LookError(cam, car), 5);
}

TEST_F(ChaseCameraTest, StandsStillWhileTheVehiclesAreHalted) {
    bool over = false;
    VehicleSettings::Instance().haltHook = [&] { return over; };
    VehicleController& car = Car();
    ChaseCamera& cam = Rig();
    cam.playerCar = &car;
    // The car has to be moving when the halt comes, or a camera that stands still would prove
    // nothing.
    Drive(2, [&] { car.throttleInput = 1; });
    over = true;
    glm::vec3 at = cam.transform().position();
    Advance(1);
    // Compared exactly: even a slow drift during the halt would fail.
    EXPECT_EQ(cam.transform().position(), at);
    over = false;
    Advance(0.5);
    EXPECT_NE(cam.transform().position(), at);
}

TEST_F(ChaseCameraTest, FieldOfViewWidensWithSpeedOrHoldsTheFixedValue) {
    VehicleController& car = Car();
    ChaseCamera& cam = Rig();
    cam.playerCar = &car;
    Advance(1);
    EXPECT_NEAR(cam.camera()->fieldOfView, cam.minFieldOfView, 1);
    Drive(5, [&] { car.throttleInput = 1; });
    float moving = cam.camera()->fieldOfView;
    EXPECT_GT(moving, cam.minFieldOfView + 3);
    // The fixed value takes over even while the car is at speed.
    cam.useFixedFieldOfView = true;
    cam.fixedFieldOfView = 90;
    Drive(2, [&] { car.throttleInput = 1; });
    EXPECT_NEAR(cam.camera()->fieldOfView, 90, 0.5);
    cam.useFixedFieldOfView = false;
    Drive(2, [&] { car.throttleInput = 1; });
    // Below 80 after two seconds shows that the view has left the fixed 90 and is speed-driven
    // again.
    EXPECT_LT(cam.camera()->fieldOfView, 80);
}

TEST_F(ChaseCameraTest, PivotSwitchSwingsInRealTimeAndResets) {
    VehicleController& car = Car();
    ChaseCamera& cam = Rig();
    cam.playerCar = &car;
    Frames(2);
    glm::quat side = glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0));
    // Slows game time to a fifth. A swing tied to game time would take five times as long and miss
    // the checks below.
    engine.time.SetTimeScaleValue(0.2);  // the slow motion of a camera-angle zone
    cam.SetPivot({4, 1, 2}, side);
    Advance(0.2);
    EXPECT_GT(glm::length(cam.pivot()->localPosition()), 0.5f);  // under way
    // The target is sqrt(16 + 1 + 4) = 4.58 away, so with less than 4 left the pivot has covered
    // at least 0.58.
    EXPECT_LT(glm::length(cam.pivot()->localPosition() - glm::vec3(4, 1, 2)), 4);
    Advance(0.3);  // 0.35 s of real time have passed
    EXPECT_NEAR(glm::distance(cam.pivot()->localPosition(), glm::vec3(4, 1, 2)), 0, 1e-4);
    // The rotation times the inverse of its target is the identity when they match, so the angle
    // left is 0.
    EXPECT_NEAR(glm::angle(cam.pivot()->localRotation() * glm::inverse(side)), 0, 1e-3);
    cam.ResetPivot();
    Advance(0.5);
    EXPECT_NEAR(glm::length(cam.pivot()->localPosition()), 0, 1e-4);
    // With no switch time the new place applies inside SetPivot itself, with no frame in between.
    cam.pivotSwitchTime = 0;
    cam.SetPivot({1, 0, 0}, side);
    EXPECT_EQ(cam.pivot()->localPosition(), glm::vec3(1, 0, 0));
}

TEST_F(ChaseCameraTest, AutoRotationOrbitsAndTheOrbitComesBackBehindWhenDriving) {
    VehicleController& car = Car();
    ChaseCamera& cam = Rig();
    cam.playerCar = &car;
    Frames(2);
    for (int i = 0; i < 60; ++i) {  // one second at 90 degrees per second
        // Called before every frame, as it turns the orbit for one frame at a time: 60 steps of
        // 1.5 degrees make 90.
        cam.AutoRotate(90);
        Frame();
    }
    EXPECT_NEAR(cam.orbitAngleOffset, 90, 2);
    EXPECT_LT(Offset(cam, car).x, -4);  // swung round: looking across the car from its left
    Advance(2);
    EXPECT_NEAR(cam.orbitAngleOffset, 90, 2);  // the car stands: the view stays
    // Driving, not time, brings the orbit back: two seconds at a standstill left it at 90.
    Drive(3, [&] { car.throttleInput = 1; });
    EXPECT_NEAR(cam.orbitAngleOffset, 0, 1e-3);
}

TEST_F(ChaseCameraTest, TheTouchDragAreaReportsPressAndOrbitsTheCamera) {
    VehicleController& car = Car();
    ChaseCamera& cam = Rig();
    cam.playerCar = &car;
    auto& areaObject = GameObject::Create("dragArea");
    auto* area = areaObject.AddComponent<TouchDragArea>();
    cam.dragArea = area;
    Frames(2);
    EXPECT_FALSE(area->pressed());
    EXPECT_FALSE(area->Drag({100, 0}));  // not pressed: no drag
    ASSERT_TRUE(area->Press());
    EXPECT_TRUE(area->pressed());
    area->Drag({200, 0});
    Frame();
    // Exactly the accepted 200 pixels: the 100 refused before the press must not have been saved
    // up.
    EXPECT_NEAR(cam.orbitAngleOffset, 200 * cam.dragSensitivity, 1e-3);
    area->Release();
    EXPECT_FALSE(area->pressed());
    area->Press();
    areaObject.SetActive(false);  // hidden while held: released
    EXPECT_FALSE(area->pressed());
}

TEST_F(ChaseCameraTest, InTheAirItHoldsItsHeadingAndStaysAboveTheCar) {
    // Starts 30 up, so the car is still falling when the checks run: 0.8 s of free fall is about 3
    // m.
    VehicleController& car = Car({0, 30, 0});
    ChaseCamera& cam = Rig();
    cam.playerCar = &car;
    Frames(2);
    glm::vec3 camForward = cam.transform().forward();
    // 6 radians per second for 0.8 s is about three quarters of a turn. The camera has to stay
    // above in world terms and not swing round with the car's roof.
    car.rigidbody()->SetAngularVelocity({0, 0, 6});  // tumbling
    Advance(0.8);
    // 0.95 allows a change of heading of about 18 degrees.
    EXPECT_GT(glm::dot(cam.transform().forward(), camForward), 0.95f);
    EXPECT_GT(cam.camera()->transform().position().y, car.transform().position().y + 1);
}

TEST_F(ChaseCameraTest, ATargetThatJumpsFarIsMetAtOnce) {
    VehicleController& car = Car();
    ChaseCamera& cam = Rig();
    cam.playerCar = &car;
    Frames(5);
    // A jump of about 283 units. Smoothed following would cover only part of it in the single
    // frame allowed, so the rig has to snap.
    car.rigidbody()->SetPosition({200, 0, 200});
    Frames(1);
    EXPECT_LT(glm::distance(cam.transform().position(), car.transform().position()), 10);
    cam.camera()->SetEnabled(false);  // the camera component on and off
    // A disabled camera does not count as the main one, and with no other camera the answer is
    // null.
    EXPECT_EQ(Camera::main(), nullptr);
    cam.camera()->SetEnabled(true);
    EXPECT_EQ(Camera::main(), cam.camera());
}

// At the driving camera the road two seconds of travel ahead shows in the frame, above the car:
// on the level, up a ramp and down a slope, at a crawl and at full speed.
struct RoadCase {
    const char* name;
    float kmh;
    float rise;  // of the road ahead, over 60 units
};

TEST_F(ChaseCameraTest, TheRoadTwoSecondsAheadShowsAboveTheCar) {
    float x = 0;
    for (RoadCase c : {RoadCase{"slow", 40, 0}, RoadCase{"cruising", 110, 0}, RoadCase{"flat out", 185, 0},
                       RoadCase{"up a ramp", 110, 12}, RoadCase{"down a slope", 100, -6}}) {
        SCOPED_TRACE(c.name);
        x += 100;  // side by side, each case on its own road
        TrackBuilder road(std::string("Road_") + c.name);
        road.width = 10;
        road.At({x, 0, 0}).Straight(1200);
        road.Ramp(60, c.rise);
        road.Straight(400);
        VehicleController& car = Car(road.centreLine()[1] + glm::vec3(0, 0.05f, 0));
        ChaseCamera& cam = Rig();
        cam.playerCar = &car;
        // Up to speed, held there, to the foot of the ramp and 15 units up it (or down the slope).
        const float rampAt = 1200;
        auto hold = [&] {
            car.throttleInput = car.speed() < c.kmh ? 1.0f : 0.0f;
            car.brakeInput = car.speed() > c.kmh + 8 ? 0.5f : 0.0f;
            Frame();
        };
        while (car.transform().position().z < rampAt - 300) hold();
        for (int i = 0; i < 600; ++i) hold();  // settled at its speed
        ASSERT_NEAR(car.speed(), c.kmh, 10);
        if (c.rise != 0) {
            while (car.transform().position().z < rampAt + 15) hold();
            ASSERT_TRUE(car.isGrounded());
        }
        float ahead = car.speed() / 3.6f * 2;
        glm::vec3 p = car.transform().position();
        // Along the road: its centre line that far on.
        glm::vec3 point = p;
        float walked = 0;
        const auto& line = road.centreLine();
        for (std::size_t i = 1; i < line.size() && walked < ahead; ++i) {
            if (line[i].z <= p.z) continue;
            glm::vec3 from = line[i - 1].z < p.z ? glm::vec3(line[i - 1].x, p.y, p.z) : line[i - 1];
            float step = glm::distance(from, line[i]);
            point = walked + step >= ahead ? from + (line[i] - from) * ((ahead - walked) / step) : line[i];
            walked += step;
        }
        ASSERT_GT(walked, ahead - 1);
        test::RoadAheadView view = test::SeeRoadAhead(*cam.camera(), car, point);
        EXPECT_TRUE(view.inFrame) << view.Describe();
        EXPECT_TRUE(view.aboveCar) << view.Describe();
        car.throttleInput = 0;
        car.canControl = false;  // parked for the next case
    }
}

// Switched back on after a cut-away (the intro's hand-over), the camera stands behind the car
// looking along the road, whatever orbit it was given meanwhile.
TEST_F(ChaseCameraTest, ComingBackOnItIsBehindTheCarLookingAhead) {
    VehicleController& car = Car({0, 0, 0}, 40);
    ChaseCamera& cam = Rig();
    cam.playerCar = &car;
    Frames(3);
    cam.camera()->SetEnabled(false);
    cam.orbitAngleOffset = 215;
    Frames(30);
    cam.camera()->SetEnabled(true);
    Frame();
    glm::vec3 off = Offset(cam, car);
    EXPECT_LT(off.z, -5);
    EXPECT_NEAR(off.x, 0, 0.5f);
    EXPECT_EQ(cam.orbitAngleOffset, 0);
    EXPECT_LT(LookError(cam, car), 1);
}

}  // namespace
}  // namespace vorn

// Stunt handling: ramps, jumps, loops and narrow tracks with the player's keyboard input, and no
// tipping over in ordinary cornering.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

class StuntDrivingTest : public test::DrivingFixture {
protected:
    // The player's car, driven through the keyboard like a person would: the throttle key held
    // below `cruise` km/h, the arrow keys tapped to stay near the track's centre line.
    VehicleController& PlayerCar(float headingDegrees = 0) {
        VehicleController& vc = Car(track.centreLine()[2] + glm::vec3(0, 0.05f, 0), headingDegrees);
        vc.externalController = false;
        return vc;
    }
    void Keyboard(VehicleController& vc, float cruise, bool steer = true) {
        Input& in = engine.input;
        in.SetKey("up", vc.speed() < cruise);
        if (!steer) return;
        // Aim at the centre line some way ahead, tapping a key while the nose points off it.
        const auto& line = track.centreLine();
        glm::vec3 p = vc.transform().position();
        std::size_t nearest = 0;
        float best = 1e30f;
        for (std::size_t i = 0; i < line.size(); ++i) {
            float d = glm::distance(line[i], p);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        glm::vec3 target = line[std::min(nearest + 3, line.size() - 1)];
        glm::vec3 to = target - p;
        float side = glm::dot(to, vc.transform().right());
        float ahead = std::max(glm::dot(to, vc.transform().forward()), 1.0f);
        float angle = glm::degrees(std::atan2(side, ahead));
        in.SetKey("right", angle > 2.5f);
        in.SetKey("left", angle < -2.5f);
    }
    // Watches a run: lowest uprightness, whether it flew, highest point.
    struct Watch {
        float minUp = 1;
        bool flew = false;
        float maxY = -1e9f;
        float minY = 1e9f;
    };
    void Note(Watch& w, const VehicleController& vc) {
        w.minUp = std::min(w.minUp, Uprightness(vc));
        if (!vc.isGrounded()) w.flew = true;
        w.maxY = std::max(w.maxY, vc.transform().position().y);
        w.minY = std::min(w.minY, vc.transform().position().y);
    }
};

TEST_F(StuntDrivingTest, UpARampAndOverAJumpLandingOnItsWheels) {
    track.At({0, 0, -10}).Straight(80);
    track.Ramp(20, 5);
    track.Gap(30);
    track.Ramp(20, -5);
    track.Straight(120);
    float landingEnd = track.cursor().z;
    VehicleController& vc = PlayerCar();
    Watch w;
    Drive(9, [&] {
        Keyboard(vc, 110, false);
        Note(w, vc);
    });
    EXPECT_TRUE(w.flew);
    EXPECT_GT(w.maxY, 6);  // above the ramp's lip
    EXPECT_GT(w.minUp, 0.8f);
    EXPECT_GT(vc.transform().position().z, 150);  // well past the landing
    EXPECT_LT(vc.transform().position().z, landingEnd);
    EXPECT_NEAR(vc.transform().position().y, -0.1, 0.1);
    EXPECT_TRUE(vc.allWheelsGrounded());
    EXPECT_GT(Uprightness(vc), 0.99f);
}

TEST_F(StuntDrivingTest, FullLockAtSpeedDoesNotTipTheCar) {
    Flat();
    VehicleController& vc = Car();
    Drive(4, [&] { vc.throttleInput = 1; });
    ASSERT_GT(vc.speed(), 85);
    Watch w;
    int airborne = 0, frames = 0;
    for (float steer : {1.0f, -1.0f}) {
        Drive(3, [&] {
            vc.throttleInput = 1;
            vc.steerInput = steer;
            Note(w, vc);
            ++frames;
            if (!vc.allWheelsGrounded()) ++airborne;
        });
    }
    EXPECT_GT(w.minUp, 0.95f);
    EXPECT_LT(airborne, frames / 20);  // a wheel may skip now and then, no more
    EXPECT_GT(vc.speed(), 40);
}

TEST_F(StuntDrivingTest, ANarrowWindingTrackIsDrivableWithTheKeyboard) {
    track.width = 6;
    track.At({0, 0, -10}).Straight(40);
    track.Turn(25, 90);
    track.Straight(30);
    track.Turn(25, -90);
    track.Straight(20);
    track.Ramp(15, 3);
    track.Straight(10);
    track.Ramp(15, -3);
    track.Straight(60);
    glm::vec3 end = track.cursor();
    VehicleController& vc = PlayerCar();
    Watch w;
    bool reached = false;
    double until = Now() + 25;
    while (!reached && Now() < until) {
        Keyboard(vc, 55);
        Note(w, vc);
        Frame();
        reached = glm::distance(vc.transform().position(), end) < 15;
    }
    EXPECT_TRUE(reached);
    EXPECT_GT(w.minY, -1.0f);  // never fell off
    EXPECT_GT(w.minUp, 0.85f);
}

TEST_F(StuntDrivingTest, ThroughALoopHoldingTheLine) {
    track.At({0, 0, -10}).Straight(70);
    track.Loop(7, 18);
    track.Straight(80);
    glm::vec3 exit = track.cursor();
    VehicleController& vc = PlayerCar();
    Watch w;
    Drive(9, [&] {
        Keyboard(vc, 100);
        Note(w, vc);
    });
    EXPECT_GT(w.maxY, 20);  // over the top
    glm::vec3 p = vc.transform().position();
    EXPECT_NEAR(p.x, exit.x, 4);  // on the way out, 18 to the side
    EXPECT_NEAR(p.y, -0.1, 0.2);
    EXPECT_GT(Uprightness(vc), 0.95f);
}

}  // namespace
}  // namespace vorn

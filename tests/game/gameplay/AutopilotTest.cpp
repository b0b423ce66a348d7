// The autopilot on small laid levels: nitro on the straight and none into a bend, braking in time
// for the bend's speed, lifting off over a gap, finding the line again after the car was moved,
// leaving the pedals alone while the car is held, and passing a slower opponent where the road
// has room (keeping behind it where it has none).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include <glm/gtx/string_cast.hpp>
#include <nlohmann/json.hpp>

#include "game/core/GameManager.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/AIWaypointsContainer.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/RacingLine.h"
#include "game/scenes/LevelLayoutReader.h"
#include "game/scenes/LevelLoader.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

class AutopilotDrive : public test::DrivingFixture {
protected:
    void SetUp() override { GameManager::Instance().isFinished = false; }
    // Lays the layout and puts a car with an autopilot on its spawn.
    Autopilot& Lay(const char* json) {
        std::vector<std::string> problems;
        layout = LevelLayoutReader::Read(nlohmann::json::parse(json), "test.json", problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        LevelLoader::Build(layout, "Level1");
        vc = &Car(LevelLoader::SpawnPosition(layout) - glm::vec3(0, 0.5f, 0), layout.heading);
        Frames(10);  // settle on the wheels
        return *vc->gameObject().AddComponent<Autopilot>();
    }
    LevelLayout layout;
    VehicleController* vc = nullptr;
};

TEST_F(AutopilotDrive, NitroOnTheStraightBrakesInTimeForTheBend) {
    Autopilot& pilot = Lay(R"({"name": "t", "steps": [{"type": "straight", "length": 300},
        {"type": "curve", "radius": 30, "angle": 90}, {"type": "straight", "length": 80}]})");
    Frames(30);
    EXPECT_TRUE(pilot.nitro) << "nitro with the straight ahead";
    const float bend = LevelLoader::CurveSpeed(30, 0);
    bool nitroIntoTheBend = false;
    float entry = -1, fastest = 0;
    Drive(20, [&] {
        glm::vec3 p = vc->transform().position();
        fastest = std::max(fastest, vc->speed());
        if (p.z > 270 && p.z < 300 && pilot.nitro) nitroIntoTheBend = true;
        if (entry < 0 && p.z >= 300) entry = vc->speed();
    });
    EXPECT_FALSE(nitroIntoTheBend);
    ASSERT_GE(entry, 0) << "never reached the bend";
    // Slowed from its straight-line speed to about the bend's (the plan counts on a braking rate
    // the car nearly makes).
    EXPECT_GT(fastest, bend * 2);
    EXPECT_LE(entry, bend * 1.3f);
    EXPECT_GT(entry, bend * 0.6f) << "crawled into the bend";
    // Through the bend and out on the far straight, heading right.
    EXPECT_GT(vc->transform().position().x, 40);
    EXPECT_NEAR(Heading(*vc), 90, 12);
}

TEST_F(AutopilotDrive, LiftsOffOverAGapAndLandsOnTheRoadBeyond) {
    Autopilot& pilot = Lay(R"({"name": "t", "steps": [{"type": "straight", "length": 80},
        {"type": "ramp", "length": 12, "rise": 2}, {"type": "gap", "length": 14, "drop": 2},
        {"type": "straight", "length": 100}]})");
    bool flew = false, droveInTheAir = false;
    glm::vec3 landed(0);
    Drive(8, [&] {
        if (flew && !pilot.airborne && landed == glm::vec3(0)) landed = vc->transform().position();
        if (std::getenv("VORN_DRIVE_TRACE") && engine.time.FrameCount() % 10 == 0)
            std::cout << "  " << glm::to_string(vc->transform().position()) << " " << vc->speed() << " wants "
                      << pilot.targetSpeed << (pilot.airborne ? " air" : "") << "\n";
        if (!pilot.airborne) return;
        flew = true;
        if (vc->throttleInput > 0 || vc->steerInput != 0) droveInTheAir = true;
    });
    EXPECT_TRUE(flew);
    EXPECT_FALSE(droveInTheAir);
    EXPECT_GT(landed.z, 92 + 14) << "cleared the gap";
    EXPECT_GT(landed.y, -1) << "on the road, not under it";
    EXPECT_GT(vc->transform().position().y, -1) << "and drove on along it";
}

TEST_F(AutopilotDrive, FindsTheLineAgainAfterTheCarIsMoved) {
    Autopilot& pilot = Lay(R"({"name": "t", "steps": [{"type": "straight", "length": 400}]})");
    Frames(30);
    int before = pilot.index;
    vc->rigidbody()->SetPosition({0, 0.5f, 300});
    vc->rigidbody()->SetVelocity({0, 0, 0});
    Frames(5);
    EXPECT_GT(pilot.index, before + 40);
    EXPECT_LT(
        glm::distance(pilot.line->points[static_cast<std::size_t>(pilot.index)].position, vc->transform().position()),
        5);
}

TEST_F(AutopilotDrive, LeavesThePedalsAloneWhileTheCarIsHeld) {
    Autopilot& pilot = Lay(R"({"name": "t", "steps": [{"type": "straight", "length": 200}]})");
    vc->canControl = false;
    Frames(60);
    EXPECT_EQ(vc->throttleInput, 0);
    EXPECT_FALSE(pilot.nitro);
    EXPECT_LT(vc->speed(), 1);
    vc->canControl = true;
    Frames(60);
    EXPECT_GT(vc->speed(), 20);
}

// A slow opponent on the line ahead: on a wide road the autopilot goes round it and ends ahead;
// on a road with no room beside it, it keeps behind. Either way the two never touch.
TEST_F(AutopilotDrive, GoesRoundASlowOpponentWhereThereIsRoomAndKeepsBehindWhereThereIsNone) {
    struct Case {
        int width;
        bool passes;
    };
    for (const Case c : {Case{16, true}, Case{5, false}}) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        std::string json = R"({"name": "t", "width": )" + std::to_string(c.width) +
            R"(, "steps": [{"type": "straight", "length": 1200}]})";
        Autopilot& pilot = Lay(json.c_str());
        pilot.useNitro = false;
        // The opponent: 30 units on, on the line, held to a crawl along its own route.
        GameObject& route = GameObject::Create("Route");
        auto* waypoints = route.AddComponent<AIWaypointsContainer>();
        for (float z : {150.0f, 400.0f, 1190.0f}) {
            GameObject& w = GameObject::Create("Waypoint", &route.transform());
            w.transform().SetPosition({0, 0.5f, z});
            waypoints->waypoints.push_back(&w.transform());
        }
        VehicleController& slow = Car(LevelLoader::SpawnPosition(layout) + glm::vec3(0, -0.5f, 30), 0);
        auto* ai = slow.gameObject().AddComponent<AICarController>();
        ai->waypointsContainer = waypoints;
        ai->limitSpeed = true;
        ai->maximumSpeed = 25;
        bool touched = false;
        float minimumGap = 1e9f;
        Drive(20, [&] {
            glm::vec3 d = slow.transform().position() - vc->transform().position();
            if (std::abs(d.x) < 2.0f && std::abs(d.z) < 4.4f) touched = true;
            if (std::abs(d.x) < 2.0f) minimumGap = std::min(minimumGap, std::abs(d.z));
        });
        EXPECT_FALSE(touched);
        const float ahead = vc->transform().position().z - slow.transform().position().z;
        if (c.passes) {
            EXPECT_GT(ahead, 10) << "still behind the opponent";
        } else {
            EXPECT_LT(ahead, 0) << "squeezed past with no room";
            EXPECT_GT(minimumGap, 4.4f);
        }
        EXPECT_GT(vc->transform().position().y, -1) << "left the road";
        Destroy(&vc->gameObject());
        Destroy(&slow.gameObject());
        Destroy(&route);
        if (GameObject* level = GameObject::Find("Level1")) Destroy(level);
        Frames(2);
    }
}

}  // namespace
}  // namespace vorn

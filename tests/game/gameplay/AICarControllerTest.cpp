// Computer-driven opponents: waypoints and laps, obstacle rays, speed limit, brake zones, stuck
// recovery, and laps of a small closed track.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/gameplay/AIBrakeZone.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/AIWaypointsContainer.h"
#include "game/gameplay/RacingLine.h"
#include "game/scenes/LevelLayoutReader.h"
#include "game/scenes/LevelLoader.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

constexpr int kObstacleLayer = 8;

class AICarControllerTest : public test::DrivingFixture {
protected:
    // One physics step and no more.
    void Step() { Frame(Time::kFixedStep); }

    AIWaypointsContainer& Route(const std::vector<glm::vec3>& points) {
        GameObject& o = GameObject::Create("Waypoints");
        auto* c = o.AddComponent<AIWaypointsContainer>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject& w = GameObject::Create("Waypoint_" + std::to_string(i), &o.transform());
            w.transform().SetPosition(points[i]);
            c->waypoints.push_back(&w.transform());
        }
        return *c;
    }
    AICarController& Opponent(const glm::vec3& at = {0, 0, 0}, float heading = 0) {
        VehicleController& vc = Car(at, heading);
        car = &vc;
        auto* ai = vc.gameObject().AddComponent<AICarController>();
        ai->obstacleLayers = Layers::Mask(kObstacleLayer);
        return *ai;
    }
    // Puts the car at `kmh` straight ahead and lets the controller see that speed.
    // The gearbox settles into its gear first.
    void AtSpeed(float kmh) {
        glm::vec3 v = car->transform().forward() * (kmh / 3.6f);
        for (int i = 0; i < 100; ++i) {
            car->rigidbody()->SetVelocity(v);
            Step();
            if (!car->changingGear() && i > 2) break;
        }
        car->rigidbody()->SetVelocity(v);
    }

    TrackBuilder obstacles{"Obstacles", nullptr, kObstacleLayer};
    VehicleController* car = nullptr;
};

class AICarOnFlatTest : public AICarControllerTest {
protected:
    void SetUp() override { Flat(); }
};

TEST_F(AICarOnFlatTest, SetUpTakesTheCarAndItsPoseAndCarriesANavigator) {
    Route({{0, 0, 500}});
    AICarController& ai = Opponent({3, 0, 4}, 90);
    EXPECT_TRUE(car->externalController);
    EXPECT_EQ(ai.carController.get(), car);
    ASSERT_TRUE(ai.waypointsContainer);
    ASSERT_TRUE(ai.navigatorObject);
    EXPECT_EQ(ai.navigatorObject->name, "Navigator");
    EXPECT_EQ(ai.navigatorObject->transform().parent(), &car->transform());
    EXPECT_NEAR(ai.reSpawnPos.x, 3, 1e-4);
    EXPECT_NEAR(ai.reSpawnRot.y, 90, 1e-3);
    Frame();
    // The navigator rides at the front axle.
    glm::vec3 local = ai.navigatorObject->transform().localPosition();
    EXPECT_FLOAT_EQ(local.x, 0);
    EXPECT_GT(local.z, 1);
}

TEST_F(AICarOnFlatTest, PassesAWaypointWithinTheRadiusAndWrapsTheLap) {
    Route({{0, 0, 30}, {0, 0, 35}});
    AICarController& ai = Opponent();
    Step();
    EXPECT_EQ(ai.currentWaypoint, 1);
    EXPECT_EQ(ai.totalWaypointPassed, 1);
    EXPECT_EQ(ai.lap, 0);
    EXPECT_NEAR(ai.reSpawnPos.z, 30, 1e-4);  // the respawn pose follows the waypoint passed
    Step();
    EXPECT_EQ(ai.currentWaypoint, 0);
    EXPECT_EQ(ai.lap, 1);
    EXPECT_EQ(ai.totalWaypointPassed, 2);
}

TEST_F(AICarOnFlatTest, AStartingWaypointOffTheRouteFallsBackToTheFirst) {
    Route({{0, 0, 200}, {0, 0, 400}});
    AICarController& ai = Opponent();
    ai.currentWaypoint = 7;
    Step();
    EXPECT_EQ(ai.currentWaypoint, 0);
    EXPECT_TRUE(LogHas("Waypoint 7 is not on the route of Car; heading for the first one"));
    EXPECT_TRUE(ai.enabled());
}

TEST_F(AICarOnFlatTest, AWaypointThatIsGoneIsSteppedOver) {
    AIWaypointsContainer& route = Route({{0, 0, 300}, {0, 0, 30}, {0, 0, 600}});
    AICarController& ai = Opponent();
    Destroy(&route.waypoints[0]->gameObject());
    Frame();
    Step();
    EXPECT_EQ(ai.currentWaypoint, 2);  // the one at 30 was passed
    EXPECT_EQ(ai.totalWaypointPassed, 1);
    EXPECT_TRUE(ai.enabled());
}

TEST_F(AICarOnFlatTest, AWaypointBeyondTheRadiusIsNotPassed) {
    Route({{0, 0, 45}, {0, 0, 90}});
    AICarController& ai = Opponent();
    Step();
    EXPECT_EQ(ai.currentWaypoint, 0);
    EXPECT_EQ(ai.totalWaypointPassed, 0);
}

TEST_F(AICarOnFlatTest, HoldsStillWhileItMayNotBeControlled) {
    Route({{0, 0, 30}});
    AICarController& ai = Opponent();
    car->canControl = false;
    Frames(30);
    EXPECT_EQ(ai.totalWaypointPassed, 0);
    EXPECT_EQ(car->throttleInput, 0);
    car->canControl = true;
    Step();
    EXPECT_EQ(ai.totalWaypointPassed, 1);
}

TEST_F(AICarOnFlatTest, AMissingOrEmptyRouteDisablesTheController) {
    struct Case {
        const char* name;
        bool container;
        AIType type;
        const char* line;
    };
    const Case cases[] = {
        {"no container", false, AIType::FollowWaypoints, "Waypoints Container Couldn't Found!"},
        {"no waypoints", true, AIType::FollowWaypoints, "Waypoints Container Doesn't Have Any Waypoints!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AIWaypointsContainer* route = c.container ? &Route({}) : nullptr;
        AICarController& ai = Opponent();
        ai._AIType = c.type;
        Step();
        EXPECT_TRUE(LogHas(c.line));
        EXPECT_FALSE(ai.enabled());
        Destroy(&car->gameObject());
        if (route) Destroy(&route->gameObject());
        Frame();
    }
}

TEST_F(AICarOnFlatTest, AChasingCarSteersAtItsTargetAndPassesNoWaypoints) {
    AIWaypointsContainer& route = Route({{0, 0, 30}});
    GameObject& target = GameObject::Create("Target");
    target.transform().SetPosition({100, 0, 300});
    route.target = &target.transform();
    AICarController& ai = Opponent();
    ai._AIType = AIType::ChasePlayer;
    Step();
    EXPECT_NEAR(ai.steerInput, 1.5f * 100 / std::sqrt(100.0f * 100 + 300 * 300), 0.02);
    EXPECT_EQ(ai.totalWaypointPassed, 0);
    // With the target gone it steers by avoidance only.
    Destroy(&target);
    Frame();
    Step();
    EXPECT_TRUE(ai.enabled());
    EXPECT_FLOAT_EQ(ai.steerInput, 0);
}

TEST_F(AICarOnFlatTest, RightFrontRayGivesLeftSteeringAndKeepsPriorityForHalfASecond) {
    Route({{0, 0, 1000}});
    AICarController& ai = Opponent();
    // A post whose face is 5 units along the right-front ray.
    glm::vec3 origin = car->transform().position() + glm::vec3(1, 0, 1);
    glm::vec3 dir = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1);
    obstacles.Block(origin + dir * 5.5f, {1, 4, 1}, 10);
    Step();
    EXPECT_TRUE(ai.isLeft);
    EXPECT_TRUE(ai.isAvoiding);
    EXPECT_NEAR(ai.rayInput, -1.5f, 0.02f);
    Step();  // the navigation of the next step steers by it
    EXPECT_NEAR(ai.steerInput, ai.rayInput, 1e-5);
    EXPECT_LT(ai.steerInput, -1.3f);
    // A post ahead of the left ray and one in the middle are ignored while the avoidance lasts.
    obstacles.Block(car->transform().position() + glm::vec3(-2.5f, 0, 8), {1, 4, 1});
    obstacles.Block(car->transform().position() + glm::vec3(0, 0, 12), {0.4f, 4, 0.4f});
    Advance(0.4);
    EXPECT_TRUE(ai.isLeft);
    EXPECT_FALSE(ai.isRight);
    EXPECT_FALSE(ai.isMiddle);
    EXPECT_LT(ai.rayInput, 0);
    Advance(0.2);  // past 0.5 s: the flags are taken afresh
    EXPECT_FALSE(ai.isLeft && !ai.isAvoiding);
}

TEST_F(AICarOnFlatTest, MiddleRaySteersAwayByTheSideTheSurfaceFaces) {
    struct Case {
        float heading;
        float sign;  // of the steering: −1 left
    };
    for (Case c : {Case{30, -1}, Case{-30, 1}}) {
        SCOPED_TRACE(c.heading);
        Route({{0, 0, 1000}});
        AICarController& ai = Opponent();
        GameObject& post = obstacles.Block({0, 0, 11}, {0.3f, 4, 0.3f}, c.heading);
        Physics::SyncTransforms();
        RaycastHit hit;
        glm::vec3 from = car->transform().position() + car->transform().forward();
        ASSERT_TRUE(Physics::Raycast(from, car->transform().forward(), hit, 20, Layers::Mask(kObstacleLayer)));
        float d = hit.distance / 20;
        Step();
        EXPECT_TRUE(ai.isMiddle);
        EXPECT_NEAR(ai.rayInput, c.sign * (2 - 2 * d), 0.03);
        Destroy(&car->gameObject());
        Destroy(&post);
        Destroy(&ai.waypointsContainer->gameObject());
        Frame();
    }
}

TEST_F(AICarOnFlatTest, SpeedLimitTapersTheThrottleOverTheLastTenthOfTheTopSpeed) {
    struct Case {
        float kmh;
        float throttle;
    };
    for (Case c : {Case{90, 1}, Case{95, 0.5f}, Case{100, 0}, Case{110, 0}}) {
        SCOPED_TRACE(c.kmh);
        Route({{0, 0, 5000}});
        AICarController& ai = Opponent();
        ai.limitSpeed = true;
        ai.maximumSpeed = 100;
        AtSpeed(c.kmh);
        Step();
        EXPECT_NEAR(car->speed(), c.kmh, 1);
        EXPECT_NEAR(car->throttleInput, c.throttle, 0.06);
        Destroy(&car->gameObject());
        Destroy(&ai.waypointsContainer->gameObject());
        Frame();
    }
}

TEST_F(AICarOnFlatTest, BrakeZoneSlowsTheCarToItsTargetSpeed) {
    Route({{0, 0, 5000}});
    GameObject& zone = track.TriggerBox({0, 2, 0}, {20, 6, 60}, "Untagged", "BrakeZone");
    zone.AddComponent<AIBrakeZone>()->targetSpeed = 50;
    AICarController& ai = Opponent();
    Step();
    EXPECT_TRUE(ai.inBrakeZone);
    EXPECT_EQ(ai.maximumSpeedInBrakeZone, 50);
    AtSpeed(75);
    Step();
    EXPECT_NEAR(car->brakeInput, 0.5f, 0.03);
    EXPECT_FLOAT_EQ(car->throttleInput, 0);
    // Out of the zone the limits are the ordinary ones.
    car->transform().SetPosition({0, 0, 200});
    Step();
    Step();
    EXPECT_FALSE(ai.inBrakeZone);
    EXPECT_EQ(ai.maximumSpeedInBrakeZone, 0);
}

TEST_F(AICarOnFlatTest, BrakesWhileSteeringHardAtSpeed) {
    Route({{1000, 0, 0}});  // straight to the right: full steering
    AICarController& ai = Opponent();
    ai.smoothedSteer = false;
    AtSpeed(30);
    Step();
    EXPECT_FLOAT_EQ(ai.steerInput, 1);
    EXPECT_NEAR(car->brakeInput, 0.85f, 1e-4);
    EXPECT_FLOAT_EQ(car->steerInput, 1);
}

TEST_F(AICarOnFlatTest, SmoothedSteeringEasesTowardTheDemand) {
    Route({{1000, 0, 0}});
    AICarController& ai = Opponent();
    Step();
    EXPECT_NEAR(car->steerInput, 0.4f * ai.steerInput, 1e-3);  // 20 × 0.02 of the way
}

TEST_F(AICarOnFlatTest, AStuckCarBacksUpAfterTwoSecondsAndTriesAgainAfterFour) {
    Route({{0, 0, 5000}});
    AICarController& ai = Opponent();
    car->rigidbody()->constraints = kFreezePosition;  // held in place
    Advance(1.9);
    EXPECT_EQ(car->direction, 1);
    Advance(0.2);
    EXPECT_EQ(car->direction, -1);
    EXPECT_FLOAT_EQ(car->throttleInput, 0);
    EXPECT_FLOAT_EQ(car->brakeInput, 1);  // the gas demand, as reverse throttle
    Advance(1.8);
    EXPECT_EQ(car->direction, -1);
    Advance(0.2);
    EXPECT_EQ(car->direction, 1);
    EXPECT_LT(ai.resetTime, 0.2f);
}

TEST_F(AICarOnFlatTest, AStuckCarAgainstAWallBacksOutAndDrivesOnAt25) {
    Route({{0, 0, 5000}});
    AICarController& ai = Opponent();
    track.Block({0, 1, 4}, {20, 3, 1});  // a wall at the bumper
    double reversedAt = -1, forwardAt = -1;
    float nearest = 1e9f;
    Drive(5, [&] {
        if (reversedAt < 0 && car->direction == -1) reversedAt = Now();
        if (reversedAt >= 0 && forwardAt < 0 && car->direction == 1) forwardAt = Now();
        if (reversedAt >= 0) nearest = std::min(nearest, car->transform().position().z);
    });
    ASSERT_GT(reversedAt, 0);
    ASSERT_GT(forwardAt, 0);
    EXPECT_LT(forwardAt - reversedAt, 2);  // at 25 km/h, before the 4 s mark
    EXPECT_LT(nearest, -1);  // backed away from the wall
    EXPECT_LT(ai.resetTime, 2);
}

// A small closed track: four straights and four right-hand turns, brake zones before the turns.
// The agent is asked every other step, but a goal just reached hands over to the next one in the
// very next step, and between answers the car steers by the last one.
TEST_F(AICarOnFlatTest, OnTheMeshTheNextWaypointBecomesTheAgentsDestinationInTheNextStep) {
    TrackBuilder road{"Road"};  // a small mesh on the wide ground: quick to build
    road.Ground({0, 0, 40}, {120, 120});
    ASSERT_TRUE(road.root().AddComponent<NavMeshSurface>()->navMesh());
    // Close together, so that passes fall on steps of both kinds.
    AIWaypointsContainer& route = Route({{0, 0, 10}, {3, 0, 22}, {-3, 0, 34}, {3, 0, 46}, {-3, 0, 58}, {3, 0, 70}});
    AICarController& ai = Opponent({0, 0.05f, 0}, 0);
    ai.nextWaypointPassRadius = 6;
    Frame();
    ASSERT_TRUE(ai.navigator->isOnNavMesh());
    int passedAt = -1;
    for (int i = 0; i < 600 && ai.currentWaypoint < 5; ++i) {
        int before = ai.currentWaypoint;
        Step();
        if (ai.currentWaypoint != before) {
            passedAt = ai.currentWaypoint;
            Step();
            glm::vec3 next = route.waypoints[static_cast<std::size_t>(passedAt)]->position();
            EXPECT_LT(glm::distance(ai.navigator->destination(), next), 0.01f) << "waypoint " << passedAt;
        }
    }
    EXPECT_EQ(passedAt, 5);
    EXPECT_GT(car->speed(), 10);  // it drove there on the agent's steering
}

class AICarOnTrackTest : public AICarControllerTest {
protected:
    void SetUp() override {
        under.Ground({0, -1.2f, 0}, {1000, 1000});  // off the road: not part of the navigation mesh
        track.At({0, 0, 0});
        for (int i = 0; i < 4; ++i) {
            track.Straight(60);
            glm::vec3 before = track.cursor() - track.forward() * 12.0f + glm::vec3(0, 2, 0);
            GameObject& zone = track.TriggerBox(before, {12, 4, 24}, "Untagged", "BrakeZone", track.heading());
            zone.AddComponent<AIBrakeZone>()->targetSpeed = 45;
            track.Turn(25, 90);
        }
        const auto& line = track.centreLine();
        std::vector<glm::vec3> points;
        for (std::size_t i = 4; i < line.size(); i += 4) points.push_back(line[i]);
        Route(points);
    }
    TrackBuilder under{"Under"};
};

TEST_F(AICarOnTrackTest, AnOpponentLapsTheTrackWithoutStayingStuck) {
    // By the waypoints' bearing alone, then with the navigation agent on a mesh of the road.
    for (bool navMesh : {false, true}) {
        SCOPED_TRACE(navMesh);
        NavMeshSurface* surface = nullptr;
        if (navMesh) {
            surface = track.root().AddComponent<NavMeshSurface>();
            ASSERT_TRUE(surface->navMesh());
        }
        AICarController& ai = Opponent(track.centreLine()[1] + glm::vec3(0, 0.05f, 0), 0);
        ai.nextWaypointPassRadius = 8;
        ai.limitSpeed = true;
        ai.maximumSpeed = 80;
        Frame();
        if (navMesh) {
            ASSERT_TRUE(ai.navigator->isOnNavMesh());
        }
        float lowest = 1e9f;
        float longestStuck = 0;
        bool braked = false;
        double firstLap = -1, start = Now();
        Drive(45, [&] {
            lowest = std::min(lowest, car->transform().position().y);
            longestStuck = std::max(longestStuck, ai.resetTime);
            if (ai.inBrakeZone) braked = true;
            if (firstLap < 0 && ai.lap >= 1) firstLap = Now() - start;
        });
        if (navMesh) {
            EXPECT_TRUE(ai.navigator->hasPath());  // it planned toward the waypoint
        }
        EXPECT_GE(ai.lap, 1);
        EXPECT_GT(firstLap, 0);
        EXPECT_GT(lowest, -0.5f);  // never left the road
        EXPECT_LT(longestStuck, 2);
        EXPECT_TRUE(braked);
        EXPECT_GT(Uprightness(*car), 0.9f);
        Destroy(&car->gameObject());
        if (surface) Destroy(surface);
        Frame();
    }
}

// The gap ahead is read from distances measured once per racing line: on a circuit the gap past
// its last point is found round the end, within the braking reach and not beyond it, and another
// line of as many points is measured for itself.
TEST_F(AICarOnFlatTest, TheGapAheadIsFoundRoundACircuitsEndWithinTheBrakingReach) {
    Route({{0, 0, 100}, {0, 0, 200}});
    AICarController& ai = Opponent({0, 0, 0}, 0);
    // A circuit of 20 points 10 apart round a circle, a gap at gapAt; the road into it asks
    // `limit` km/h.
    constexpr int kPoints = 20;
    const float radius = 5 / std::sin(glm::pi<float>() / kPoints);
    auto at = [&](int i) {
        const float a = 2 * glm::pi<float>() * static_cast<float>(i) / kPoints;
        return glm::vec3(radius * std::sin(a), 0, radius * std::cos(a));
    };
    auto lay = [&](int gapAt, float limit) {
        auto* line = GameObject::Create("Line").AddComponent<RacingLine>();
        ai.racingLine = line;
        for (int i = 0; i < kPoints; ++i) {
            RacingLinePoint p;
            p.position = at(i);
            p.kind = i == gapAt ? RacingLineKind::Air : RacingLineKind::Road;
            p.speedLimit = i == (gapAt + kPoints - 1) % kPoints ? limit : 0;
            line->points.push_back(p);
        }
        line->closed = true;
    };
    auto standAt = [&](int i) {
        car->transform().SetPosition(at(i));
        car->rigidbody()->SetVelocity(glm::vec3(0));
        Step();
    };
    // The gap is the circuit's first point, the road into it its last.
    lay(0, 77);
    struct Case {
        int point;  // where the car stands, nearly at a standstill: the reach is 30 units
        float expected;
    };
    for (Case c : {Case{19, 77}, Case{18, 77}, Case{16, 0}, Case{10, 0}, Case{0, 0}, Case{1, 0}}) {
        standAt(c.point);
        EXPECT_EQ(ai.jumpSpeed, c.expected) << "at point " << c.point;
    }
    // Another line of as many points: the gap half way, with its own take-off speed.
    lay(10, 66);
    standAt(8);
    EXPECT_EQ(ai.jumpSpeed, 66);
    standAt(18);
    EXPECT_EQ(ai.jumpSpeed, 0);
}

// A kicker over a gap on a laid level: an opponent whose own top speed is far below what the gap
// asks holds the take-off speed the racing line gives for it, lets go in the air and lands on the
// road beyond.
TEST_F(AICarControllerTest, HoldsAJumpsTakeOffSpeedAndLetsGoInTheAir) {
    std::vector<std::string> problems;
    LevelLayout layout = LevelLayoutReader::Read(nlohmann::json::parse(R"({"name": "t", "width": 12, "steps": [
        {"type": "straight", "length": 120}, {"type": "ramp", "length": 14, "rise": 2.8},
        {"type": "gap", "length": 13, "drop": 2.8}, {"type": "straight", "length": 150}]})"),
                                                 "test.json", problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    LevelLoader::Build(layout, "Level1");
    auto* line = FindObjectOfType<RacingLine>();
    ASSERT_NE(line, nullptr);
    float takeOff = 0;
    for (const auto& p : line->points)
        if (p.kind == RacingLineKind::Ramp) takeOff = std::max(takeOff, p.speedLimit);
    ASSERT_GT(takeOff, 45);
    Route({{0, 0.5f, 60}, {0, 0.5f, 110}, {0, 0.5f, 200}, {0, 0.5f, 280}});
    AICarController& ai = Opponent({0, 0, 5}, 0);
    ai.limitSpeed = true;
    ai.maximumSpeed = 35;  // far short of the gap on its own
    float atLip = -1;
    bool heldForTheJump = false, droveInTheAir = false, flew = false;
    for (int i = 0; i < 60 * 25 && car->transform().position().z < 240; ++i) {
        Frame();
        const glm::vec3 p = car->transform().position();
        if (ai.jumpSpeed > 0) heldForTheJump = true;
        if (atLip < 0 && p.z >= 133) atLip = car->speed();
        if (ai.airborne) {
            flew = true;
            if (car->throttleInput > 0 || car->steerInput != 0) droveInTheAir = true;
        }
        ASSERT_GT(p.y, -2) << "fell into the gap at " << p.z;
    }
    EXPECT_TRUE(heldForTheJump);
    EXPECT_TRUE(flew);
    EXPECT_FALSE(droveInTheAir);
    EXPECT_GT(atLip, takeOff * 0.85f);
    EXPECT_GT(car->transform().position().z, 200) << "landed and drove on";
}

}  // namespace
}  // namespace vorn

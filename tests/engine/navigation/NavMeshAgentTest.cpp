// Navigation: a Recast mesh from a track's static colliders, Detour agents on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/TrackBuilder.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

class NavMeshAgentTest : public test::SceneFixture {
protected:
    // A 60 × 60 yard with a wall across its middle, open at both ends.
    NavMeshSurface& Yard() {
        TrackBuilder track("Yard");
        track.Ground({0, 0, 0}, {60, 60});
        track.Wall({-20, 0, 0}, {20, 0, 0}, 3, 1);
        auto* surface = track.root().AddComponent<NavMeshSurface>();
        return *surface;
    }
    NavMeshAgent& Agent(const glm::vec3& at, const char* name = "Navigator") {
        auto& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        auto* a = o.AddComponent<NavMeshAgent>();
        a->radius = 1;
        a->speed = 1;
        a->angularSpeed = 1000;
        a->height = 1;
        a->avoidancePriority = 50;
        a->updatePosition = false;  // carried, as on an opponent car
        return *a;
    }
};

TEST_F(NavMeshAgentTest, BuildsAMeshFromTheStaticColliders) {
    NavMeshSurface& yard = Yard();
    ASSERT_TRUE(yard.navMesh());
    EXPECT_EQ(engine.navigation().navMesh(), yard.navMesh().get());
    EXPECT_GT(yard.navMesh()->polygonCount(), 2);
    glm::vec3 onMesh;
    EXPECT_TRUE(yard.navMesh()->FindNearest({10, 0.5f, 10}, {1, 1, 1}, onMesh));
    EXPECT_NEAR(onMesh.y, 0, 0.3);
    // The wall's footprint (and the agents' clearance around it) is not walkable.
    EXPECT_FALSE(yard.navMesh()->FindNearest({0, 0.5f, 0}, {0.2f, 1, 0.2f}, onMesh));
    // A path from one side of the wall to the other goes round an end of it.
    auto path = yard.navMesh()->FindPath({0, 0, -10}, {0, 0, 10});
    ASSERT_GE(path.size(), 3u);
    bool around = false;
    for (auto& p : path) around = around || std::abs(p.x) > 19;
    EXPECT_TRUE(around);
    TriangleMesh surface = yard.navMesh()->Triangles();
    ASSERT_FALSE(surface.empty());
    glm::vec3 a = surface.vertices[0], b = surface.vertices[1], c = surface.vertices[2];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0);  // facing up
}

// The look-up that starts from the last polygon found gives what the full search gives, whatever
// that polygon was: the same one, a neighbour, one of another layer (a deck over the yard), none,
// or a stale number.
TEST_F(NavMeshAgentTest, NearestFromTheLastPolygonGivesWhatTheSearchGives) {
    TrackBuilder track("Yard");
    track.Ground({0, 0, 0}, {60, 60});
    track.Ground({15, 3, 15}, {20, 20});  // a deck three metres up over a corner
    auto* surface = track.root().AddComponent<NavMeshSurface>();
    ASSERT_TRUE(surface->navMesh());
    const NavMesh& mesh = *surface->navMesh();
    const glm::vec3 reach(1, 1, 1);
    std::vector<glm::vec3> points = {{-20, 0.3f, -20}, {-19.5f, 0.2f, -20}, {20, 0.4f, -20}, {-20, 0.9f, 20},
                                     {15, 3.3f, 15},   {15, 0.3f, 15},      {15, 1.6f, 15},  {100, 0, 100},
                                     {-20, 2.5f, -20}, {24.9f, 3.1f, 24.9f}};
    std::vector<std::uint64_t> hints = {0, 12345};
    for (const glm::vec3& p : points) {
        glm::vec3 at;
        std::uint64_t poly = 0;
        if (mesh.FindNearest(p, reach, at, &poly)) hints.push_back(poly);
    }
    int onDeck = 0;
    for (const glm::vec3& p : points) {
        glm::vec3 expected(0);
        std::uint64_t expectedPoly = 0;
        bool found = mesh.FindNearest(p, reach, expected, &expectedPoly);
        onDeck += found && expected.y > 2 ? 1 : 0;
        for (std::uint64_t hint : hints) {
            glm::vec3 at(0);
            std::uint64_t poly = 0;
            ASSERT_EQ(mesh.FindNearest(p, reach, hint, at, poly), found) << p.x << " " << p.y << " " << p.z;
            if (!found) continue;
            EXPECT_EQ(poly, expectedPoly) << p.x << " " << p.y << " " << p.z << " from " << hint;
            EXPECT_EQ(at, expected) << p.x << " " << p.y << " " << p.z << " from " << hint;
        }
    }
    EXPECT_GE(onDeck, 1);  // the deck is a layer of its own
}

TEST_F(NavMeshAgentTest, DesiredVelocityPointsTowardTheDestination) {
    Yard();
    NavMeshAgent& agent = Agent({-10, 0.4f, 15});
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_EQ(agent.desiredVelocity(), glm::vec3(0));  // nowhere to go yet
    ASSERT_TRUE(agent.SetDestination({10, 0, 15}));
    glm::vec3 v = agent.desiredVelocity();
    EXPECT_NEAR(glm::length(v), 1, 0.05);  // at its speed
    EXPECT_GT(glm::dot(glm::normalize(v), glm::vec3(1, 0, 0)), 0.98f);
    EXPECT_NEAR(agent.remainingDistance(), 20, 0.5);
    EXPECT_TRUE(agent.hasPath());

    // Across the wall: first toward the nearer end of it, not through it.
    ASSERT_TRUE(agent.SetDestination({-10, 0, -15}));
    v = glm::normalize(agent.desiredVelocity());
    EXPECT_LT(v.x, -0.5f);
    EXPECT_LT(agent.steeringTarget().x, -19);
    EXPECT_GT(agent.remainingDistance(), 30);

    // The carrier moves it; the path follows.
    agent.transform().SetPosition({-23, 0.4f, 0});
    Frame();
    v = glm::normalize(agent.desiredVelocity());
    EXPECT_LT(v.z, -0.3f);
}

// A way longer than the corridor holds (a long road of many polygons): the agent heads along the
// part it can hold instead of overflowing its corridor.
TEST_F(NavMeshAgentTest, APathOfMorePolygonsThanTheCorridorHoldsStillSteers) {
    TrackBuilder track("LongRoad");
    track.width = 6;
    track.withArt = false;
    track.Straight(4000);
    const glm::vec3 end = track.cursor() - glm::vec3(0, 0, 10);
    auto* surface = track.root().AddComponent<NavMeshSurface>();
    ASSERT_TRUE(surface->navMesh());
    ASSERT_GT(surface->navMesh()->polygonCount(), 300);
    NavMeshAgent& agent = Agent({0, 0.4f, 0.5f});
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(end));
    EXPECT_GT(glm::length(agent.desiredVelocity()), 0.5f);
    EXPECT_TRUE(agent.hasPath());
}

TEST_F(NavMeshAgentTest, OffTheMeshWithoutOneOrAwayFromIt) {
    NavMeshAgent& agent = Agent({0, 0.4f, 15});
    EXPECT_FALSE(agent.isOnNavMesh());  // no mesh at all
    EXPECT_FALSE(agent.SetDestination({0, 0, 20}));
    EXPECT_EQ(agent.desiredVelocity(), glm::vec3(0));
    EXPECT_TRUE(LogHas("navigation agent Navigator is not on a navigation mesh; SetDestination ignored"));

    NavMeshSurface& yard = Yard();
    EXPECT_TRUE(agent.isOnNavMesh());
    agent.transform().SetPosition({0, 8, 15});  // flying over a jump
    EXPECT_FALSE(agent.isOnNavMesh());
    agent.transform().SetPosition({45, 0.4f, 15});  // off the yard
    EXPECT_FALSE(agent.isOnNavMesh());
    agent.transform().SetPosition({0, 0.4f, 15});
    EXPECT_TRUE(agent.isOnNavMesh());
    yard.gameObject().SetActive(false);  // the track goes: so does its mesh
    EXPECT_EQ(engine.navigation().navMesh(), nullptr);
    EXPECT_FALSE(agent.isOnNavMesh());
}

TEST_F(NavMeshAgentTest, AnAgentThatMovesItselfWalksToItsDestinationAndStops) {
    Yard();
    NavMeshAgent& agent = Agent({-10, 0.0f, -15});
    agent.updatePosition = true;
    agent.speed = 6;
    agent.acceleration = 20;
    ASSERT_TRUE(agent.SetDestination({-10, 0, 15}));  // round the wall
    Advance(20);
    glm::vec3 p = agent.transform().position();
    EXPECT_NEAR(p.x, -10, 0.5);
    EXPECT_NEAR(p.z, 15, 0.5);
    EXPECT_LT(glm::length(agent.velocity()), 0.2f);
    EXPECT_LT(agent.remainingDistance(), 0.5f);
}

TEST_F(NavMeshAgentTest, AvoidanceYieldsToAgentsOfTheSameOrMoreImportantPriority) {
    Yard();
    NavMeshAgent& lead = Agent({-10, 0.4f, 15}, "lead");
    NavMeshAgent& follower = Agent({10, 0.4f, 15}, "follower");
    lead.avoidancePriority = 10;
    follower.avoidancePriority = 90;
    for (NavMeshAgent* a : {&lead, &follower}) {
        a->updatePosition = true;
        a->speed = 4;
    }
    // Head on along the same line.
    lead.SetDestination({20, 0, 15});
    follower.SetDestination({-20, 0, 15});
    Advance(1);
    glm::vec3 lv = lead.desiredVelocity(), fv = follower.desiredVelocity();
    EXPECT_GT(std::abs(fv.z), 0.3f);  // the less important one steps aside
    EXPECT_LT(std::abs(lv.z), 0.05f);  // the important one holds its line
}

TEST(NavMeshBuilderTest, NothingWalkableIsAWarningAndNoMesh) {
    Log log;
    log.SetEcho(false);
    EXPECT_EQ(NavMeshBuilder::Build(TriangleMesh{}, {}, log), nullptr);
    EXPECT_TRUE(log.Contains("navigation mesh: no usable geometry to build from"));
    TriangleMesh wall;
    wall.AddQuad({0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0});  // vertical only
    EXPECT_EQ(NavMeshBuilder::Build(wall, {}, log), nullptr);
    EXPECT_TRUE(log.Contains("navigation mesh: nothing of the geometry is walkable"));
    NavMeshBuildSettings bad;
    bad.cellSize = -1;
    EXPECT_EQ(NavMeshBuilder::Build(TriangleMesh::Box({10, 1, 10}), bad, log), nullptr);
    EXPECT_TRUE(log.Contains("navigation mesh: the build settings are out of range; nothing built"));
}

}  // namespace
}  // namespace vorn

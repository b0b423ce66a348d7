// Ray casts: what they report, layer masks, triggers, rays from inside, mesh faces.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

class RaycastTest : public test::SceneFixture {
protected:
    GameObject& Box(const char* name, const glm::vec3& at, int layer = 0, bool trigger = false) {
        auto& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        o.layer = layer;
        auto* c = o.AddComponent<BoxCollider>();
        c->size = {2, 2, 2};
        c->isTrigger = trigger;
        return o;
    }
};

TEST_F(RaycastTest, ReportsPointNormalDistanceAndTheObjectHit) {
    auto& box = Box("crate", {0, 1, 10});
    box.transform().SetEulerAngles({0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 2}, hit));  // direction need not be unit length
    EXPECT_NEAR(hit.point.z, 9, 1e-3);
    EXPECT_NEAR(hit.distance, 9, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4);
    EXPECT_EQ(hit.gameObject(), &box);
    EXPECT_EQ(hit.collider, box.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform(), &box.transform());

    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 8.5f));  // out of reach
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, -1}, hit));  // the other way
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, hit));  // no direction
}

TEST_F(RaycastTest, HonoursTheLayerMask) {
    constexpr int kTrack = 9, kCars = 10;
    Box("near", {0, 0, 5}, kCars);
    Box("far", {0, 0, 10}, kTrack);
    struct Case {
        LayerMask mask;
        const char* expected;  // null: no hit
    } cases[] = {
        {Layers::kEverything, "near"},
        {Layers::Mask(kTrack), "far"},
        {Layers::Mask(kCars), "near"},
        {Layers::Mask({kTrack, kCars}), "near"},
        {Layers::Mask(Layers::kDefault), nullptr},
        {Layers::kNothing, nullptr},
    };
    for (auto& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(got) << "mask " << c.mask;
        } else {
            ASSERT_TRUE(got) << "mask " << c.mask;
            EXPECT_EQ(hit.gameObject()->name, c.expected) << "mask " << c.mask;
        }
    }
}

TEST_F(RaycastTest, IgnoreRaycastLayerIsSkippedByDefaultOnly) {
    Box("ghost", {0, 0, 5}, Layers::kIgnoreRaycast);
    Box("wall", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "wall");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, Layers::kEverything));
    EXPECT_EQ(hit.gameObject()->name, "ghost");
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenAskedFor) {
    Box("zone", {0, 0, 5}, 0, true);
    Box("wall", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "wall");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, Layers::kEverything,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name, "zone");
}

TEST_F(RaycastTest, ARayStartingInsideAColliderDoesNotHitIt) {
    Box("around", {0, 0, 0});
    Box("beyond", {0, 0, 10});
    auto& ball = GameObject::Create("ball");
    ball.AddComponent<SphereCollider>()->radius = 3;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "beyond");
}

TEST_F(RaycastTest, TriangleMeshesAreHitFromTheirFrontSide) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->AddQuad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});  // faces up
    auto& road = GameObject::Create("road");
    road.AddComponent<MeshCollider>()->mesh = mesh;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-4);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4);
    EXPECT_FALSE(Physics::Raycast({1, -3, 1}, {0, 1, 0}, hit));
}

// Several objects along one ray, made in every order (which orders the broadphase walk): the
// nearest is the one reported, also when a farther object's box starts before the nearest hit.
TEST_F(RaycastTest, TheNearestOfSeveralAlongTheRayIsReportedWhateverTheOrder) {
    auto road = std::make_shared<TriangleMesh>();
    road->AddQuad({-5, 0, 0}, {-5, 0, 40}, {5, 0, 40}, {5, 0, 0});  // faces up, under the whole row
    std::vector<std::function<void()>> makers = {
        [&] {
            Box("crate", {0, 1, 10});
        },
        [&] {
            auto& o = GameObject::Create("ball");
            o.transform().SetPosition({0, 1, 20});
            o.AddComponent<SphereCollider>()->radius = 1;
        },
        [&] { GameObject::Create("road").AddComponent<MeshCollider>()->mesh = road; },
    };
    struct Ray {
        glm::vec3 from, dir;
        const char* hits;
        float distance;
    } rays[] = {
        {{0, 1, 0}, {0, 0, 1}, "crate", 9},
        {{0, 1, 14}, {0, 0, 1}, "ball", 5},
        {{0, 1, 30}, {0, 0, -1}, "ball", 9},
        {{0, 1.5f, 0}, {0, -0.05f, 1}, "crate", 9.011f},  // slopes down into the road at 30
        {{0, 1.5f, 23}, {0, -0.1f, 1}, "road", 15.07f},
    };
    int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (auto& order : orders) {
        for (int i : order) makers[static_cast<std::size_t>(i)]();
        Frame(0.02);  // a step: the broadphase takes its settled form
        for (const Ray& r : rays) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(r.from, r.dir, hit, 100)) << r.hits;
            EXPECT_EQ(hit.gameObject()->name, r.hits) << order[0] << order[1] << order[2];
            EXPECT_NEAR(hit.distance, r.distance, 0.01f) << r.hits;
        }
        for (const char* name : {"crate", "ball", "road"}) Destroy(GameObject::Find(name));
        Frame(0.02);
    }
}

TEST_F(RaycastTest, MovedStaticColliderIsFoundWhereItWentAndNotWhereItWas) {
    auto& box = Box("gate", {0, 0, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box.transform().SetPosition({0, 10, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, 1}));
}

// Pieces that keep still are left out of the physics step's box updates; sleeping bodies too. A
// piece or body moved by code after it settled (in the same frame or steps later) is found where
// it went, and not where it was.
TEST_F(RaycastTest, SettledPiecesAndSleepingBodiesAreFoundWhereCodeMovedThem) {
    struct Case {
        bool body;
        int settleSteps;
    } cases[] = {{false, 0}, {false, 1}, {false, 30}, {true, 1}, {true, 30}};
    for (const Case& c : cases) {
        auto& o = Box("gate", {0, 0, 5});
        if (c.body) {
            auto* rb = o.AddComponent<Rigidbody>();
            rb->useGravity = false;
        }
        for (int i = 0; i < c.settleSteps; ++i) Frame(0.02);
        if (c.body) {
            o.GetComponent<Rigidbody>()->Sleep();
            Frame(0.02);
            ASSERT_TRUE(o.GetComponent<Rigidbody>()->IsSleeping());
        }
        SCOPED_TRACE(std::string(c.body ? "body" : "piece") + " after " + std::to_string(c.settleSteps) + " steps");
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        o.transform().SetPosition({0, 10, 5});
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, 1}));
        for (int i = 0; i < 3; ++i) Frame(0.02);
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 4, 1e-3);
        Destroy(&o);
        Frame(0.02);
    }
}

// A body sent to sleep while it moved is found where its last step left it, although the step
// leaves sleeping bodies' boxes alone.
TEST_F(RaycastTest, ABodySentToSleepWhileMovingIsFoundWhereItStopped) {
    auto& o = Box("sled", {0, 0, 5});
    auto* rb = o.AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = 0;
    Frame(0.02);
    rb->SetVelocity({50, 0, 0});  // a metre a step, half its width
    Frame(0.02);
    Frame(0.02);
    rb->Sleep();
    Frame(0.02);
    Frame(0.02);
    ASSERT_TRUE(rb->IsSleeping());
    float x = o.transform().position().x;
    ASSERT_GT(x, 1.5f);
    RaycastHit hit;
    // Just inside its leading side, which lay outside the box it had before its last step.
    ASSERT_TRUE(Physics::Raycast({x + 0.9f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &o);
    EXPECT_NEAR(hit.distance, 4, 1e-3);
    EXPECT_FALSE(Physics::Raycast({x - 1.1f, 0, 0}, {0, 0, 1}));
}

// Rays cast among leaves gathered for a box round them (a car's wheels) answer exactly as rays
// that walk the whole world: the same object, point, normal and fraction, hit or miss; a ray
// leaving the box, or cast with another mask or body, walks the world itself.
TEST_F(RaycastTest, RaysAmongGatheredCandidatesAnswerAsTheWholeWorldDoes) {
    constexpr int kTrack = 9, kScenery = 11;
    auto road = std::make_shared<TriangleMesh>();
    road->AddQuad({-6, 0, -6}, {-6, 0, 6}, {6, 0, 6}, {6, 0, -6});  // faces up
    GameObject::Create("road").AddComponent<MeshCollider>()->mesh = road;
    GameObject::Find("road")->layer = kTrack;
    Box("kerb", {2, -0.6f, 0}, kTrack);  // top at 0.4
    Box("tilted", {-2, -0.5f, 2}, kTrack).transform().SetEulerAngles({0, 30, 12});
    Box("sign", {0, 0.2f, -2}, kScenery);  // another layer
    Box("zone", {0, 0, 0}, kTrack, true);  // a trigger
    auto& ball = GameObject::Create("ball");
    ball.transform().SetPosition({-2, 0.3f, -2});
    ball.layer = kTrack;
    ball.AddComponent<SphereCollider>()->radius = 0.5f;
    auto& car = Box("car", {0, 1.2f, 0}, kTrack);  // the body the rays leave out
    car.GetComponent<BoxCollider>()->size = {1, 0.4f, 1};
    auto* body = car.AddComponent<Rigidbody>();
    body->isKinematic = true;
    Box("far", {30, 0, 0}, kTrack);  // outside the gathered box
    Frame(0.02);

    PhysicsWorld& world = Engine::Current().physics();
    LayerMask mask = Layers::Mask(kTrack);
    PhysicsWorld::RayCandidates nearby;
    world.GatherRayCandidates({-3, -1, -3}, {3, 2, 3}, mask, body, nearby);
    ASSERT_TRUE(nearby.ready);

    struct Ray {
        glm::vec3 from, to;
        LayerMask mask;
    };
    std::vector<Ray> rays;
    for (float x = -2.75f; x <= 2.75f; x += 0.5f)
        for (float z = -2.75f; z <= 2.75f; z += 0.5f) rays.push_back({{x, 1.5f, z}, {x, -0.9f, z}, mask});
    rays.push_back({{2, 1.5f, 0}, {2, 1.0f, 0}, mask});  // too short: a miss
    rays.push_back({{-3, 0.2f, 0}, {3, 0.2f, 0}, mask});  // across, into the kerb's side
    rays.push_back({{0, 1.5f, 0}, {0, -0.5f, 0}, mask});  // through the car it leaves out
    rays.push_back({{2.5f, 0.5f, 0}, {40, 0.5f, 0}, mask});  // leaves the box: reaches "far"
    rays.push_back({{0, 1.5f, -2}, {0, -0.5f, -2}, Layers::kEverything});  // another mask: the sign
    int hits = 0;
    for (const Ray& r : rays) {
        glm::vec3 p0(0), n0(0), p1(0), n1(0);
        float f0 = -1, f1 = -1;
        Collider* c0 = nullptr;
        Collider* c1 = nullptr;
        auto* o0 = world.RaycastObject(r.from, r.to, r.mask, body, p0, n0, f0, &c0);
        auto* o1 = world.RaycastObject(r.from, r.to, r.mask, body, p1, n1, f1, &c1, &nearby);
        SCOPED_TRACE(testing::Message() << "ray " << r.from.x << " " << r.from.y << " " << r.from.z);
        ASSERT_EQ(o0, o1);
        EXPECT_EQ(c0, c1);
        if (!o0) continue;
        ++hits;
        EXPECT_EQ(f0, f1);
        EXPECT_EQ(p0, p1);
        EXPECT_EQ(n0, n1);
    }
    EXPECT_GT(hits, 100);
    // The ones that leave the box or change the mask found what only the whole world holds.
    glm::vec3 p, n;
    float f = 0;
    Collider* c = nullptr;
    ASSERT_TRUE(world.RaycastObject({2.5f, 0.5f, 0}, {40, 0.5f, 0}, mask, body, p, n, f, &c, &nearby));
    EXPECT_EQ(c->gameObject().name, "far");
    ASSERT_TRUE(world.RaycastObject({0, 1.5f, -2}, {0, -0.5f, -2}, Layers::kEverything, body, p, n, f, &c, &nearby));
    EXPECT_EQ(c->gameObject().name, "sign");
    ASSERT_TRUE(world.RaycastObject({0, 1.5f, 0}, {0, -0.5f, 0}, mask, nullptr, p, n, f, &c, &nearby));
    EXPECT_EQ(c->gameObject().name, "car");
}

// Rays cast together answer each as it would alone: hits, misses, rays that cannot be cast,
// triggers taken or not, a ray far from the others.
TEST_F(RaycastTest, RaysCastTogetherAnswerEachAsAlone) {
    Box("wall", {0, 0, 12});
    Box("post", {3, 0, 6});
    Box("zone", {-3, 0, 6}, 0, true);
    Box("distant", {500, 0, 10});
    auto& ball = GameObject::Create("ball");
    ball.transform().SetPosition({0, 0, 4});
    ball.AddComponent<SphereCollider>()->radius = 0.5f;
    Frame(0.02);
    PhysicsWorld& world = Engine::Current().physics();
    auto ray = [](glm::vec3 from, glm::vec3 dir, float reach) {
        PhysicsWorld::RayQuery q;
        q.origin = from;
        q.direction = dir;
        q.maxDistance = reach;
        return q;
    };
    std::vector<std::vector<PhysicsWorld::RayQuery>> sets = {
        {ray({0, 0, 0}, {0, 0, 1}, 20), ray({3, 0, 0}, {0, 0, 1}, 20), ray({-3, 0, 0}, {0, 0, 1}, 20)},
        {ray({0.2f, 0, 0}, {0.1f, 0, 1}, 20), ray({-3, 0, 0}, {0, 0, 1}, 3), ray({0, 0, 0}, {0, 0, 0}, 20),
         ray({1, 0, 0}, {0, 0, 1}, 0)},
        {ray({0, 0, 0}, {0, 0, 1}, 20), ray({500, 0, 0}, {0, 0, 1}, 20)},  // too far apart to share
        {ray({-3, 0, 0}, {0, 0, 1}, 20)},
        {},
    };
    for (auto triggers : {QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide})
        for (auto& set : sets) {
            world.Raycast(std::span<PhysicsWorld::RayQuery>(set), Layers::kEverything, triggers);
            for (auto& q : set) {
                RaycastHit alone;
                bool hit = world.Raycast(q.origin, q.direction, alone, q.maxDistance, Layers::kEverything, triggers);
                SCOPED_TRACE(testing::Message() << "ray from " << q.origin.x << " reach " << q.maxDistance
                                                << " triggers " << (triggers == QueryTriggerInteraction::Collide));
                ASSERT_EQ(q.hitSomething, hit);
                if (!hit) continue;
                EXPECT_EQ(q.hit.collider, alone.collider);
                EXPECT_EQ(q.hit.distance, alone.distance);
                EXPECT_EQ(q.hit.point, alone.point);
                EXPECT_EQ(q.hit.normal, alone.normal);
            }
        }
    // What they found, so that the comparison above is not of misses alone.
    EXPECT_EQ(sets[0][0].hit.gameObject()->name, "ball");
    EXPECT_EQ(sets[0][1].hit.gameObject()->name, "post");
    EXPECT_EQ(sets[0][2].hit.gameObject()->name, "zone");  // the last pass took triggers
    EXPECT_EQ(sets[2][1].hit.gameObject()->name, "distant");
    EXPECT_FALSE(sets[1][2].hitSomething);
    EXPECT_FALSE(sets[1][3].hitSomething);
}

TEST(LayersTest, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("no such"), -1);
    EXPECT_FALSE(Layers::SetName(3, "mine"));  // the engine's own range
    EXPECT_TRUE(Layers::SetName(12, "Obstacles"));
    EXPECT_EQ(Layers::GetMask({"Obstacles", "Default", "unknown"}), (1u << 12) | 1u);
    EXPECT_EQ(Layers::LayerToName(12), "Obstacles");
    EXPECT_EQ(Layers::Mask(40), 0u);
}

}  // namespace
}  // namespace vorn

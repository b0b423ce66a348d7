// A Transform's pose stamp, which lets caches of world poses skip the ones that kept still: it
// must rise for every change that moves, turns or scales the Transform in the world, and only
// then.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

class PoseStampTest : public test::SceneFixture {};

TEST_F(PoseStampTest, RisesForEveryChangeAboveOrAtTheTransformAndOnlyThen) {
    Transform& root = GameObject::Create("Root").transform();
    Transform& mid = GameObject::Create("Mid", &root).transform();
    Transform& leaf = GameObject::Create("Leaf", &mid).transform();
    Transform& sibling = GameObject::Create("Sibling", &root).transform();
    Transform& below = GameObject::Create("Below", &leaf).transform();
    Transform& elsewhere = GameObject::Create("Elsewhere").transform();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool rises;
    } cases[] = {
        {"nothing", [] {}, false},
        {"its own position",
         [&] {
             leaf.SetLocalPosition({1, 0, 0});
         },
         true},
        {"the parent turned",
         [&] {
             mid.SetLocalEulerAngles({0, 30, 0});
         },
         true},
        {"the root scaled",
         [&] {
             root.SetLocalScale({2, 2, 2});
         },
         true},
        {"two changes above before a look",
         [&] {
             root.SetLocalPosition({0, 5, 0});
             mid.SetLocalPosition({0, 0, 3});
         },
         true},
        {"a sibling moved",
         [&] {
             sibling.SetLocalPosition({4, 0, 0});
         },
         false},
        {"a child moved",
         [&] {
             below.SetLocalPosition({0, 1, 0});
         },
         false},
        {"an unrelated object moved",
         [&] {
             elsewhere.SetPosition({9, 9, 9});
         },
         false},
        {"moved under another parent", [&] { leaf.SetParent(&elsewhere); }, true},
        {"the new parent moved",
         [&] {
             elsewhere.SetPosition({0, 0, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        leaf.localToWorldMatrix();  // the stamp speaks of what was read
        std::uint64_t before = leaf.poseStamp();
        glm::mat4 pose = leaf.localToWorldMatrix();
        c.change();
        leaf.localToWorldMatrix();
        EXPECT_EQ(leaf.poseStamp() != before, c.rises) << c.what;
        if (!c.rises) {
            EXPECT_EQ(leaf.localToWorldMatrix(), pose) << c.what;
        }
    }
}

TEST_F(PoseStampTest, RaysFindAStaticColliderWhereverItsParentsTakeIt) {
    Transform& holder = GameObject::Create("Holder").transform();
    auto& wall = GameObject::Create("Wall", &holder);
    wall.transform().SetLocalPosition({0, 0, 10});
    wall.AddComponent<BoxCollider>()->size = {4, 4, 1};
    GameObject::Create("Other").transform().SetPosition({50, 0, 0});
    RaycastHit hit;
    for (int i = 0; i < 3; ++i) Frame();  // the world settled: nothing moved for a while
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);

    holder.SetPosition({0, 0, 10});  // the wall goes with its holder, untouched itself
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3);
    Frame();
    holder.SetEulerAngles({0, 90, 0});  // now it stands off to the side
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
    holder.SetLocalScale({1, 1, 2});  // scaled along its own z, which points along x now
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 19.0f, 1e-3);
}

// The watched count, which lets the physics world skip a sync before a ray when only cameras,
// wheel models and the like moved: it must rise for every change that moves a watched Transform.
TEST_F(PoseStampTest, TheWatchedCountRisesForEveryMoveOfAWatchedTransformAndOnlyThen) {
    Transform& root = GameObject::Create("Root").transform();
    Transform& mid = GameObject::Create("Mid", &root).transform();
    Transform& watched = GameObject::Create("Watched", &mid).transform();
    Transform& below = GameObject::Create("Below", &watched).transform();
    Transform& sibling = GameObject::Create("Sibling", &mid).transform();
    Transform& elsewhere = GameObject::Create("Elsewhere").transform();
    watched.Watch();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool rises;
    } cases[] = {
        {"nothing", [] {}, false},
        {"itself",
         [&] {
             watched.SetLocalPosition({1, 0, 0});
         },
         true},
        {"its parent",
         [&] {
             mid.SetLocalEulerAngles({0, 30, 0});
         },
         true},
        {"the root, twice before a look",
         [&] {
             root.SetLocalPosition({0, 5, 0});
             root.SetLocalScale({2, 2, 2});
         },
         true},
        {"a child of it",
         [&] {
             below.SetLocalPosition({0, 1, 0});
         },
         false},
        {"a sibling",
         [&] {
             sibling.SetLocalPosition({4, 0, 0});
         },
         false},
        {"an unrelated object",
         [&] {
             elsewhere.SetPosition({9, 9, 9});
         },
         false},
        {"moved under another parent", [&] { watched.SetParent(&elsewhere); }, true},
        {"the new parent",
         [&] {
             elsewhere.SetPosition({0, 0, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        watched.localToWorldMatrix();  // as the physics world leaves it after a sync
        std::uint64_t before = Transform::watchedChangeCount();
        c.change();
        EXPECT_EQ(Transform::watchedChangeCount() != before, c.rises) << c.what;
    }
}

// After a step the body's colliders are left as the step wrote them; an object between the body
// and a collider, moved by code afterwards, must still take the collider along for the next ray.
TEST_F(PoseStampTest, RaysFindABodysColliderMovedByAnObjectBetweenThemAfterAStep) {
    auto& car = GameObject::Create("Body");
    auto* body = car.AddComponent<Rigidbody>();
    body->useGravity = false;
    Transform& holder = GameObject::Create("Holder", &car.transform()).transform();
    auto& bumper = GameObject::Create("Bumper", &holder);
    bumper.transform().SetLocalPosition({0, 0, 10});
    bumper.AddComponent<BoxCollider>()->size = {4, 4, 1};
    for (int i = 0; i < 3; ++i) Frame(0.02);  // steps ran and wrote the body's pose back
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-2);
    Frame(0.02);
    holder.SetLocalPosition({0, 0, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 14.5f, 1e-2);
}

}  // namespace
}  // namespace vorn

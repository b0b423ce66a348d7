// Bodies: gravity, drag, teleports, freeze constraints, kinematic pushes, compound colliders,
// deactivation and destruction.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

// Builds small scenes out of a floor, balls and crates, runs them for a given time and compares
// poses and velocities with values worked out by hand. The helpers put collider and body on one
// object and hand back the Rigidbody, through which the tests then set forces, constraints and
// velocities. Some checks come straight after a change, with no frame in between, to show that ray
// queries and counts follow at once. Others need frames first, since motion happens in physics
// steps and destroyed objects are looked for only after a frame.
class RigidbodyTest : public test::SceneFixture {
protected:
    // A static floor whose top is at y = 0.
    GameObject& Floor(float size = 40) {
        // No Rigidbody is added, so the floor stays put. Its box is 1 thick and centred at -0.5,
        // which puts the top at 0; resting heights in the tests count on that.
        auto& o = GameObject::Create("floor");
        o.transform().SetPosition({0, -0.5f, 0});
        o.AddComponent<BoxCollider>()->size = {size, 1, size};
        return o;
    }
    Rigidbody* Ball(const glm::vec3& at, float radius = 0.5f) {
        auto& o = GameObject::Create("ball");
        o.transform().SetPosition(at);
        o.AddComponent<SphereCollider>()->radius = radius;
        return o.AddComponent<Rigidbody>();
    }
    Rigidbody* Crate(const glm::vec3& at, const glm::vec3& size = {1, 1, 1}) {
        auto& o = GameObject::Create("crate");
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>()->size = size;
        return o.AddComponent<Rigidbody>();
    }
    // Asked of the engine on each call and not kept, because a successful RenewPhysics may leave
    // an earlier reference pointing at a world that is gone.
    PhysicsWorld& physics() { return engine.physics(); }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndComesToRestOnTheFloorWithItsPoseWrittenBack) {
    Floor();
    Rigidbody* ball = Ball({0, 5, 0});
    // By the formula below the ball should be at 5 - 1.23 = 3.77; the tolerance takes up the
    // difference between stepped and exact motion.
    Advance(0.5);
    // Free fall for ~0.5 s: about 1.2 units down, moving down at about 4.9.
    EXPECT_NEAR(ball->transform().position().y, 5 - 0.5 * 9.81 * 0.25, 0.15);
    EXPECT_NEAR(ball->velocity().y, -4.9, 0.3);
    Advance(3);
    // At rest the centre is one radius, 0.5, above the floor's top.
    EXPECT_NEAR(ball->transform().position().y, 0.5, 0.03);
    EXPECT_NEAR(glm::length(ball->velocity()), 0, 0.05);
}

// A world renewed once it is empty keeps its settings and steps like a first one; while anything
// is in it, it stays.
TEST_F(RigidbodyTest, ARenewedWorldKeepsItsSettingsAndIsRefusedWhileBodiesAreIn) {
    physics().SetGravity({0, -4, 0});
    physics().IgnoreLayerCollision(3, 9, true);
    physics().interpolate = false;
    auto& floor = Floor();
    PhysicsWorld* before = &physics();
    // The floor has a collider but no body, so a lone collider is enough for the renewal to be
    // refused.
    EXPECT_FALSE(engine.RenewPhysics());
    EXPECT_EQ(&physics(), before);
    Destroy(&floor);
    // The destroyed floor has to be out of the world before the renewal can succeed, hence a frame
    // first.
    Frame();
    ASSERT_TRUE(engine.RenewPhysics());
    EXPECT_EQ(physics().gravity(), glm::vec3(0, -4, 0));
    // Set as (3, 9) and read as (9, 3): the pair has no order. The next check shows that layer 3
    // still meets other layers.
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(9, 3));
    EXPECT_FALSE(physics().GetIgnoreLayerCollision(3, 8));
    EXPECT_FALSE(physics().interpolate);
    // Still stepped with the frames: a ball falls in it.
    Rigidbody* ball = Ball({0, 10, 0});
    Advance(0.5);
    EXPECT_LT(ball->transform().position().y, 10.0f);
}

TEST_F(RigidbodyTest, GravityOffHoldsHeightAndDragSlowsByTheStepRule) {
    Rigidbody* ball = Ball({0, 10, 0});
    ball->useGravity = false;
    ball->drag = 1;
    ball->SetVelocity({10, 0, 0});
    // Steps are counted, not assumed from the time, because the expected speed depends on their
    // exact number.
    int before = static_cast<int>(physics().stepCount());
    Advance(1);
    int steps = static_cast<int>(physics().stepCount()) - before;
    ASSERT_GT(steps, 40);
    EXPECT_NEAR(ball->transform().position().y, 10, 1e-4);
    // Each 0.02 s step multiplies the speed by 1 - drag * 0.02 = 0.98, so 50 steps would leave 10
    // * 0.98^50, about 3.64.
    EXPECT_NEAR(ball->velocity().x, 10 * std::pow(1 - 0.02, steps), 1e-3);

    ball->useGravity = true;  // taken up in the next step
    Advance(0.2);
    EXPECT_LT(ball->velocity().y, -1);
}

TEST_F(RigidbodyTest, SettingPositionOrRotationMovesTheBodyAtOnce) {
    Rigidbody* crate = Crate({0, 5, 0});
    crate->useGravity = false;
    crate->SetPosition({20, 5, 0});
    EXPECT_EQ(crate->transform().position(), glm::vec3(20, 5, 0));
    // A ray sees it there before any step.
    RaycastHit hit;
    // The crate's top is at 5 + 0.5 = 5.5.
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, crate);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3);

    // Moving the Transform from code moves the body too, velocity kept.
    crate->SetVelocity({0, 0, 1});
    crate->transform().SetPosition({-20, 5, 0});
    ASSERT_TRUE(Physics::Raycast({-20, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, crate);
    Advance(0.5);
    EXPECT_NEAR(crate->transform().position().x, -20, 1e-3);
    EXPECT_NEAR(crate->transform().position().z, 0.5, 0.05);

    crate->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    EXPECT_NEAR(crate->transform().eulerAngles().y, 45, 1e-3);
    Advance(0.1);
    EXPECT_NEAR(crate->transform().eulerAngles().y, 45, 1e-2);
}

TEST_F(RigidbodyTest, FrozenRotationHoldsAgainstOffCentreBlowsAndSpin) {
    Floor();
    Rigidbody* frozen = Crate({-3, 0.5f, 0});
    Rigidbody* free = Crate({3, 0.5f, 0});
    frozen->constraints = kFreezeRotation;
    Frame();
    for (Rigidbody* b : {frozen, free}) {
        glm::vec3 p = b->transform().position();
        // The impulse along z acts on the crate's upper edge, half a unit off centre in both x and
        // y, so it would both tip and turn a body that is free to rotate.
        b->AddForceAtPosition({0, 0, 8}, p + glm::vec3(0.5f, 0.5f, 0), ForceMode::Impulse);
    }
    frozen->SetAngularVelocity({3, 3, 3});
    Advance(1);
    // Both crates start unrotated, so the angle of the quaternion is the whole turn since the
    // start.
    EXPECT_NEAR(glm::angle(frozen->transform().rotation()), 0, 1e-3);
    EXPECT_GT(glm::degrees(glm::angle(free->transform().rotation())), 5);
    // It still moves: only the rotation is held.
    EXPECT_GT(frozen->transform().position().z, 0.5f);
}

TEST_F(RigidbodyTest, FrozenPositionAxisHoldsUnderGravity) {
    Rigidbody* ball = Ball({0, 3, 0});
    ball->constraints = kFreezePositionY;
    // The upward speed of 5 must be held back as well as gravity, while the motion along x goes
    // on.
    ball->SetVelocity({1, 5, 0});
    Advance(1);
    EXPECT_NEAR(ball->transform().position().y, 3, 1e-4);
    EXPECT_NEAR(ball->transform().position().x, 1, 0.05);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Floor();
    Rigidbody* pusher = Crate({0, 0.5f, 0}, {1, 1, 1});
    pusher->isKinematic = true;
    Rigidbody* crate = Crate({1.6f, 0.5f, 0});
    Advance(0.2);
    for (int i = 0; i < 60; ++i) {
        // Each target is reckoned from the current Transform, so the final x of 3 (60 * 0.05)
        // needs every move to have arrived before the next is asked for.
        pusher->MovePosition(pusher->transform().position() + glm::vec3(0.05f, 0, 0));
        Frame();
    }
    EXPECT_NEAR(pusher->transform().position().x, 3, 1e-3);
    // The pusher's leading side ends at 3.5. The crate began with its near side at 1.1, so it is
    // reached after about 12 moves.
    EXPECT_GT(crate->transform().position().x, 3.4f);  // pushed ahead of the pusher
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4);  // not moved by gravity or the crate
}

TEST_F(RigidbodyTest, ChildCollidersJoinTheBodyAboveThem) {
    Floor();
    auto& root = GameObject::Create("car");
    root.transform().SetPosition({0, 3, 0});
    auto* rb = root.AddComponent<Rigidbody>();
    auto& body = GameObject::Create("body", &root.transform());
    body.transform().SetLocalPosition({0, 0.5f, 0});
    body.AddComponent<BoxCollider>()->size = {2, 1, 4};
    Advance(2);
    // Resting on the box below its child: the root sits where the child's bottom touches the floor.
    EXPECT_NEAR(root.transform().position().y, 0, 0.03);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 1.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, rb);
    // The hit's object is the child that owns the collider, whereas its transform is that of the
    // body above it.
    EXPECT_EQ(hit.gameObject(), &body);
    EXPECT_EQ(hit.transform(), &root.transform());
    EXPECT_EQ(body.GetComponent<BoxCollider>()->attachedRigidbody(), rb);
}

TEST_F(RigidbodyTest, DeactivatedBodyLeavesTheWorldAndComesBackWithItsState) {
    Rigidbody* crate = Crate({0, 5, 0});
    crate->useGravity = false;
    crate->SetVelocity({1, 0, 0});
    Advance(0.5);
    crate->gameObject().SetActive(false);
    glm::vec3 at = crate->transform().position();
    EXPECT_FALSE(Physics::Raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}));
    // Checked without a frame in between: deactivation takes the body out at once.
    EXPECT_EQ(physics().bodyCount(), 0u);
    Advance(0.5);
    EXPECT_EQ(crate->transform().position(), at);  // not simulated meanwhile
    crate->gameObject().SetActive(true);
    EXPECT_TRUE(Physics::Raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}));
    Advance(0.5);
    // The speed of 1 set before deactivation carries it another 0.5 in half a second.
    EXPECT_NEAR(crate->transform().position().x, at.x + 0.5f, 0.05);

    Destroy(&crate->gameObject());
    Frame();
    EXPECT_EQ(physics().bodyCount(), 0u);
    EXPECT_EQ(physics().colliderCount(), 0u);
    EXPECT_FALSE(Physics::Raycast(at + glm::vec3(0.5f, 5, 0), {0, -1, 0}));
}

TEST_F(RigidbodyTest, CollidersAddedAndRemovedWhileTheBodyIsInTheWorld) {
    Rigidbody* rb = Crate({0, 5, 0});
    rb->useGravity = false;
    auto& extra = GameObject::Create("wing", &rb->transform());
    extra.transform().SetLocalPosition({3, 0, 0});
    auto* wing = extra.AddComponent<BoxCollider>();
    RaycastHit hit;
    // The crate itself spans only -0.5 to 0.5 in x, so a ray at x = 3 can meet nothing but the
    // wing.
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, wing);
    EXPECT_EQ(hit.rigidbody, rb);
    wing->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({3, 10, 0}, {0, -1, 0}));
    Advance(0.1);
    wing->SetEnabled(true);
    // Enabled and destroyed with no step between, so the collider's return and its removal fall
    // together.
    Destroy(wing);
    Advance(0.1);
    EXPECT_FALSE(Physics::Raycast({3, 10, 0}, {0, -1, 0}));
    // Removing the wing must leave the body's own box in place.
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace vorn

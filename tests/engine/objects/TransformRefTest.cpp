/*
 * Exercises the transform hierarchy, component searches, Ref handles and template instantiation,
 * mostly on objects made in the fixture's scene. Poses go through rotations in floating point, so
 * they are compared within a small tolerance instead of exactly. Destruction is deferred, which is
 * why a frame has to run between Destroy and the check that a handle tests false. A template that
 * yields no object gives null and a log message.
 */
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "support/SceneFixture.h"

namespace vorn {
namespace {

using test::SceneFixture;

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Transforms : public SceneFixture {};

TEST_F(Transforms, EulerAnglesRoundTripInDegrees) {
    // Compared axis by axis, so each case is written in the form ToEuler gives back: 350 must
    // return as 350, not as -10.
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {30, 180, 90}};
    for (glm::vec3 c : cases) ExpectNear(Transform::ToEuler(Transform::FromEuler(c)), c);
}

TEST_F(Transforms, YawTurnsForwardTowardsRight) {
    auto& o = GameObject::Create("car");
    o.transform().SetEulerAngles({0, 90, 0});
    ExpectNear(o.transform().forward(), {1, 0, 0});
    o.transform().SetEulerAngles({-90, 0, 0});  // pitch up
    ExpectNear(o.transform().forward(), {0, 1, 0});
}

TEST_F(Transforms, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
    auto& p = GameObject::Create("p");
    auto& c = GameObject::Create("c");
    c.transform().SetPosition({1, 0, 0});
    p.transform().SetPosition({0, 0, 10});
    p.transform().SetEulerAngles({0, 90, 0});
    c.transform().SetParent(&p.transform());
    ExpectNear(c.transform().position(), {1, 0, 0});
    // The yawed parent's forward is +x and its right is -z. The child lies (1, 0, -10) from it,
    // which is 10 along its right and 1 along its forward.
    ExpectNear(c.transform().localPosition(), {10, 0, 1});
    p.transform().SetPosition({0, 0, 20});
    ExpectNear(c.transform().position(), {1, 0, 10});
    // Passing false keeps the local numbers instead of the world pose, so (10, 0, 1) becomes the
    // world position.
    c.transform().SetParent(nullptr, false);
    ExpectNear(c.transform().position(), {10, 0, 1});
}

TEST_F(Transforms, ChildrenAreOrderedAndFoundByPath) {
    auto& root = GameObject::Create("root");
    auto& a = GameObject::Create("a", &root.transform());
    auto& b = GameObject::Create("b", &root.transform());
    GameObject::Create("deep", &b.transform());
    EXPECT_EQ(root.transform().GetChild(0), &a.transform());
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(root.transform().GetChild(0), &b.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
    ASSERT_NE(root.transform().Find("b/deep"), nullptr);
    EXPECT_EQ(root.transform().Find("a/deep"), nullptr);
    // A transform cannot become its own descendant.
    root.transform().SetParent(&b.transform());
    EXPECT_EQ(root.transform().parent(), nullptr);
}

TEST_F(Transforms, ComponentsFoundOnChildrenAndParents) {
    struct Wheel : Behaviour {};
    auto& car = GameObject::Create("car");
    auto& w1 = GameObject::Create("w1", &car.transform());
    auto& w2 = GameObject::Create("w2", &car.transform());
    w1.AddComponent<Wheel>();
    w2.AddComponent<Wheel>();
    w2.SetActive(false);
    EXPECT_EQ(car.GetComponentsInChildren<Wheel>().size(), 1u);
    EXPECT_EQ(car.GetComponentsInChildren<Wheel>(true).size(), 2u);
    // The search starts at the object itself: w1's own Transform is found before the car's.
    EXPECT_EQ(w1.GetComponentInParent<Transform>(), &w1.transform());
}

TEST_F(Transforms, RefTestsFalseOnlyOnceTheTargetIsGone) {
    struct Thing : Behaviour {};
    auto& o = GameObject::Create("o");
    Ref<GameObject> obj(&o);
    Ref<Thing> comp(o.AddComponent<Thing>());
    // A handle to the base type follows the same object, so it must go false together with comp.
    Ref<Behaviour> base = comp;
    Ref<Thing> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(obj && comp && base);
    Destroy(comp.get());
    EXPECT_TRUE(comp);  // until the end of the frame
    Frame();
    EXPECT_FALSE(comp);
    EXPECT_FALSE(base);
    EXPECT_EQ(comp.get(), nullptr);
    EXPECT_TRUE(obj);
    EXPECT_EQ(o.GetComponent<Thing>(), nullptr);
    // After the next frame o refers to a destroyed object; only the handle may be used from there
    // on.
    Destroy(&o);
    Frame();
    EXPECT_FALSE(obj);
}

TEST_F(Transforms, TemplateWithoutObjectIsLogged) {
    ObjectTemplate none;
    EXPECT_EQ(Instantiate(none), nullptr);
    ObjectTemplate broken("Broken", [] { return static_cast<GameObject*>(nullptr); });
    EXPECT_EQ(Instantiate(broken), nullptr);
    EXPECT_TRUE(LogHas("Instantiate: the template (none) is empty"));
    EXPECT_TRUE(LogHas("Instantiate: the template Broken made no object"));
}

}  // namespace
}  // namespace vorn

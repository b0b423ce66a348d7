// Unloading a scene leaves no object pointing at it: objects its own hooks make while it goes
// (it is still the active scene then) go with it. Under the sanitizers a dangling scene pointer
// here was a use after free in the next search by type.
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

namespace vorn {
namespace {

class LeavesSomethingBehind final : public Behaviour {
public:
    void OnDestroy() override { GameObject::Create("made while the scene went").AddComponent<LeavesSomethingBehind>(); }
};

class Marker final : public Behaviour {};

class UnloadLeftovers : public test::SceneFixture {};

TEST_F(UnloadLeftovers, ObjectsMadeWhileASceneGoesGoWithIt) {
    Build("First", [] { GameObject::Create("maker").AddComponent<LeavesSomethingBehind>(); });
    Frame();
    Build("Second", [] { GameObject::Create("marker").AddComponent<Marker>(); });
    Frame();
    EXPECT_EQ(FindObjectOfType<LeavesSomethingBehind>(), nullptr);
    EXPECT_EQ(GameObject::Find("made while the scene went"), nullptr);
    EXPECT_NE(FindObjectOfType<Marker>(), nullptr);
    for (GameObject* o : engine.world.AllObjects(true))
        EXPECT_TRUE(o->scene() == nullptr || o->scene()->isLoaded()) << o->name << " names a scene that is gone";
    Build("Third", [] {});
    Frame();
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
}

}  // namespace
}  // namespace vorn

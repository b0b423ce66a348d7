// Staged activation on real time: the spacing, the pause-proof clock, missing entries and the
// removal of its own object at the end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/objects/GameObject.h"
#include "game/presentation/EnableComponentsInOrder.h"
#include "support/SceneFixture.h"

using namespace vorn;

namespace {

class EnableComponentsInOrderTest : public test::SceneFixture {
protected:
    void Make(float delayValue) {
        Build("Menu", [&] {
            GameObject& stager = GameObject::Create("Stager");
            GameObject& kept = GameObject::Create("Child", &stager.transform());
            auto* e = stager.AddComponent<EnableComponentsInOrder>();
            e->delayValue = delayValue;
            for (const char* name : {"First", "Second", "Third"}) {
                GameObject& go = GameObject::Create(name);
                go.SetActive(false);
                objects.push_back(&go);
                e->componentsToEnableWithDelay.push_back(&go);
                if (objects.size() == 1) e->componentsToEnableWithDelay.push_back(Ref<GameObject>());
            }
            self = &stager;
            child = &kept;
        });
    }
    int Active() const {
        int n = 0;
        for (auto& o : objects) n += o->activeSelf() ? 1 : 0;
        return n;
    }

    std::vector<Ref<GameObject>> objects;
    Ref<GameObject> self, child;
};

TEST_F(EnableComponentsInOrderTest, ActivatesEachAfterTheDelayThenRemovesItself) {
    Make(0.25f);
    Time::SetTimeScale(0);  // real time: a pause does not hold it
    Frame();  // the first frame makes the wait and starts
    Frames(14);
    EXPECT_EQ(Active(), 0);
    Frame();  // 0.25 s after the start
    EXPECT_EQ(Active(), 1);
    Frames(15);  // the empty entry takes its turn
    EXPECT_EQ(Active(), 1);
    Frames(15);
    EXPECT_EQ(Active(), 2);
    Frames(15);
    EXPECT_EQ(Active(), 3);
    Frames(14);
    EXPECT_TRUE(self);
    Frames(15);  // one more wait after the last
    EXPECT_TRUE(self);
    Frame();
    EXPECT_FALSE(self);
    EXPECT_FALSE(child);  // with everything under it
    EXPECT_EQ(Active(), 3);
}

TEST_F(EnableComponentsInOrderTest, TheDefaultDelayIsUsedForEveryStep) {
    Make(0.02f);
    Frames(1 + 2);
    EXPECT_EQ(Active(), 1);
    Advance(0.2);
    EXPECT_EQ(Active(), 3);
    EXPECT_FALSE(self);
}

}  // namespace

// Animator states, parameters, trigger transitions and the call record.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"

using namespace vorn;

namespace {

struct AnimatorTest : ::testing::Test {
    ManualClock clock;
    Engine engine{clock};
    AnimatorTest() { engine.log.SetEcho(false); }
    // Moves the clock before each frame, so n frames add n/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0 / 60);
            engine.RunFrame();
        }
    }
};

TEST_F(AnimatorTest, PlayEntersAStateAndIsRecorded) {
    auto* a = GameObject::Create("coinIcon").AddComponent<Animator>();
    // Six frames put the clock at 0.1 s, the time the record must show. State time counts from
    // Play instead, so the 30 frames below give 0.5.
    Frames(6);
    a->Play("Spin");
    EXPECT_EQ(a->currentState(), "Spin");
    ASSERT_EQ(a->calls().size(), 1u);
    EXPECT_EQ(a->calls()[0].kind, AnimatorCallKind::Play);
    EXPECT_EQ(a->calls()[0].name, "Spin");
    EXPECT_NEAR(a->calls()[0].time, 0.1, 1e-6);
    Frames(30);
    EXPECT_NEAR(a->stateTime(), 0.5, 1e-6);
}

TEST_F(AnimatorTest, DeclaredStatesRefuseOthers) {
    auto& o = GameObject::Create("panel");
    // The states are filled in while the object is inactive, because the entry state is taken from
    // them on activation.
    o.SetActive(false);
    auto* a = o.AddComponent<Animator>();
    a->states = {"Closed", "Open"};
    o.SetActive(true);
    EXPECT_EQ(a->currentState(), "Closed");  // the first is the entry state
    a->Play("Opn");
    // A name that is not declared is logged and leaves the current state as it was.
    EXPECT_EQ(a->currentState(), "Closed");
    EXPECT_TRUE(engine.log.Contains("animator panel: no state 'Opn'"));
    a->Play("Open");
    EXPECT_EQ(a->currentState(), "Open");
}

TEST_F(AnimatorTest, TriggersMoveAlongTransitionsInUpdate) {
    auto* a = GameObject::Create("levelCompletePanel").AddComponent<Animator>();
    // Each entry reads from, to, trigger; an empty from matches any state.
    a->transitions = {{"Hidden", "Shown", "Show"}, {"Shown", "Hidden", "Hide"}, {"", "Flash", "Flash"}};
    a->Play("Hidden");
    a->SetTrigger("Hide");  // no transition from Hidden on Hide: it waits
    a->SetTrigger("Show");
    EXPECT_EQ(a->currentState(), "Hidden");  // only in Update
    // An Update takes at most one transition: Hide is already waiting and would fit Shown, but the
    // state stays Shown until the next frame.
    Frames(1);
    EXPECT_EQ(a->currentState(), "Shown");
    // Taking a transition uses up its own trigger only.
    EXPECT_FALSE(a->IsTriggerSet("Show"));
    EXPECT_TRUE(a->IsTriggerSet("Hide"));
    Frames(1);  // now the waiting Hide applies
    EXPECT_EQ(a->currentState(), "Hidden");
    a->SetTrigger("Flash");
    // A reset before the Update withdraws the trigger, so the any-state transition is not taken.
    a->ResetTrigger("Flash");
    Frames(1);
    EXPECT_EQ(a->currentState(), "Hidden");
    a->SetTrigger("Flash");
    Frames(1);
    EXPECT_EQ(a->currentState(), "Flash");  // from any state
    EXPECT_EQ(a->calls().back().kind, AnimatorCallKind::Transition);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsTriggers) {
    auto* a = GameObject::Create("door").AddComponent<Animator>();
    a->transitions = {{"", "Open", "Open"}};
    a->SetEnabled(false);
    // The trigger is accepted while disabled, but no Update runs to use it until the animator is
    // enabled again.
    a->SetTrigger("Open");
    Frames(5);
    // No states are declared and none was played, so the current state is empty.
    EXPECT_EQ(a->currentState(), "");
    a->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(a->currentState(), "Open");
}

TEST_F(AnimatorTest, ParametersReadBackAndDefault) {
    auto* a = GameObject::Create("driver").AddComponent<Animator>();
    // Parameters that were never set read as false or zero.
    EXPECT_FALSE(a->GetBool("Steer"));
    EXPECT_EQ(a->GetFloat("Speed"), 0);
    EXPECT_EQ(a->GetInteger("Gear"), 0);
    a->SetBool("Steer", true);
    a->SetFloat("Speed", 42.5f);
    a->SetInteger("Gear", 3);
    EXPECT_TRUE(a->GetBool("Steer"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 42.5f);
    EXPECT_EQ(a->GetInteger("Gear"), 3);
    // Setters are recorded in call order; the reads above and between add nothing.
    ASSERT_EQ(a->calls().size(), 3u);
    EXPECT_EQ(a->calls()[1].kind, AnimatorCallKind::SetFloat);
    // 42.5 is exact in both float and double, so the recorded value can be compared closely.
    EXPECT_DOUBLE_EQ(a->calls()[1].value, 42.5);
    EXPECT_EQ(ToString(a->calls()[2].kind), "SetInteger");
}

}  // namespace

// The voice-over caption clears two real seconds after it is shown, also under slow motion, and a
// caption shown again starts its two seconds over.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/presentation/CaptionTimer.h"
#include "support/SceneFixture.h"

using namespace vorn;

namespace {

// One object carries the text, the animator and the timer, and SetUp runs a frame so that the
// timer has started before a test calls Show. Show changes the text first and then plays the
// state.
class CaptionTimerTest : public test::SceneFixture {
protected:
    void SetUp() override {
        Build("Gameplay", [&] {
            GameObject& go = GameObject::Create("voiceOverText");
            text = go.AddComponent<Text>();
            animator = go.AddComponent<Animator>();
            animator->states = {"Idle", "ShowVoiceOverText"};
            go.AddComponent<CaptionTimer>();
        });
        Frame();
    }
    void Show(const char* caption) {
        text->text = caption;
        animator->Play("ShowVoiceOverText");
    }
    Text* text = nullptr;
    Animator* animator = nullptr;
};

TEST_F(CaptionTimerTest, ClearsAfterTwoRealSecondsUnderSlowMotion) {
    Time::SetTimeScale(0.2);
    Show("AMAZING!");
    // 1.9 s and then 2.1 s straddle the two-second mark. At scale 0.2, 2.1 real seconds are only
    // 0.42 scaled ones, so a scaled timer would still show the caption.
    Advance(1.9);
    EXPECT_EQ(text->text, "AMAZING!");
    Advance(0.2);
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(CaptionTimerTest, ShownAgainStartsOver) {
    Show("AMAZING!");
    Advance(1.5);
    Show("ROCK ON!");
    // This is 3 s after the first Show but 1.5 s after the second.
    Advance(1.5);
    EXPECT_EQ(text->text, "ROCK ON!");
    Advance(0.6);
    EXPECT_EQ(text->text, "");
}

}  // namespace

// Repeats, the start delay between them, and the completion callback.
#include <stdexcept>

#include "engine/tween/TweenFixture.h"

namespace vorn::test {
namespace {

class TweenLoop : public TweenTest {};

struct LoopCase {
    const char* name;
    LoopType type;
    int count;
    // The value at 0.1, 0.5, 0.6, 1.0, 1.1 and 1.6 s of a 0 → 1 tween of 0.5 s.
    float expected[6];
    bool runningAtEnd;
    int completions;
};

TEST_F(TweenLoop, LoopRestartsFromTheStartAndPingPongComesBack) {
    const LoopCase cases[] = {
        {"none", LoopType::None, 3, {0.2f, 1, 1, 1, 1, 1}, false, 1},
        {"loop once", LoopType::Loop, 1, {0.2f, 1, 0.2f, 1, 1, 1}, false, 1},
        {"loop forever", LoopType::Loop, -1, {0.2f, 1, 0.2f, 1, 0.2f, 0.2f}, true, 0},
        {"pingPong once", LoopType::PingPong, 1, {0.2f, 1, 0.8f, 0, 0, 0}, false, 1},
        {"pingPong twice", LoopType::PingPong, 2, {0.2f, 1, 0.8f, 0, 0.2f, 1}, false, 1},
        {"pingPong forever", LoopType::PingPong, -1, {0.2f, 1, 0.8f, 0, 0.2f, 0.8f}, true, 0},
    };
    const int frames[] = {6, 30, 36, 60, 66, 96};
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        float value = -1;
        int completions = 0;
        TweenHandle h = Tween::Value(0, 1, 0.5, [&](float v) { value = v; }).SetLoop(c.type, c.count).OnComplete([&] {
            ++completions;
        });
        int done = 0;
        for (int i = 0; i < 6; ++i) {
            Frames(frames[i] - done);
            done = frames[i];
            EXPECT_NEAR(value, c.expected[i], 1e-4f) << "at frame " << frames[i];
        }
        EXPECT_EQ(h.IsRunning(), c.runningAtEnd);
        EXPECT_EQ(completions, c.completions);
        h.Cancel();
    }
}

TEST_F(TweenLoop, PingPongMovesAnObjectThereAndBackOntoItsStart) {
    GameObject& hurdle = GameObject::Create("hurdle");
    hurdle.transform().SetPosition({0, 1, 0});
    TweenHandle h = Tween::Move(hurdle, {4, 1, 0}, 0.5).SetLoop(LoopType::PingPong, 1).SetEase("easeInOutSine");
    Frames(30);
    EXPECT_EQ(hurdle.transform().position(), glm::vec3(4, 1, 0));
    Frames(29);
    EXPECT_TRUE(h.IsRunning());
    EXPECT_GT(hurdle.transform().position().x, 0);
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(hurdle.transform().position(), glm::vec3(0, 1, 0));
}

// Delay 0.5 s, passes of 0.5 s. Changed during the first pass to 0.25 s, the wait before the first
// repeat is 0.25 s: the repeat starts at 1.25 s, not 1.5 s.
TEST_F(TweenLoop, AChangedDelayTakesEffectOnTheNextRepeat) {
    float value = -1;
    TweenHandle h = Tween::Value(0, 1, 0.5, [&](float v) { value = v; }).SetDelay(0.5).SetLoop(LoopType::Loop, 1);
    Frames(29);
    EXPECT_EQ(value, -1);  // still in the first wait
    Frames(1 + 15);  // 0.75 s: halfway through the first pass
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    h.SetDelay(0.25);
    Frames(15);  // 1.0 s: the first pass ends
    EXPECT_EQ(value, 1);
    Frames(14);  // 1.2333 s: still waiting, showing the end of the pass
    EXPECT_EQ(value, 1);
    Frames(2);  // 1.2667 s: the repeat began at 1.25 s
    EXPECT_NEAR(value, 1.0f / 30, 1e-4f);
    Frames(28);  // 1.7333 s
    EXPECT_TRUE(h.IsRunning());
    Frames(1);  // 1.75 s
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(value, 1);
}

TEST_F(TweenLoop, ADelayChangedDuringAWaitLeavesThatWaitAlone) {
    float value = -1;
    TweenHandle h = Tween::Value(0, 1, 0.5, [&](float v) { value = v; }).SetDelay(0.5).SetLoop(LoopType::Loop, 1);
    Frames(15);
    h.SetDelay(1.0);  // during the first wait
    Frames(14);
    EXPECT_EQ(value, -1);
    Frames(2);  // the first wait still ended at 0.5 s
    EXPECT_NEAR(value, 1.0f / 30, 1e-4f);
    Frames(29);  // 1.0 s: end of the first pass; the next wait is 1.0 s
    EXPECT_EQ(value, 1);
    Frames(59);  // 1.9833 s
    EXPECT_EQ(value, 1);
    Frames(2);  // 2.0167 s
    EXPECT_NEAR(value, 1.0f / 30, 1e-4f);
}

TEST_F(TweenLoop, TheCompletionCallbackRunsOnceAfterTheLastPass) {
    int once = 0, looped = 0, endless = 0, cancelled = 0;
    Tween::Value(0, 1, 0.5, nullptr).OnComplete([&] { ++once; });
    Tween::Value(0, 1, 0.5, nullptr).SetLoop(LoopType::Loop, 2).OnComplete([&] { ++looped; });
    Tween::Value(0, 1, 0.5, nullptr).SetLoop(LoopType::PingPong).OnComplete([&] { ++endless; });
    TweenHandle doomed = Tween::Value(0, 1, 0.5, nullptr).OnComplete([&] { ++cancelled; });
    Frames(29);
    EXPECT_EQ(once, 0);
    doomed.Cancel();
    EXPECT_FALSE(doomed.IsRunning());
    Frames(1);
    EXPECT_EQ(once, 1);
    Frames(59);  // 1.4833 s: the third pass of the loop is not over
    EXPECT_EQ(looped, 0);
    Frames(1);
    EXPECT_EQ(looped, 1);
    Frames(600);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(looped, 1);
    EXPECT_EQ(endless, 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(engine.tweens.Count(), 1u);  // the endless one
}

TEST_F(TweenLoop, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    float other = 0;
    Tween::Value(0, 1, 0.1, nullptr).OnComplete([] { throw std::runtime_error("boom"); });
    Tween::Value(0, 1, 0.1, [](float) { throw std::runtime_error("bang"); });
    Tween::Value(0, 1, 0.5, [&](float v) { other = v; });
    Frames(30);
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(engine.log.Contains("Tween: the completion callback threw: boom"));
    EXPECT_TRUE(engine.log.Contains("Tween.Value: the update callback threw: bang"));
}

}  // namespace
}  // namespace vorn::test

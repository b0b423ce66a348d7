// Timelines on the manual clock: when events fire, in what order, and how often.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationTimeline.h"

using namespace vorn;

namespace {

// Each test puts events on a timeline in a fresh engine, plays it, steps frames by hand and
// compares the names the events left in `fired`. The clock moves only inside Frames, so a number
// of frames is a known amount of time. Deadlines are checked from both sides, as in 29 frames with
// nothing fired and then one more that fires it. Events, length and flags are set before Play,
// except where a test is about changing them later. Messages to the log are checked by their text.
constexpr double kFrame = 1.0 / 60;

// The clock is declared before the engine because the engine is built on it and has to be
// destroyed first.
struct TimelineTest : ::testing::Test {
    ManualClock clock;
    Engine engine{clock};
    std::vector<std::string> fired;
    TimelineTest() { engine.log.SetEcho(false); }
    // The clock advances before the frame runs, so each RunFrame sees exactly `dt` as the time
    // since the frame before.
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(dt);
            engine.RunFrame();
        }
    }
    // The action holds its own copy of the name, since it runs long after this call has returned.
    // It also holds `this`, so the event must not fire once the fixture is gone.
    TimelineEvent Mark(double time, std::string name) {
        return {time, name, [this, name] { fired.push_back(name); }};
    }
    AnimationTimeline* Timeline(std::string name = "introSequence") {
        return GameObject::Create(std::move(name)).AddComponent<AnimationTimeline>();
    }
};

TEST_F(TimelineTest, EventsFireOnTheFrameTheirTimeIsReached) {
    auto* t = Timeline();
    t->events = {Mark(0.5, "a"), Mark(1.0, "b")};
    t->length = 1.0;
    t->Play();
    Frames(29);  // 0.4833 s
    EXPECT_TRUE(fired.empty());
    Frames(1);  // 0.5 s
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    // Frames 31 to 59 must not fire "a" a second time, and the play must still be running one
    // frame short of its length.
    Frames(29);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_TRUE(t->isPlaying());
    Frames(1);  // 1.0 s
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(TimelineTest, ExactDeadlineOnExactFrames) {
    // Frames of 1/16 s sum without rounding: the event's frame is exactly its time.
    auto* t = Timeline();
    t->events = {Mark(0.5, "a")};
    t->length = 0.75;
    t->Play();
    Frames(7, 0.0625);
    EXPECT_TRUE(fired.empty());
    EXPECT_DOUBLE_EQ(t->currentTime(), 0.4375);
    Frames(1, 0.0625);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_DOUBLE_EQ(t->currentTime(), 0.5);
    // Eleven frames make 0.6875 s, short of the 0.75 s length; the twelfth lands on it exactly and
    // ends the play.
    Frames(3, 0.0625);
    EXPECT_TRUE(t->isPlaying());
    Frames(1, 0.0625);
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(TimelineTest, TimeRunsFromTheFrameAfterPlay) {
    auto* t = Timeline();
    // An event at time 0 is still due only when a frame runs, and by then the timeline already
    // stands one frame in.
    t->events = {Mark(0, "start")};
    t->length = 1;
    Frames(2);
    t->Play();
    EXPECT_TRUE(fired.empty());  // not within Play
    Frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"start"}));
    EXPECT_NEAR(t->currentTime(), kFrame, 1e-6);
}

// Plays a timeline from its own Update, which runs before the timeline's in the same frame.
struct Starter final : Behaviour {
    Ref<AnimationTimeline> target;
    bool done = false;
    // `done` is set on the first Update whether or not there was a target, so Play is called at
    // most once and later frames cannot restart the timeline.
    void Update() override {
        if (!done && target) target->Play();
        done = true;
    }
};

TEST_F(TimelineTest, PlayEarlierInAFrameDoesNotCountThatFrame) {
    auto* starter = GameObject::Create("gameController").AddComponent<Starter>();
    auto* t = Timeline();
    starter->target = t;
    t->events = {Mark(0, "start"), Mark(2 * kFrame, "second")};
    t->length = 1;
    Frames(1);  // Play, then the timeline's own Update in the same frame
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(t->currentTime(), 0);
    EXPECT_TRUE(fired.empty());
    // The second frame takes the time to 1/60 s, which passes the event at 0; the third takes it
    // to 2/60 s, where "second" is due.
    Frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"start"}));
    Frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "second"}));
}

TEST_F(TimelineTest, SeveralInOneFrameFireInTimeOrder) {
    auto* t = Timeline();
    // Listed out of order; b and c share a time and keep their list order.
    t->events = {Mark(0.05, "b"), Mark(0.02, "a"), Mark(0.05, "c"), Mark(0.09, "d"), Mark(0.5, "later")};
    t->length = 1;
    t->Play();
    // A single 0.1 s frame passes 0.02, 0.05 twice and 0.09, so four events are due together while
    // the one at 0.5 is not.
    Frames(1, 0.1);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(TimelineTest, NothingFiresAgainAfterTheEnd) {
    auto* t = Timeline();
    t->events = {Mark(0.25, "a"), Mark(1.0, "b")};
    t->length = 1.0;
    int finished = 0;
    t->onFinished.AddListener([&] { ++finished; });
    t->Play();
    // 300 frames are 5 s, five times the length: the time stops at 1.0 instead of running on, and
    // neither the events nor onFinished repeat.
    Frames(300);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_DOUBLE_EQ(t->currentTime(), 1.0);
    EXPECT_EQ(t->passes(), 1);
}

TEST_F(TimelineTest, FinishesOnTheFrameItReachesItsLength) {
    auto* t = Timeline();
    // No events are set here, so the length alone decides when the play ends.
    t->length = 0.5;
    int finished = 0;
    t->onFinished.AddListener([&] { ++finished; });
    t->Play();
    Frames(29);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(finished, 0);
    Frames(1);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(finished, 1);
}

TEST_F(TimelineTest, ScaledStandsStillAtTimeScaleZeroUnscaledRuns) {
    auto* scaled = Timeline("finishSequence");
    scaled->events = {Mark(0.5, "scaled")};
    scaled->length = 1;
    auto* unscaled = Timeline("pauseSequence");
    unscaled->events = {Mark(0.5, "unscaled")};
    unscaled->length = 1;
    unscaled->useUnscaledTime = true;
    Time::SetTimeScale(0);
    scaled->Play();
    unscaled->Play();
    Frames(29);
    EXPECT_TRUE(fired.empty());
    Frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"unscaled"}));
    // Ten more seconds at scale 0 leave the scaled timeline at exactly 0, so no time piles up to
    // be released when the scale rises.
    Frames(600);
    EXPECT_EQ(fired, (std::vector<std::string>{"unscaled"}));
    EXPECT_EQ(scaled->currentTime(), 0);
    Time::SetTimeScale(0.5);  // slow motion: 0.5 s of timeline takes 1 s
    Frames(59);
    EXPECT_EQ(fired.size(), 1u);
    Frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(TimelineTest, SpeedScalesTheTimeline) {
    auto* t = Timeline();
    t->events = {Mark(1.0, "a")};
    t->length = 2;
    t->speed = 2;
    t->Play();
    // At speed 2, 29 frames cover 58/60 s of the timeline and the thirtieth brings it to 1.0.
    Frames(29);
    EXPECT_TRUE(fired.empty());
    Frames(1);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimelineTest, LoopFiresEachEventOncePerPass) {
    auto* t = Timeline();
    t->events = {Mark(0.25, "tick")};
    t->length = 0.5;
    t->loop = true;
    int finished = 0;
    t->onFinished.AddListener([&] { ++finished; });
    t->Play();
    // With a length of 0.5 the event falls due at 0.25, 0.75 and 1.25 s of running time.
    Frames(44);  // 0.733 s, one frame before the second pass reaches its event
    EXPECT_EQ(fired.size(), 1u);
    Frames(1);  // 0.75 s
    EXPECT_EQ(fired.size(), 2u);
    Frames(45);  // 1.5 s
    EXPECT_EQ(fired.size(), 3u);
    // 1.5 s completes three passes of 0.5 s; a wrap counts as a pass but does not raise
    // onFinished.
    EXPECT_EQ(t->passes(), 3);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(finished, 0);
}

TEST_F(TimelineTest, StopFromAnActionEndsTheFrame) {
    auto* t = Timeline();
    t->events = {Mark(0.01, "a"), {0.02, "stop", [&] { t->Stop(); }}, Mark(0.03, "c")};
    t->length = 1;
    int finished = 0;
    t->onFinished.AddListener([&] { ++finished; });
    t->Play();
    // The 0.05 s frame makes all three events due at once, so "c" is held back only by the Stop
    // that ran just before it.
    Frames(1, 0.05);
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(t->isPlaying());
    Frames(10);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(finished, 0);
}

TEST_F(TimelineTest, PlayFromAnActionStartsOver) {
    auto* t = Timeline();
    int restarts = 0;
    t->events = {Mark(0.1, "a"),
                 {0.2, "again",
                  [&] {
                      // Only the first call restarts. Without the count the timeline would go back
                      // to 0 at each 0.2 and never reach "c" at 0.3, so the expected order is "a",
                      // restart, "a", "c".
                      if (restarts++ == 0) t->Play();
                  }},
                 Mark(0.3, "c")};
    t->length = 0.3;
    t->Play();
    Frames(60);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "a", "c"}));
}

TEST_F(TimelineTest, ThrowingActionIsLoggedAndTheRestFire) {
    auto* t = Timeline();
    t->events = {{0.01, "bad", [] { throw std::runtime_error("no camera"); }}, Mark(0.02, "good")};
    t->length = 0.05;
    t->Play();
    // The exception must stay inside the frame: it becomes a log line naming the timeline and the
    // event, and the next event due still fires.
    EXPECT_NO_THROW(Frames(1, 0.05));
    EXPECT_EQ(fired, (std::vector<std::string>{"good"}));
    EXPECT_TRUE(engine.log.Contains("timeline introSequence event 'bad' failed: no camera"));
}

TEST_F(TimelineTest, DeactivationStopsAndPlayOnEnableRestarts) {
    auto& o = GameObject::Create("introSequence");
    // The object is inactive while the component is added and filled in, so playOnEnable acts only
    // once the events are in place.
    o.SetActive(false);
    auto* t = o.AddComponent<AnimationTimeline>();
    t->events = {Mark(0.5, "a")};
    t->length = 1;
    t->playOnEnable = true;
    int finished = 0;
    t->onFinished.AddListener([&] { ++finished; });
    o.SetActive(true);
    EXPECT_TRUE(t->isPlaying());
    Frames(20);
    o.SetActive(false);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(finished, 0);
    // The time spent inactive does not count, and neither do the 20 frames played before. A
    // resumed play would fire after 10 more frames; a restarted one needs all 30.
    Frames(60);
    o.SetActive(true);
    Frames(29);
    EXPECT_TRUE(fired.empty());
    Frames(1);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimelineTest, PlayWhileDisabledIsRefused) {
    auto* t = Timeline();
    t->SetEnabled(false);
    t->Play();
    EXPECT_FALSE(t->isPlaying());
    EXPECT_TRUE(engine.log.Contains("timeline introSequence: Play ignored, the timeline is disabled or inactive"));
}

TEST_F(TimelineTest, EventPastTheLengthEndsThePassWithIt) {
    auto* t = Timeline();
    t->events = {Mark(0.75, "late")};
    t->length = 0.5;
    t->Play();
    // The warning is there as soon as Play returns, before a frame has run.
    EXPECT_TRUE(
        engine.log.Contains("timeline introSequence: event 'late' is past the length 0.500000; the pass ends with it"));
    // The pass stretches from 0.5 to 0.75 s, which is 45 frames, so at frame 44 it is still
    // playing although its length is behind it.
    Frames(44);
    EXPECT_TRUE(t->isPlaying());
    Frames(1);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(TimelineTest, EventsChangedDuringPlayWaitForTheNextPlay) {
    auto* t = Timeline();
    t->events = {Mark(0.1, "old")};
    t->length = 0.2;
    t->Play();
    // The running play keeps the list it had when Play was called. The 20 frames are 0.33 s,
    // enough to finish the 0.2 s pass before the second Play picks up the new list.
    t->events = {Mark(0.1, "new")};
    Frames(20);
    EXPECT_EQ(fired, (std::vector<std::string>{"old"}));
    t->Play();
    Frames(20);
    EXPECT_EQ(fired, (std::vector<std::string>{"old", "new"}));
}

}  // namespace

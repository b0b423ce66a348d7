/*
 * Starts coroutines on a host behaviour, steps frames by hand, and checks when each one starts,
 * resumes and ends. A routine runs inside StartRoutine up to its first wait, then the scheduler
 * resumes it from later frames as its wait comes due. The tests record progress in counters, flags
 * or the shared trace, so both timing and order can be compared exactly. Stopping, deactivating or
 * destroying the owner ends a routine early. The last test covers callbacks posted from another
 * thread, which also run inside a frame.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/SceneFixture.h"

namespace vorn {
namespace {

using test::SceneFixture;

struct Host : Behaviour {};

// Host is created by a member initializer, so it exists before each test body and after the
// SceneFixture base has been constructed.
class Routines : public SceneFixture {
protected:
    Host* host = GameObject::Create("host").AddComponent<Host>();
    std::vector<std::string> trace;

    // As a coroutine member this reads trace through this, so the fixture must outlive the
    // routine. It has one frame wait and one timed wait, which lets a test stop between any two
    // entries.
    Routine Steps() {
        trace.push_back("begin");
        co_await NextFrame();
        trace.push_back("frame");
        co_await WaitSeconds(0.1);
        trace.push_back("end");
    }
};

TEST_F(Routines, StartRunsEagerlyUntilTheFirstWait) {
    host->StartRoutine(Steps(), "steps");
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));
    // One frame satisfies NextFrame, but the 0.1 s wait that follows holds the routine, so "frame"
    // is the last entry and "end" is not reached.
    Frame();
    EXPECT_EQ(trace.back(), "frame");
}

TEST_F(Routines, RoutineWithoutWaitsFinishesInsideTheCall) {
    auto r = [this]() -> Routine {
        trace.push_back("all");
        // The co_return is what makes this lambda a coroutine; with neither it nor a co_await, the
        // body would be a plain function that returns no Routine.
        co_return;
    };
    RoutineHandle h = host->StartRoutine(r(), "instant");
    // The routine has already ended when StartRoutine returns, so the handle must cope with a
    // routine that never waited and report it as not running.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(trace.size(), 1u);
}

// A timed wait resumes on the first frame at which its clock has passed the length.
struct TimedCase {
    const char* name;
    bool real;
    double seconds;
    int framesBefore;  // frames of 1/60 s that must not resume it
};

class TimedWaits : public Routines, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedWaits, ResumeAtOrAfterTheDeadlineAndNotBefore) {
    const TimedCase& c = GetParam();
    bool done = false;
    // Captures live in the lambda object, not in the coroutine's own frame. The lambda is
    // therefore kept in a named local that outlives the frames stepped below; calling a temporary
    // one would leave the resumed body with dangling captures.
    auto r = [&]() -> Routine {
        if (c.real)
            co_await WaitRealSeconds(c.seconds);
        else
            co_await WaitSeconds(c.seconds);
        done = true;
    };
    host->StartRoutine(r(), c.name);
    Frames(c.framesBefore);
    EXPECT_FALSE(done) << "resumed before " << c.seconds << " s";
    Frame();
    EXPECT_TRUE(done) << "not resumed at " << c.seconds << " s";
}

// framesBefore is the length in 1/60 s frames less one: 0.2 s is 12 frames, so 11 must not resume
// it and the twelfth must. The zero case shows that a wait of no length still suspends until the
// next frame.
INSTANTIATE_TEST_SUITE_P(Clocks, TimedWaits,
                         ::testing::Values(TimedCase{"real_0_2", true, 0.2, 11},
                                           TimedCase{"scaled_0_2", false, 0.2, 11}, TimedCase{"real_1", true, 1.0, 59},
                                           TimedCase{"scaled_0_5", false, 0.5, 29}, TimedCase{"zero", false, 0.0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Routines, ScaledWaitStandsStillAtTimeScaleZeroWhileRealWaitCompletes) {
    bool scaledDone = false, realDone = false;
    auto scaled = [&]() -> Routine {
        co_await WaitSeconds(0.5);
        scaledDone = true;
    };
    auto real = [&]() -> Routine {
        co_await WaitRealSeconds(0.5);
        realDone = true;
    };
    Time::SetTimeScale(0);
    host->StartRoutine(scaled(), "scaled");
    host->StartRoutine(real(), "real");
    // Two seconds pass on the real clock and none on the scaled one, so the scaled wait still has
    // its whole 0.5 s to go.
    Advance(2.0);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    Time::SetTimeScale(1);
    // Half a second is 30 frames: 29 are not enough and the next completes it. Had the frozen time
    // counted, the wait would have ended at once.
    Frames(29);
    EXPECT_FALSE(scaledDone);
    Frame();
    EXPECT_TRUE(scaledDone);
}

TEST_F(Routines, SlowMotionStretchesScaledWaits) {
    bool done = false;
    auto r = [&]() -> Routine {
        co_await WaitSeconds(0.5);
        done = true;
    };
    // At half speed a scaled 0.5 s takes 1 s of real time. After 0.98 s the scaled clock is at
    // about 0.49 s, and the further 0.04 s takes it past 0.5 s.
    Time::SetTimeScale(0.5);
    host->StartRoutine(r(), "slow");
    Advance(0.98);
    EXPECT_FALSE(done);
    Advance(0.04);
    EXPECT_TRUE(done);
}

// Timers are queued by when they end, not walked in full each frame; the routines a frame resumes
// must still run in the order they were started, whatever their clock or wait.
TEST_F(Routines, RoutinesDueInTheSameFrameResumeInStartOrder) {
    // The name is taken by value because parameters are copied into the coroutine's frame; a
    // reference to the caller's temporary string would dangle after the first wait.
    auto timed = [&](std::string name, bool real, double seconds) -> Routine {
        if (real)
            co_await WaitRealSeconds(seconds);
        else
            co_await WaitSeconds(seconds);
        trace.push_back(name);
    };
    auto framed = [&](std::string name) -> Routine {
        co_await NextFrame();
        // The condition needs two entries, which are d's and b's. As c was started after b, it is
        // checked after b has run in that frame and passes without waiting for another.
        co_await WaitUntil([this] { return trace.size() >= 2; });
        trace.push_back(name);
    };
    // Started in this order; the later ones end sooner on their clocks.
    host->StartRoutine(timed("a", true, 0.1), "a");
    host->StartRoutine(timed("b", false, 0.05), "b");
    host->StartRoutine(framed("c"), "c");
    host->StartRoutine(timed("d", true, 0.02), "d");
    Advance(0.07);  // five frames: 0.083 s
    // d ends first; b and c come due in the same frame (c's condition turns true once b ran).
    EXPECT_EQ(trace, (std::vector<std::string>{"d", "b", "c"}));
    Advance(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"d", "b", "c", "a"}));
    // Both at once, in one frame of 0.2 s: start order, not deadline order.
    trace.clear();
    host->StartRoutine(timed("late", true, 0.15), "late");
    host->StartRoutine(timed("soon", false, 0.01), "soon");
    // One long frame passes both deadlines, 0.15 s real and 0.01 s scaled. Sorting by deadline
    // would give "soon" first.
    Frame(0.2);
    EXPECT_EQ(trace, (std::vector<std::string>{"late", "soon"}));
}

TEST_F(Routines, AStoppedOrRestartedWaitIsNotResumedByItsOldTimer) {
    int resumed = 0;
    auto r = [&]() -> Routine {
        co_await WaitSeconds(0.1);
        ++resumed;
        co_await WaitSeconds(1.0);  // a new wait: the 0.1 s timer must not end it early
        ++resumed;
    };
    RoutineHandle stopped = host->StartRoutine(r(), "stopped");
    host->StartRoutine(r(), "kept");
    // Stopped while its 0.1 s timer is still pending, so that timer comes due with no routine to
    // resume.
    host->StopRoutine(stopped);
    Advance(0.2);
    EXPECT_EQ(resumed, 1);  // only the kept one, once
    // The kept routine began its 1 s wait at about 0.1 s, so it is due near 1.1 s. This step
    // reaches about 1.05 s, just short of it, and the next one goes past.
    Advance(0.85);
    EXPECT_EQ(resumed, 1);
    Advance(0.1);
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(engine.scheduler.Count(), 0u);
}

TEST_F(Routines, ManyStoppedLongWaitsLeaveTheNextOnesOnTime) {
    auto longWait = []() -> Routine { co_await WaitRealSeconds(1e6); };
    for (int i = 0; i < 500; ++i) {
        // Each round leaves behind a wait of a million seconds whose routine is already stopped.
        // Such leftovers must neither delay the short wait below nor be counted as live routines.
        host->StopRoutine(host->StartRoutine(longWait(), "long"));
        Frame();
    }
    bool done = false;
    auto r = [&]() -> Routine {
        co_await WaitRealSeconds(0.1);
        done = true;
    };
    host->StartRoutine(r(), "short");
    Advance(0.12);
    EXPECT_TRUE(done);
    EXPECT_EQ(engine.scheduler.Count(), 0u);
}

TEST_F(Routines, AWaitObjectCanBeAwaitedManyTimes) {
    int ticks = 0;
    auto r = [&]() -> Routine {
        // The object holds a length, not a fixed deadline: each co_await measures 0.1 s from the
        // moment it is reached. The ticks therefore come at about 0.1, 0.2 and 0.3 s.
        WaitRealSeconds tick(0.1);
        for (int i = 0; i < 3; ++i) {
            co_await tick;
            ++ticks;
        }
    };
    host->StartRoutine(r(), "ticks");
    Advance(0.1);
    EXPECT_EQ(ticks, 1);
    Advance(0.2);
    EXPECT_EQ(ticks, 3);
}

struct StopCase {
    const char* name;
    // A plain function pointer suffices because the lambdas in the table capture nothing; they get
    // the object and the host as arguments.
    void (*act)(GameObject&, Host&);
    bool keepsRunning;
    int finalCount;  // destruction waits for the end of the frame, so one more frame runs
};

class Stopping : public Routines, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Stopping, DeactivationAndDestructionStopRoutinesDisablingDoesNot) {
    int count = 0;
    auto r = [&]() -> Routine {
        for (;;) {
            co_await NextFrame();
            ++count;
        }
    };
    RoutineHandle h = host->StartRoutine(r(), "loop");
    Frame();
    ASSERT_EQ(count, 1);
    GetParam().act(host->gameObject(), *host);
    // The count is 1 before the action. Disabling lets all three frames add to it, giving 4;
    // destruction lets one more through, giving 2; the other actions stop the loop at once and
    // leave it at 1.
    Frames(3);
    EXPECT_EQ(h.IsRunning(), GetParam().keepsRunning);
    EXPECT_EQ(count, GetParam().finalCount);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, Stopping,
    ::testing::Values(StopCase{"disabled", [](GameObject&, Host& h) { h.SetEnabled(false); }, true, 4},
                      StopCase{"deactivated", [](GameObject& o, Host&) { o.SetActive(false); }, false, 1},
                      StopCase{"parent_deactivated",
                               [](GameObject& o, Host&) {
                                   auto& p = GameObject::Create("parent");
                                   o.transform().SetParent(&p.transform());
                                   p.SetActive(false);
                               },
                               false, 1},
                      StopCase{"object_destroyed", [](GameObject& o, Host&) { Destroy(&o); }, false, 2},
                      StopCase{"behaviour_destroyed", [](GameObject&, Host& h) { Destroy(&h); }, false, 2},
                      StopCase{"stop_all", [](GameObject&, Host& h) { h.StopAllRoutines(); }, false, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectRunsToItsNextWaitThenStops) {
    int after = 0;
    auto r = [&]() -> Routine {
        // Runs inside StartRoutine, so the owner goes inactive while its routine is executing. The
        // coroutine's frame cannot be destroyed under running code, so the stop takes effect at
        // the next wait.
        host->gameObject().SetActive(false);
        ++after;  // still on the stack: carries on until it suspends
        co_await NextFrame();
        ++after;
    };
    host->StartRoutine(r(), "self");
    Frames(2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(engine.scheduler.CountOf(host), 0u);
}

TEST_F(Routines, StoppingRunsTheRoutinesScopeGuards) {
    bool cleaned = false;
    // Its destructor runs only when the coroutine's frame is destroyed or the body ends. With a
    // 100 s wait pending and no frame stepped, a set flag proves that StopRoutine itself destroyed
    // the frame.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    auto r = [&]() -> Routine {
        Guard g{&cleaned};
        co_await WaitSeconds(100);
    };
    RoutineHandle h = host->StartRoutine(r(), "guarded");
    EXPECT_FALSE(cleaned);
    host->StopRoutine(h);
    EXPECT_TRUE(cleaned);
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
    auto child = [&]() -> Routine {
        trace.push_back("child start");
        co_await WaitSeconds(0.1);
        trace.push_back("child end");
    };
    auto parent = [&]() -> Routine {
        // Awaiting a Routine directly runs the child at once, up to its own wait, so "child start"
        // is in the trace before any frame has passed.
        co_await child();
        trace.push_back("parent after");
        RoutineHandle h = host->StartRoutine(child(), "second");
        // Here the child is a routine in its own right, started on the host, and the parent waits
        // on its handle. Its 0.1 s begins when the first child ends, hence the second Advance.
        co_await h;
        trace.push_back("parent done");
    };
    host->StartRoutine(parent(), "parent");
    EXPECT_EQ(trace, (std::vector<std::string>{"child start"}));
    Advance(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"child start", "child end", "parent after", "child start"}));
    Advance(0.1);
    EXPECT_EQ(trace.back(), "parent done");
}

TEST_F(Routines, WaitUntilChecksEachFrameAndSkipsWhenAlreadyTrue) {
    bool flag = false;
    int stage = 0;
    auto r = [&]() -> Routine {
        // A condition that already holds does not suspend, so stage is 1 as soon as StartRoutine
        // returns.
        co_await WaitUntil([] { return true; });
        stage = 1;
        co_await WaitUntil([&] { return flag; });
        stage = 2;
    };
    host->StartRoutine(r(), "until");
    EXPECT_EQ(stage, 1);
    Frames(3);
    EXPECT_EQ(stage, 1);
    flag = true;
    Frame();
    EXPECT_EQ(stage, 2);
}

TEST_F(Routines, EndOfFrameAndFixedStepWaits) {
    std::vector<std::string> order;
    struct Late : Behaviour {
        // A local struct cannot use the enclosing function's variables, so it reaches the list
        // through a pointer, which must be set before the first frame calls LateUpdate.
        std::vector<std::string>* order;
        void LateUpdate() override { order->push_back("late"); }
    };
    GameObject::Create("late").AddComponent<Late>()->order = &order;
    auto eof = [&]() -> Routine {
        co_await WaitEndOfFrame();
        order.push_back("eof");
    };
    auto step = [&]() -> Routine {
        co_await WaitFixedStep();
        order.push_back("step");
    };
    host->StartRoutine(eof(), "eof");
    host->StartRoutine(step(), "step");
    Frame(0.01);  // no step owed yet
    EXPECT_EQ(order, (std::vector<std::string>{"late", "eof"}));
    // The two frames add up to 0.02 s, which owes a fixed step. The step wait resumes before
    // LateUpdate, while the end-of-frame wait resumed after it.
    Frame(0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"late", "eof", "step", "late"}));
}

TEST_F(Routines, ExceptionInARoutineIsLoggedAndEndsIt) {
    auto r = []() -> Routine {
        // Waiting first makes the throw happen inside Frame, on a resume by the scheduler, and not
        // in the eager part run by StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("bad data");
    };
    RoutineHandle h = host->StartRoutine(r(), "thrower");
    Frame();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(LogHas("routine 'thrower' failed: bad data"));
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    host->gameObject().SetActive(false);
    RoutineHandle h = host->StartRoutine(Steps(), "steps");
    EXPECT_FALSE(h.IsRunning());
    // Calling Steps() only creates the coroutine; its body starts in StartRoutine. A refused start
    // therefore leaves no "begin" in the trace.
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(LogHas("routine 'steps' not started: host is inactive"));
}

TEST_F(Routines, LiveListNamesRoutinesAndOwners) {
    host->StartRoutine(Steps(), "steps");
    auto live = engine.scheduler.Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].name, "steps");
    EXPECT_EQ(live[0].owner, "host");
    // The eager start has already carried Steps to its NextFrame, so the list shows a frame wait
    // and not the later timed one.
    EXPECT_EQ(live[0].waiting, WaitKind::Frame);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

TEST_F(Routines, PostedCallbacksRunOnTheMainThreadInTheNextFrame) {
    std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        engine.dispatcher.Post([&] { ranOn.push_back(std::this_thread::get_id()); });
        // The throwing callback sits between two good ones to show that a failure is logged and
        // does not keep the rest of the queue from running.
        engine.dispatcher.Post([] { throw std::runtime_error("late reply"); });
        engine.dispatcher.Post([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    // Joining first means all three callbacks are queued before the frame, and the empty list then
    // proves that Post did not run them on the worker.
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    Frame();
    EXPECT_EQ(ranOn, (std::vector<std::thread::id>{main, main}));
    EXPECT_TRUE(LogHas("a posted callback failed: late reply"));
}

}  // namespace
}  // namespace vorn

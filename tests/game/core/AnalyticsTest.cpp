// Analytics events: the bridge's readiness, the delay before each event, the names the game sends.
#include <gtest/gtest.h>

#include "game/core/AnalyticsBridge.h"
#include "game/core/LogEvents.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Follows an event from the LogEvents call to the capture that the fixture holds, and checks when
// it arrives, under which name, or that it is dropped. Two things move independently: frames,
// which run the bridge's start-up wait and each event's delay, and the SDK's worker, which
// finishes the check that sets isReady. The tests therefore step frames by hand and call Settle
// before they read anything the worker decides. The ready flag and the bridge instance are static,
// so they are shared by the whole process rather than owned by one bridge.
class Analytics : public test::GameFixture {
protected:
    void MakeBridge() {
        // The component belongs to the game object made in the scene, so this pointer is only
        // borrowed, and it stays null until MakeBridge has run.
        Build("Start", [this] { bridge = GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>(); });
    }
    AnalyticsBridge* bridge = nullptr;
};

TEST_F(Analytics, AnEventBeforeReadinessIsLostAndTheSameEventAfterwardsArrivesSixTenthsLater) {
    MakeBridge();
    analytics->HoldWorker();  // the SDK's check takes longer than the event's 0.6 s
    Advance(0.1);
    LogEvents::Instance().Event("main_menu_started", "main_menu_started", "started");
    // The event is sent at 0.1 s, so its delay ends at 0.7 s; this step goes to 0.75 s, past that
    // end, while the worker is still held.
    Advance(0.65);
    EXPECT_FALSE(AnalyticsBridge::isReady.load());
    analytics->ReleaseWorker();
    analytics->Settle();
    ASSERT_TRUE(AnalyticsBridge::isReady.load());
    // Longer than the 0.6 s delay, so an event that had been queued until readiness would have
    // shown up by now.
    Advance(1.0);
    EXPECT_TRUE(analytics->Events().empty()) << "dropped, not queued";

    LogEvents::Instance().Event("main_menu_started", "main_menu_started", "started");
    // 35 frames leave the delay one frame short and the 36th completes it: 36 frames of 1/60 s are
    // 0.6 s.
    Frames(35);
    EXPECT_TRUE(analytics->Events().empty());
    Frame();  // 0.6 s
    ASSERT_EQ(analytics->Events().size(), 1u);
    EXPECT_EQ(analytics->Events()[0],
              (AnalyticsEvent{test::AnalyticsCapture::kTime, "main_menu_started", "main_menu_started", "started"}));
    auto lines = analytics->FileLines();
    ASSERT_EQ(lines.size(), 1u);
    // The line is compared as text, so the order of the keys and the form of the time count as
    // well as the values.
    EXPECT_EQ(
        lines[0].dump(),
        R"({"name":"main_menu_started","parameter":"main_menu_started","time":"2030-01-01T00:00:00.000Z","value":"started"})");
}

TEST_F(Analytics, ReadinessComesFromTheWorkerSixTenthsAfterTheFirstFrame) {
    MakeBridge();
    Frame();  // first frame: the start-up routine waits 0.6 s
    // The wait begins in the first frame, so its 36 frames are counted after that one: 35 more are
    // still one short, and the 37th frame overall starts the check.
    Frames(35);
    // Settling before the negative check matters: without it, a false flag might only mean that
    // the worker had not finished yet.
    analytics->Settle();
    EXPECT_FALSE(AnalyticsBridge::isReady.load());
    EXPECT_FALSE(analytics->service().collectionEnabled());
    Frame();
    analytics->Settle();
    EXPECT_TRUE(AnalyticsBridge::isReady.load());
    EXPECT_TRUE(analytics->service().collectionEnabled());
}

TEST_F(Analytics, AFailedCheckLeavesAnalyticsOffAndSaysWhy) {
    // Destroys the old capture first; assigning the new one directly would construct it while the
    // old one still existed on the same engine and folder.
    analytics.reset();
    LocalAnalyticsSettings s;
    s.dependencyStatus = 2;
    analytics = std::make_unique<test::AnalyticsCapture>(engine, folder.path(), s);
    MakeBridge();
    Advance(0.7);
    analytics->Settle();
    Frame();
    EXPECT_FALSE(AnalyticsBridge::isReady.load());
    EXPECT_TRUE(LogHas("Analytics are off for this run: the SDK's dependency check reported status 2"));
    LogEvents::Instance().Event("main_menu_started", "main_menu_started", "started");
    Advance(1);
    EXPECT_TRUE(analytics->Events().empty());
}

TEST_F(Analytics, WithoutABridgeAnEventIsDropped) {
    // Readiness and collection are switched on by hand, so the missing bridge is the one thing
    // left that can stop the event.
    AnalyticsBridge::isReady = true;
    analytics->service().SetAnalyticsCollectionEnabled(true);
    LogEvents::Instance().Event("main_menu_completed", "main_menu_completed", "completed");
    Advance(1);
    EXPECT_TRUE(analytics->Events().empty());
}

TEST_F(Analytics, EveryBridgeSurvivesSceneLoadsAndTheFirstRunsTheEvents) {
    MakeBridge();
    AnalyticsBridge* second = nullptr;
    Build("Next", [&] { second = GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>(); });
    ASSERT_TRUE(engine.world.FindObjectOfType<AnalyticsBridge>());
    EXPECT_EQ(AnalyticsBridge::instance.get(), bridge);
    EXPECT_EQ(bridge->gameObject().scene(), second->gameObject().scene()) << "both kept with the survivors";
    MakeAnalyticsReady();
    LogEvents::Instance().Event("a", "a", "started");
    // Counted right after the call, while the event's delay is still pending on the bridge that
    // runs it. The start-up waits must be over by then, or they would be counted too.
    EXPECT_EQ(engine.scheduler.CountOf(bridge), 1u);
    EXPECT_EQ(engine.scheduler.CountOf(second), 0u);
}

TEST_F(Analytics, UserPropertiesWaitForReadiness) {
    MakeBridge();
    AnalyticsBridge::SetUserProperty("tier", "low");
    EXPECT_TRUE(analytics->service().userProperties().empty());
    MakeAnalyticsReady();
    // A different value from the first call, so the result cannot be the earlier property
    // delivered late.
    AnalyticsBridge::SetUserProperty("tier", "high");
    EXPECT_EQ(analytics->service().userProperties().at("tier"), "high");
}

// The level events of each mode: name = parameter name, with their values.
struct ModeCase {
    int mode;
    const char* started;
    const char* completed;
    const char* failed;
    const char* modeCompleted;
};

TEST(LevelEventNames, FollowTheModePrefixAndTheOneBasedLevelNumber) {
    const ModeCase cases[] = {
        {0, "gt_stunts_level_12_started", "gt_stunts_level_12_completed", "gt_stunts_level_12_failed",
         "gt_stunts_mode_completed"},
        {1, "mega_ramp_level_12_started", "mega_ramp_level_12_completed", "mega_ramp_level_12_failed",
         "mega_ramp_mode_completed"},
        {2, "impossible_level_12_started", "impossible_level_12_completed", "impossible_level_12_failed",
         "impossible_mode_completed"},
        {3, "multiplayer_level_12_started", "multiplayer_level_12_completed", "multiplayer_level_12_failed",
         "multiplayer_mode_completed"},
        {4, "", "", "", ""},
        {-1, "", "", "", ""},
    };
    for (const ModeCase& c : cases) {
        // The level passed in is a zero-based index, so 11 gives level_12 in the name. Modes 4 and
        // -1 lie just outside 0 to 3 and give empty names.
        EXPECT_EQ(LogEvents::LevelEventName(c.mode, 11, "_started"), c.started);
        EXPECT_EQ(LogEvents::LevelEventName(c.mode, 11, "_completed"), c.completed);
        EXPECT_EQ(LogEvents::LevelEventName(c.mode, 11, "_failed"), c.failed);
        EXPECT_EQ(LogEvents::ModeCompletedName(c.mode), c.modeCompleted);
    }
    EXPECT_EQ(LogEvents::LevelEventName(1, 2, "_failed"), "mega_ramp_level_3_failed");
    EXPECT_EQ(LogEvents::LevelEventName(0, 0, "_started"), "gt_stunts_level_1_started");
}

TEST_F(Analytics, LevelEventsGoOutWithTheirValuesAndTheLastLevelSendsOnlyTheModeEvent) {
    MakeBridge();
    MakeAnalyticsReady();
    LogEvents& events = LogEvents::Instance();
    events.LevelStarted(0, 11);
    events.LevelFailed(1, 2);
    events.LevelCompleted(2, 4, false);
    events.LevelCompleted(3, 9, true);
    events.LevelStarted(7, 0);  // no such mode: nothing
    events.LevelCompleted(7, 0, true);
    // All the calls were made without a frame between them, so one step past 0.6 s delivers them
    // together, in call order, which the indexes below rely on.
    Advance(0.7);
    auto got = analytics->Events();
    ASSERT_EQ(got.size(), 4u);
    auto expect = [&](std::size_t i, const char* name, const char* value) {
        EXPECT_EQ(got[i].name, name);
        EXPECT_EQ(got[i].parameterName, name);
        EXPECT_EQ(got[i].parameterValue, value);
    };
    expect(0, "gt_stunts_level_12_started", "started");
    expect(1, "mega_ramp_level_3_failed", "completed");
    expect(2, "impossible_level_5_completed", "completed");
    expect(3, "multiplayer_mode_completed", "completed");
}

}  // namespace
}  // namespace vorn

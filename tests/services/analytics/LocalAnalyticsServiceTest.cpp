// The analytics service: the readiness check on its worker, the JSON lines, the bounded queue and
// the HTTP collector.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/storage/Files.h"
#include "support/AnalyticsCapture.h"
#include "support/LoopbackServer.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

// Gives each test its own temporary folder and a local HTTP server. Both outlive a capture held in
// a test body, so the service can still write its file, and post, while it shuts down.
class AnalyticsServiceTest : public test::SceneFixture {
protected:
    void SetUp() override { ASSERT_TRUE(folder.ok()); }
    // Turns collection on, since events logged while it is off are discarded. The capture is
    // returned by pointer so that a test can end the service early with reset() and look at what
    // is left.
    std::unique_ptr<test::AnalyticsCapture> Make(LocalAnalyticsSettings s = {}) {
        auto c = std::make_unique<test::AnalyticsCapture>(engine, folder.path(), std::move(s));
        c->service().SetAnalyticsCollectionEnabled(true);
        return c;
    }
    // Waits (bounded) until the server has seen n requests; the collector runs on its own thread.
    bool ServerSees(std::size_t n) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (server.ReceivedCount() < n && std::chrono::steady_clock::now() < end) std::this_thread::yield();
        // Compares the count once more instead of reporting a timeout, so a request that arrives
        // just at the deadline still counts.
        return server.ReceivedCount() >= n;
    }
    test::TempFolder folder;
    test::LoopbackServer server;
};

TEST_F(AnalyticsServiceTest, TheCheckCompletesOnTheWorkerWithTheConfiguredStatus) {
    LocalAnalyticsSettings s;
    s.dependencyStatus = 3;
    auto c = Make(s);
    std::thread::id ranOn;
    int status = -1;
    // The callback writes these locals from the worker thread without a lock. That works because
    // they are read only after Settle, which waits for the worker to finish.
    c->service().CheckAndFixDependenciesAsync([&](int st) {
        ranOn = std::this_thread::get_id();
        status = st;
    });
    c->Settle();
    EXPECT_EQ(status, 3);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

// The property is set between the two events, so it appears on the second line alone; the first is
// compared as a whole object and would fail with an extra key. The event logged while collection
// was off leaves no line and is not counted as sent.
TEST_F(AnalyticsServiceTest, EventsBecomeJsonLinesAndNothingIsCollectedWhileOff) {
    auto c = Make();
    c->Settle();
    EXPECT_TRUE(PathExists(folder / "analytics.jsonl")) << "the file is there from the start";
    c->service().SetAnalyticsCollectionEnabled(false);
    c->service().LogEvent("ignored", "ignored", "started");
    c->service().SetAnalyticsCollectionEnabled(true);
    c->service().LogEvent("level_selection_started", "level_selection_started", "started");
    c->service().SetUserProperty("tier", "low");
    c->service().LogEvent("level_selection_completed", "level_selection_completed", "completed");
    auto lines = c->FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"time": "2030-01-01T00:00:00.000Z", "name": "level_selection_started",
                                                  "parameter": "level_selection_started", "value": "started"})"));
    EXPECT_EQ(lines[1]["userProperties"], nlohmann::json::parse(R"({"tier": "low"})"));
    EXPECT_EQ(c->service().sentCount(), 2u);
}

// With a limit of 3 and the worker held, e0, e1 and e2 fill the queue and e3 and e4 are dropped at
// once, giving 2 dropped and 3 sent. sentCount therefore counts events accepted into the queue,
// not lines written.
TEST_F(AnalyticsServiceTest, AFullQueueDropsEventsInsteadOfWaiting) {
    LocalAnalyticsSettings s;
    s.queueLimit = 3;
    auto c = Make(s);
    // Hold the worker inside a readiness check so the queue cannot drain.
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, release = false;
    c->service().CheckAndFixDependenciesAsync([&](int) {
        std::unique_lock lock(m);
        entered = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    });
    {
        std::unique_lock lock(m);
        // Waits until the worker is really inside the callback. Logging earlier would let it drain
        // some events, or leave the check itself in the queue, and the counts would vary from run
        // to run.
        cv.wait(lock, [&] { return entered; });
    }
    for (const char* name : {"e0", "e1", "e2", "e3", "e4"}) c->service().LogEvent(name, "e", "started");
    EXPECT_EQ(c->service().droppedCount(), 2u);
    EXPECT_EQ(c->service().sentCount(), 3u);
    {
        std::lock_guard lock(m);
        // Has to happen before FileLines, which waits for the worker; with the callback still
        // blocked the test would hang.
        release = true;
    }
    cv.notify_all();
    auto lines = c->FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["name"], "e2");
    // Messages from the worker reach the engine log when a frame runs. The warning names e3, the
    // first event that did not fit.
    Frame();
    EXPECT_TRUE(LogHas("analytics: the event queue is full; \"e3\" and further events are dropped"));
}

TEST_F(AnalyticsServiceTest, ACollectorReceivesTheLines) {
    ASSERT_TRUE(server.ok());
    LocalAnalyticsSettings s;
    s.collectorUrl = server.Url("/collect");
    auto c = Make(s);
    c->service().LogEvent("main_menu_started", "main_menu_started", "started");
    ASSERT_TRUE(ServerSees(1));
    auto got = server.Received();
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/collect");
    EXPECT_EQ(got[0].contentType, "application/x-ndjson");
    EXPECT_EQ(nlohmann::json::parse(got[0].body)["name"], "main_menu_started");
    // The server has the request before the service has handled the reply, so the backlog is read
    // only after settling.
    c->Settle();
    EXPECT_EQ(c->service().collectorBacklog(), 0u);
}

TEST_F(AnalyticsServiceTest, OfflineNothingIsPostedButTheFileIsWritten) {
    LocalAnalyticsSettings s;
    s.collectorUrl = server.Url("/collect");
    s.offline = true;
    auto c = Make(s);
    c->service().LogEvent("a", "a", "started");
    EXPECT_EQ(c->FileLines().size(), 1u);
    // Destroying the service is its final opportunity to send, so the server's count is checked
    // after that and not before.
    c.reset();  // the last chance to post passes too
    EXPECT_EQ(server.ReceivedCount(), 0u);
}

TEST_F(AnalyticsServiceTest, AFailingCollectorKeepsTheEventsAndTakesThemLater) {
    server.SetPostStatus(503);
    LocalAnalyticsSettings s;
    s.collectorUrl = server.Url("/collect");
    // A short pause between attempts keeps the second half of the test quick.
    s.retrySeconds = 0.05;
    auto c = Make(s);
    c->service().LogEvent("a", "a", "started");
    ASSERT_TRUE(ServerSees(1));
    c->Settle();
    // Settle returns although the event is undelivered: a refused post goes into the backlog and
    // does not keep the worker busy.
    EXPECT_EQ(c->service().collectorBacklog(), 1u);
    Frame();
    bool warned = false;
    for (auto& l : engine.log.lines()) warned |= l.text.starts_with("analytics: the collector at");
    EXPECT_TRUE(warned);

    // Accepting again before the second event is logged lets the next attempt deliver both. The
    // test then waits for an empty backlog and not for a number of requests, as further attempts
    // may have been refused in the meantime.
    server.SetPostStatus(200);
    c->service().LogEvent("b", "b", "started");
    // The retry after the pause takes both, in order, in one post.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (c->service().collectorBacklog() > 0 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    EXPECT_EQ(c->service().collectorBacklog(), 0u);
    auto last = server.Received().back();
    EXPECT_LT(last.body.find("\"name\":\"a\""), last.body.find("\"name\":\"b\""));
}

// The address has no scheme, so the service goes on without a collector. The backlog stays at 0
// because events are not kept for a collector that cannot be used.
TEST_F(AnalyticsServiceTest, AnUnusableCollectorAddressIsReportedOnceAndOnlyTheFileIsWritten) {
    LocalAnalyticsSettings s;
    s.collectorUrl = "collector.example/in";
    auto c = Make(s);
    c->service().LogEvent("a", "a", "started");
    EXPECT_EQ(c->FileLines().size(), 1u);
    EXPECT_EQ(c->service().collectorBacklog(), 0u);
    Frame();
    EXPECT_TRUE(
        LogHas("analytics: no collector: cannot use the address collector.example/in: the address must start "
               "with http:// or https://"));
}

TEST_F(AnalyticsServiceTest, ALargeOldFileIsMovedAsideAtStart) {
    // 100 characters and a newline make 101 bytes, over the cap of 50, so the file is renamed at
    // start and the .old copy keeps all 101 bytes. The new event's line is itself longer than 50
    // bytes and is still written: the cap decides when to rotate, not how long a line may be.
    ASSERT_TRUE(WriteFileAtomic(folder / "analytics.jsonl", std::string(100, 'x') + "\n", nullptr));
    LocalAnalyticsSettings s;
    s.maxFileBytes = 50;
    auto c = Make(s);
    c->service().LogEvent("fresh", "fresh", "started");
    auto lines = c->FileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "fresh");
    EXPECT_EQ(ReadFile(folder / "analytics.jsonl.old").value_or("").size(), 101u);
}

TEST_F(AnalyticsServiceTest, GoingAwayWritesWhatIsStillQueued) {
    auto c = Make();
    for (int i = 0; i < 50; ++i) c->service().LogEvent("e", "e", "started");
    // No Settle before this, so events may still be queued. The destructor has to write them out
    // before it returns; the 50 newlines show that none was lost.
    c.reset();
    auto text = ReadFile(folder / "analytics.jsonl").value_or("");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 50);
}

}  // namespace
}  // namespace vorn

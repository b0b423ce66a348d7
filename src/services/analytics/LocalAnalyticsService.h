#pragma once
// The analytics service of this build: events become JSON lines in analytics.jsonl in the data
// folder and, when a collector address is set (and the run is not offline), are posted to it.
//
// Threads: one worker thread per service runs the readiness check's continuation, appends the
// lines to the file and posts them to the collector. The main thread only stamps an event and
// hands its line over through a bounded queue: a full queue drops the event (with one warning)
// rather than wait. Posts that fail are kept (bounded, oldest dropped first) and tried again after
// a growing pause. The service's own failures reach the log as lines posted to the dispatcher.
//
// Ownership: the composition root (or a test) owns the service; it must outlive the engine frames
// that use it, and the dispatcher it reports to must outlive it. The destructor writes what is
// still queued, makes one last post to a collector that was answering (cut short after
// kQuitWaitSeconds), and joins the worker.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/routines/Dispatcher.h"
#include "services/analytics/AnalyticsService.h"

namespace vorn {

struct LocalAnalyticsSettings {
    std::string folder;  // where analytics.jsonl goes; empty: no file
    std::string collectorUrl;  // http or https address events are posted to; empty: none
    bool offline = false;  // no posts
    int dependencyStatus = 0;  // what the readiness check reports; 0 is available
    std::size_t queueLimit = 1024;  // lines waiting for the worker, and lines kept for the collector
    std::size_t keepSent = 500;  // events kept in memory for the state dump
    double timeoutSeconds = 3;  // per post: connect, headers and body together
    double retrySeconds = 2;  // first pause after a failed post; doubles up to maxRetrySeconds
    double maxRetrySeconds = 60;
    std::uintmax_t maxFileBytes = std::uintmax_t{8} << 20;  // a file this large is moved to .old
    std::function<std::string()> now;  // the time stamp of an event; UTC ISO 8601 by default
    Dispatcher* dispatcher = nullptr;  // where the service's own log lines go
};

class HttpDeadline;

class LocalAnalyticsService final : public AnalyticsService {
public:
    // The longest the destructor (a quit) waits for the collector.
    static constexpr double kQuitWaitSeconds = 1.5;
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit LocalAnalyticsService(LocalAnalyticsSettings settings);
    ~LocalAnalyticsService() override;

    void CheckAndFixDependenciesAsync(std::function<void(int status)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue) override;
    void SetUserProperty(std::string_view name, std::string_view property) override;

    // Main thread: the events collected so far (the last keepSent of them) and their count.
    const std::deque<AnalyticsEvent>& sent() const { return sent_; }
    std::size_t sentCount() const { return sentCount_; }
    std::size_t droppedCount() const;
    bool collectionEnabled() const;
    const std::map<std::string, std::string>& userProperties() const { return userProperties_; }
    std::string filePath() const;
    std::size_t collectorBacklog() const;

    // Blocks the caller until the worker has done its start-up and everything asked of it so far
    // (a post waiting for its retry counts as done). Tests use it to line the worker up with the manual clock.
    void WaitIdle();
    // The same, for at most `seconds` of real time; false when the worker is still busy then.
    bool WaitIdleFor(double seconds);

    // The events of an analytics file, oldest first; lines that are not whole JSON objects are
    // skipped (and counted in *skipped). At most kMaxReadBytes are read.
    static constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;
    static std::vector<nlohmann::json> ReadFileLines(const std::string& path, std::size_t* skipped = nullptr);

    // "2024-05-01T10:15:00.123Z" for the present moment.
    static std::string UtcNow();

private:
    void Work();
    void WriteLines(const std::deque<std::string>& lines);
    bool Post(const std::deque<std::string>& lines, std::string* reason);
    void Report(std::string line, bool error);

    LocalAnalyticsSettings settings_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::string> queue_;
    std::vector<std::function<void(int)>> checks_;
    std::deque<std::string> backlog_;  // worker; read under the lock
    std::size_t dropped_ = 0;
    bool busy_ = true;  // until the worker's start-up (old file, new file) is done
    bool stopping_ = false;
    bool finished_ = false;  // the worker has left its loop
    std::chrono::steady_clock::time_point stopAt_;  // when stopping_ was set
    HttpDeadline* posting_ = nullptr;  // the post in flight, to cut short on the way out
    bool enabled_ = false;

    // Main thread only.
    std::deque<AnalyticsEvent> sent_;
    std::size_t sentCount_ = 0;
    std::map<std::string, std::string> userProperties_;
    bool warnedFull_ = false;

    // Worker only.
    bool fileFailing_ = false;
    bool collectorFailing_ = false;

    std::thread worker_;  // last: started once everything above exists
};

}  // namespace vorn

/*
 * Turns logged events into JSON lines on the calling thread and lets one worker write and post
 * them. LogEvent adds to queue_ under mutex_; each round of Work takes the whole queue, copies it
 * to backlog_ when a collector is in use, then unlocks for the slow file and network steps. Lines
 * leave backlog_ after a successful post or when it grows past its limit. wake_ signals work to
 * the worker, and idle_ signals a finished round to WaitIdle and the destructor. mutex_ guards the
 * state both threads touch, while settings_ is fixed before the worker starts and so is read
 * without it.
 */
#include "services/analytics/LocalAnalyticsService.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/storage/BoundedJson.h"
#include "engine/storage/Files.h"
#include "services/http/HttpAddress.h"
#include "services/http/HttpDeadline.h"

namespace vorn {

namespace {
// Anything below a millisecond, zero and negative values included, becomes 1000 microseconds, so a
// wait or a network timeout is not handed zero.
std::chrono::microseconds Micros(double seconds) {
    return std::chrono::microseconds(static_cast<long long>(std::max(0.001, seconds) * 1e6));
}
}  // namespace

std::string LocalAnalyticsService::UtcNow() {
    using namespace std::chrono;
    // Both parts come from this one reading, so the milliseconds belong to the second they are
    // printed with.
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[40];
    std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(ms));
    return buf;
}

// The settings are put in order before the thread starts, because the worker reads them without a
// lock. A queue limit of 0 becomes 1, as otherwise every event would find the queue full. An
// address that does not parse is cleared, which leaves the file as the only output.
LocalAnalyticsService::LocalAnalyticsService(LocalAnalyticsSettings settings) : settings_(std::move(settings)) {
    if (!settings_.now) settings_.now = &LocalAnalyticsService::UtcNow;
    if (settings_.queueLimit == 0) settings_.queueLimit = 1;
    std::string reason;
    if (!settings_.collectorUrl.empty() && !HttpAddress::Parse(settings_.collectorUrl, &reason)) {
        Report("analytics: no collector: cannot use the address " + HttpAddress::Printable(settings_.collectorUrl) +
                   ": " + reason,
               false);
        settings_.collectorUrl.clear();
    }
    worker_ = std::thread([this] { Work(); });
}

LocalAnalyticsService::~LocalAnalyticsService() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    // Set under the lock together with stopping_, so a Post that sees the flag also sees the
    // moment its shortened deadline counts from.
    stopAt_ = std::chrono::steady_clock::now();
    wake_.notify_all();
    // Quitting waits for the network a bounded time: a post still running then is stopped.
    if (!idle_.wait_for(lock, Micros(kQuitWaitSeconds), [&] { return finished_; }) && posting_) posting_->Cancel();
    lock.unlock();
    if (worker_.joinable()) worker_.join();
}

std::string LocalAnalyticsService::filePath() const {
    return settings_.folder.empty() ? std::string() : JoinPath(settings_.folder, kFileName);
}

// A missing or unreadable file gives an empty list, the same as an empty one. Blank lines are
// passed over without counting as skipped.
std::vector<nlohmann::json> LocalAnalyticsService::ReadFileLines(const std::string& path, std::size_t* skipped) {
    std::vector<nlohmann::json> out;
    if (skipped) *skipped = 0;
    auto text = ReadFile(path, nullptr, kMaxReadBytes);
    if (!text) return out;
    std::string_view rest(*text);
    while (!rest.empty()) {
        auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.empty()) continue;
        // A torn line (a full disk, a kill mid-write) is skipped, never joined to the next.
        auto value = BoundedJson::Parse(line);
        if (value && value->is_object())
            out.push_back(std::move(*value));
        else if (skipped)
            ++*skipped;
    }
    return out;
}

// ---- main thread -----------------------------------------------------------------------------

void LocalAnalyticsService::CheckAndFixDependenciesAsync(std::function<void(int status)> done) {
    if (!done) return;
    {
        std::lock_guard lock(mutex_);
        checks_.push_back(std::move(done));
    }
    // Notified after the lock is released, so the woken worker does not block at once on a mutex
    // still held here.
    wake_.notify_one();
}

void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

bool LocalAnalyticsService::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void LocalAnalyticsService::LogEvent(std::string_view name, std::string_view parameterName,
                                     std::string_view parameterValue) {
    // The time is taken here, not when the worker writes the line, so a slow disk or post does not
    // shift it.
    AnalyticsEvent e{settings_.now(), std::string(name), std::string(parameterName), std::string(parameterValue)};
    nlohmann::ordered_json line = e.ToJson();
    // The properties are copied into the line as they stand now; a later SetUserProperty leaves
    // queued lines alone.
    if (!userProperties_.empty()) line["userProperties"] = userProperties_;
    {
        std::lock_guard lock(mutex_);
        if (!enabled_) return;
        // This limit counts lines the worker has not taken yet. A dropped event reaches neither
        // the file nor the collector, and is left out of sent_ and sentCount_ too.
        if (queue_.size() >= settings_.queueLimit) {
            ++dropped_;
            if (!warnedFull_) {
                warnedFull_ = true;
                Report("analytics: the event queue is full; \"" + e.name + "\" and further events are dropped", false);
            }
            return;
        }
        // An accepted event arms the warning again, so each spell of a full queue is reported
        // once.
        warnedFull_ = false;
        // Bytes that are not valid UTF-8 are replaced instead of making dump throw. The line has
        // no indentation, so it holds no raw line break and one event stays one line.
        queue_.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    wake_.notify_one();
    sent_.push_back(std::move(e));
    if (sent_.size() > settings_.keepSent) sent_.pop_front();
    ++sentCount_;
}

void LocalAnalyticsService::SetUserProperty(std::string_view name, std::string_view property) {
    userProperties_[std::string(name)] = std::string(property);
}

std::size_t LocalAnalyticsService::droppedCount() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

std::size_t LocalAnalyticsService::collectorBacklog() const {
    std::lock_guard lock(mutex_);
    return backlog_.size();
}

// An empty queue is not enough, since the worker empties it before writing; busy_ covers the lines
// it has in hand. Lines waiting in backlog_ for a retry do not hold this up.
void LocalAnalyticsService::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && checks_.empty() && !busy_; });
}

bool LocalAnalyticsService::WaitIdleFor(double seconds) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, Micros(seconds), [&] { return queue_.empty() && checks_.empty() && !busy_; });
}

// Called from both threads, so the line is handed to the dispatcher and logged from there. Without
// a dispatcher it is dropped.
void LocalAnalyticsService::Report(std::string line, bool error) {
    if (!settings_.dispatcher) return;
    settings_.dispatcher->Post([line = std::move(line), error] {
        if (error)
            Log::error(line);
        else
            Log::warning(line);
    });
}

// ---- worker ----------------------------------------------------------------------------------

void LocalAnalyticsService::Work() {
    // A full disk or a kill may have left half a line at the end: it is cut back, so this run's
    // first event starts a line of its own. The file exists from the first run on, events or not.
    if (std::string path = filePath(); !path.empty()) {
        std::string reason;
        if (std::size_t cut = CutTornTail(path, &reason); cut > 0)
            Report("analytics: cut a torn last line of " + std::to_string(cut) + " bytes from " + path, false);
        RotateIfLarger(path, settings_.maxFileBytes);
        // Appending nothing creates the file and also shows at start-up whether it can be written.
        if (!AppendFile(path, {}, &reason)) {
            fileFailing_ = true;
            Report("analytics: events are not written: " + reason, true);
        }
    }
    bool collector = !settings_.collectorUrl.empty() && !settings_.offline;
    bool retryPending = false;
    double retryDelay = settings_.retrySeconds;
    auto retryAt = std::chrono::steady_clock::now();

    std::unique_lock lock(mutex_);
    // busy_ starts out true, so a WaitIdle made right after construction waits for the file work
    // above.
    busy_ = false;
    idle_.notify_all();
    for (;;) {
        auto ready = [&] { return stopping_ || !queue_.empty() || !checks_.empty(); };
        if (retryPending)
            wake_.wait_until(lock, retryAt, ready);
        else
            wake_.wait(lock, ready);
        // One value decides the whole round. If stopping_ is set while this round runs, the next
        // wait returns at once and a further round handles it.
        bool stop = stopping_;
        auto checks = std::move(checks_);
        // A moved-from container has no promised content, so it is cleared before new entries
        // arrive. The same goes for queue_ below.
        checks_.clear();
        auto lines = std::move(queue_);
        queue_.clear();
        if (collector) {
            // With a limit of 1024, 1000 kept lines and 100 new ones make 1100, and the oldest 76
            // are dropped. They are still written to the file in this round.
            for (auto& l : lines) backlog_.push_back(l);
            while (backlog_.size() > settings_.queueLimit) backlog_.pop_front();
        }
        // A copy, because the post runs unlocked while collectorBacklog may read backlog_; the
        // originals stay until the post has succeeded.
        auto toPost = backlog_;
        busy_ = true;
        lock.unlock();

        // Run without the lock, since a continuation may call back into the service, for example
        // SetAnalyticsCollectionEnabled, which takes the same mutex.
        for (auto& done : checks) done(settings_.dependencyStatus);
        if (!lines.empty()) WriteLines(lines);

        // While the collector is failing, posts wait for their retry time; the last one before
        // going away is made only to a collector that was answering.
        bool due = !retryPending || std::chrono::steady_clock::now() >= retryAt;
        std::size_t posted = 0;
        // New events can wake the worker before retryAt; they are then written to the file but not
        // posted. On a stop the retry time does not matter: a pending retry means no last post at
        // all.
        if (collector && !toPost.empty() && (stop ? !retryPending : due)) {
            std::string reason;
            if (Post(toPost, &reason)) {
                posted = toPost.size();
                retryPending = false;
                retryDelay = settings_.retrySeconds;
                if (collectorFailing_)
                    Report("analytics: the collector at " + settings_.collectorUrl + " takes events again", false);
                collectorFailing_ = false;
            } else {
                retryPending = true;
                retryAt = std::chrono::steady_clock::now() + Micros(retryDelay);
                // With the default settings the pauses run 2, 4, 8, 16, 32, 60 and then stay at 60
                // seconds, until a success sets the delay back to the first.
                retryDelay = std::min(retryDelay * 2, settings_.maxRetrySeconds);
                if (!collectorFailing_)
                    Report("analytics: the collector at " + settings_.collectorUrl + " did not take " +
                               std::to_string(toPost.size()) + " events (" + reason + "); they are kept and sent later",
                           false);
                collectorFailing_ = true;
            }
        }

        lock.lock();
        // Lines that came in during the post stay for the next one.
        for (std::size_t i = 0; i < posted && !backlog_.empty(); ++i) backlog_.pop_front();
        busy_ = false;
        idle_.notify_all();
        // Leaves only when nothing came in during the round; otherwise one more round writes it.
        if (stop && queue_.empty() && checks_.empty()) break;
    }
    finished_ = true;
    idle_.notify_all();
}

// The batch goes out in one append. A batch that cannot be written is not tried again for the
// file, and a run of failures is reported once, until a write succeeds.
void LocalAnalyticsService::WriteLines(const std::deque<std::string>& lines) {
    std::string path = filePath();
    if (path.empty()) return;
    std::string text;
    for (auto& l : lines) text += l + "\n";
    std::string reason;
    // A file that only grows is cut once it is large: the old lines move to analytics.jsonl.old.
    RotateIfLarger(path, settings_.maxFileBytes);
    if (AppendFile(path, text, &reason)) {
        fileFailing_ = false;
    } else if (!fileFailing_) {
        fileFailing_ = true;
        Report("analytics: events are not written: " + reason, true);
    }
}

// Sends all lines as one request, so the batch is accepted or kept as a whole. Returns false with
// *reason filled in on failure.
bool LocalAnalyticsService::Post(const std::deque<std::string>& lines, std::string* reason) {
    auto address = HttpAddress::Parse(settings_.collectorUrl, reason);
    if (!address) return false;
    std::string body;
    for (auto& l : lines) body += l + "\n";
    // One deadline for connect, headers and body; a post on the way out gets what is left of the
    // quit wait, at most.
    auto deadline = std::chrono::steady_clock::now() + Micros(settings_.timeoutSeconds);
    {
        std::lock_guard lock(mutex_);
        // With the defaults, a post begun 0.5 s after the stop gets 1 s instead of 3.
        if (stopping_) deadline = std::min(deadline, stopAt_ + Micros(kQuitWaitSeconds));
    }
    httplib::Client client(address->origin);
    // Connecting is the one step the deadline cannot cut short, so it gets no more than a quit may wait.
    client.set_connection_timeout(std::min(HttpDeadline::Left(deadline), Micros(kQuitWaitSeconds * 0.75)));
    client.set_read_timeout(HttpDeadline::Left(deadline));
    client.set_write_timeout(HttpDeadline::Left(deadline));
    client.set_follow_location(false);
    // Declared after the client it watches, so it is destroyed first.
    HttpDeadline watchdog(client, deadline);
    {
        std::lock_guard lock(mutex_);
        // Lets the destructor cancel this post. The pointer is set and cleared under the lock, so
        // it is not used after the watchdog has gone.
        posting_ = &watchdog;
    }
    auto result = client.Post(address->path, body, "application/x-ndjson");
    {
        std::lock_guard lock(mutex_);
        posting_ = nullptr;
    }
    // Tested before the result, so a post that ran out of time gets this reason and not the
    // library's own error.
    if (watchdog.stopped()) {
        *reason = "no whole answer within " + std::to_string(static_cast<int>(settings_.timeoutSeconds)) + " s";
        return false;
    }
    if (!result) {
        *reason = httplib::to_string(result.error());
        return false;
    }
    // Redirects are not followed, so a 3xx answer counts as a failure too.
    if (result->status < 200 || result->status >= 300) {
        *reason = "the collector answered " + std::to_string(result->status);
        return false;
    }
    return true;
}

}  // namespace vorn

/*
 * Fetches a JSON object over HTTP on a worker thread and hands it to the main thread through the
 * dispatcher. FetchConfigs builds the path and starts Run, which follows redirects, checks the
 * body with ReadAnswer and posts either Apply or an info line. Shared is held by shared_ptr, so a
 * worker the destructor gave up on still has it. Its counter, stop flag and client list change
 * only under its mutex; config_ has no lock and belongs to the main thread.
 */
#include "services/remoteconfig/HttpRemoteConfigService.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/log/Log.h"
#include "engine/storage/BoundedJson.h"
#include "services/http/HttpDeadline.h"

namespace vorn {

// What the fetch threads share with the service. `owner` is read and cleared on the main thread
// only (posted callbacks run there), so a result that arrives after the service is gone is dropped.
struct HttpRemoteConfigService::Shared {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    bool stopping = false;
    // Points at clients on the workers' stacks. Each one enters and leaves under the mutex, so a
    // pointer found here while holding it is alive.
    std::vector<httplib::Client*> inFlight;
    HttpRemoteConfigService* owner = nullptr;
};

namespace {

// Works on bytes: '{' is 0x7B, so its halves 7 and 11 give "%7B". The unsigned char keeps bytes
// above 127 from reaching isalnum as negative numbers, which is undefined.
std::string PercentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Empty attribute records add nothing to the address.
void AppendAttribute(std::string& path, const char* name, const nlohmann::json& value) {
    if (value.is_null() || (value.is_object() && value.empty())) return;
    // The address may bring its own query: "/c" continues with '?', "/c?x=1" with '&', as does a
    // second attribute after the first.
    path += path.find('?') == std::string::npos ? '?' : '&';
    path += name;
    path += '=';
    // Compact JSON; broken UTF-8 in a string is replaced, where the default handler would throw.
    path += PercentEncode(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// 0.5 gives 500000; zero and negative values become 1000, one millisecond.
std::chrono::microseconds ToMicros(double seconds) {
    return std::chrono::microseconds(static_cast<long long>(std::max(0.001, seconds) * 1e6));
}

}  // namespace

HttpRemoteConfigService::HttpRemoteConfigService(HttpRemoteConfigSettings settings, Dispatcher& dispatcher)
    : settings_(std::move(settings)), dispatcher_(dispatcher), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

HttpRemoteConfigService::~HttpRemoteConfigService() {
    shared_->owner = nullptr;
    std::unique_lock lock(shared_->mutex);
    // Set under the same lock as the stops: a worker has either listed its client by now and is
    // stopped, or sees the flag before it sends anything.
    shared_->stopping = true;
    for (auto* client : shared_->inFlight) client->stop();
    // Quitting waits a bounded time: a fetch still connecting finishes on its own thread, which
    // touches nothing but what it shares with us.
    bool finished = shared_->idle.wait_for(lock, ToMicros(kQuitWaitSeconds), [&] { return shared_->running == 0; });
    lock.unlock();
    for (auto& t : workers_) {
        if (!t.joinable()) continue;
        if (finished)
            t.join();
        else
            t.detach();
    }
}

void HttpRemoteConfigService::FetchConfigs(const nlohmann::json& userAttributes, const nlohmann::json& appAttributes) {
    if (settings_.offline || settings_.url.empty()) return;
    std::string reason;
    auto address = HttpAddress::Parse(settings_.url, &reason);
    if (!address) {
        Log::warning("remote config: cannot use the address " + HttpAddress::Printable(settings_.url) + ": " + reason);
        return;
    }
    std::string path = address->path;
    AppendAttribute(path, "user", userAttributes);
    AppendAttribute(path, "app", appAttributes);
    {
        std::lock_guard lock(shared_->mutex);
        // Counted here and not in Run, so that a WaitIdle() right after this call cannot find zero
        // before the thread has begun.
        ++shared_->running;
    }
    ++started_;
    workers_.emplace_back(&HttpRemoteConfigService::Run, shared_, *address, std::move(path), settings_, &dispatcher_);
}

namespace {

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Where a redirect may lead: the same scheme, host and port only. Empty (with the reason) otherwise.
std::optional<std::string> SameHostTarget(const HttpAddress& from, const std::string& location, std::string* why) {
    // A path on this host is taken as it is. "//host/x" can name another host, so it goes on to
    // Parse, as does a relative "x.json"; without a scheme both are refused.
    if (location.starts_with("/") && !location.starts_with("//")) return location;
    std::string reason;
    auto to = HttpAddress::Parse(location, &reason);
    if (!to) {
        *why = "the server redirects to an address that cannot be used (" + reason + ")";
        return std::nullopt;
    }
    if (to->origin != from.origin) {
        *why = "the server redirects to another host (" + HttpAddress::Printable(to->origin) + "); it is not followed";
        return std::nullopt;
    }
    return to->path;
}

}  // namespace

void HttpRemoteConfigService::Run(std::shared_ptr<Shared> shared, HttpAddress address, std::string path,
                                  HttpRemoteConfigSettings settings, Dispatcher* dispatcher) {
    constexpr int kMaxRedirects = 3;
    std::string failure;
    nlohmann::json config;
    std::string url = address.origin + path;
    {
        // One deadline for connect, headers, body and any redirects together.
        auto deadline = HttpDeadline::Clock::now() + ToMicros(settings.timeoutSeconds);
        httplib::Client client(address.origin);
        client.set_connection_timeout(HttpDeadline::Left(deadline));
        client.set_read_timeout(HttpDeadline::Left(deadline));
        client.set_write_timeout(HttpDeadline::Left(deadline));
        client.set_follow_location(false);  // followed below, to the same host only
        bool cancelled = false;
        {
            std::lock_guard lock(shared->mutex);
            cancelled = shared->stopping;
            if (!cancelled) shared->inFlight.push_back(&client);
        }
        if (cancelled) {
            failure = "cancelled";
        } else {
            // Declared after the client, so it is destroyed and its thread joined first, while the
            // client still exists.
            HttpDeadline watchdog(client, deadline);
            std::string body;
            bool tooLarge = false, tooSlow = false;
            httplib::Result result{nullptr, httplib::Error::Unknown};
            // With a limit of 3 the hops run from 0 to 3: four requests at most, and a redirect in
            // the fourth answer is the failure.
            for (int hop = 0;; ++hop) {
                // A redirect can carry a body of its own, which must not end up in front of the
                // next answer's.
                body.clear();
                result = client.Get(path, httplib::Headers{{"Accept", "application/json"}},
                                    [&](const char* data, size_t length) {
                                        // Checked before the append, so body never grows past the
                                        // limit: with 262144 allowed and 262000 held, a piece of
                                        // 200 ends it. Returning false makes the library abort the
                                        // request.
                                        if (body.size() + length > settings.maxBodyBytes) return !(tooLarge = true);
                                        if (HttpDeadline::Clock::now() > deadline) return !(tooSlow = true);
                                        body.append(data, length);
                                        return true;
                                    });
                if (!result || !IsRedirect(result->status) || tooLarge || tooSlow) break;
                if (hop == kMaxRedirects) {
                    failure = "the server redirects more than " + std::to_string(kMaxRedirects) + " times";
                    break;
                }
                auto next = SameHostTarget(address, result->get_header_value("Location"), &failure);
                if (!next) break;
                // Takes the place of the whole path and query; the user and app attributes go
                // along only if the server repeats them.
                path = *next;
                url = address.origin + path;
            }
            {
                std::lock_guard lock(shared->mutex);
                // Has to happen before the client is destroyed at the end of this block, or the
                // service's destructor could call stop() on a dead object.
                std::erase(shared->inFlight, &client);
            }
            // The order matters: a refused redirect still has a valid result, and a receiver that
            // returned false leaves none, so the specific causes come before the library's error
            // text.
            if (!failure.empty()) {
                // a refused redirect, said above
            } else if (tooLarge) {
                failure = "the answer is larger than " + std::to_string(settings.maxBodyBytes) + " bytes";
            } else if (tooSlow || watchdog.stopped()) {
                failure = shared->stopping ? "cancelled" : "the answer took longer than the time-out";
            } else if (!result) {
                failure = httplib::to_string(result.error());
            } else if (result->status != 200) {
                failure = "the server answered " + std::to_string(result->status);
            } else if (auto read = ReadAnswer(body, settings, &failure)) {
                config = std::move(*read);
            }
        }
    }

    // Posted under the lock: once the service has begun to go away nothing more reaches the
    // dispatcher, which may be gone while a thread that outlived the quit wait finishes.
    std::lock_guard lock(shared->mutex);
    if (!shared->stopping) {
        if (failure.empty()) {
            dispatcher->Post([shared, config = std::move(config)]() mutable {
                if (shared->owner) shared->owner->Apply(std::move(config));
            });
        } else if (failure != "cancelled") {
            dispatcher->Post([shared,
                              line = "remote config: no configuration from " + HttpAddress::Printable(url) + " (" +
                                  failure + "); the stored ad switches stay"] {
                if (shared->owner) Log::info(line);
            });
        }
    }
    // Comes after the post, so a waiter that sees zero knows any result is queued, though not
    // necessarily applied: that happens when the dispatcher runs it.
    --shared->running;
    shared->idle.notify_all();
}

std::optional<nlohmann::json> HttpRemoteConfigService::ReadAnswer(std::string_view body,
                                                                  const HttpRemoteConfigSettings& settings,
                                                                  std::string* failure) {
    auto fail = [&](std::string why) {
        if (failure) *failure = std::move(why);
        return std::nullopt;
    };
    if (body.size() > settings.maxBodyBytes)
        return fail("the answer is larger than " + std::to_string(settings.maxBodyBytes) + " bytes");
    std::string why;
    auto parsed = BoundedJson::Parse(body, settings.maxJsonDepth, &why);
    if (!parsed) return fail("the answer is " + why);
    if (!parsed->is_object()) return fail("the answer is not a JSON object");
    return parsed;
}

bool HttpRemoteConfigService::BoolIn(const nlohmann::json& config, std::string_view key, bool defaultValue) {
    if (!config.is_object()) return defaultValue;
    auto it = config.find(key);
    // No conversion: 1 or "true" under the key gives defaultValue.
    if (it == config.end() || !it->is_boolean()) return defaultValue;
    return it->get<bool>();
}

// Replaces the whole configuration, so a key missing from the new one is gone. It is stored before
// the event, so handlers calling GetBool read the new values.
void HttpRemoteConfigService::Apply(nlohmann::json config) {
    config_ = std::move(config);
    fetchCompleted.Invoke(ConfigResponse{ConfigRequestStatus::Success, ConfigOrigin::Remote});
}

bool HttpRemoteConfigService::GetBool(std::string_view key, bool defaultValue) const {
    return BoolIn(config_, key, defaultValue);
}

bool HttpRemoteConfigService::WaitIdleFor(double seconds) {
    std::unique_lock lock(shared_->mutex);
    // An idle service returns true at once; zero or negative seconds still allow a millisecond.
    return shared_->idle.wait_for(lock, ToMicros(seconds), [&] { return shared_->running == 0; });
}

void HttpRemoteConfigService::WaitIdle() {
    std::unique_lock lock(shared_->mutex);
    shared_->idle.wait(lock, [&] { return shared_->running == 0; });
}

}  // namespace vorn

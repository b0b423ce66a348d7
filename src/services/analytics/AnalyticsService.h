#pragma once
// The analytics SDK the game reports named events to.
//
// The readiness check runs on a worker thread of the service and calls its continuation there;
// everything else is called on the main thread and returns at once. Events logged while
// collection is off are not collected.
//
// Game code reaches the installed service through Current(); the composition root installs one
// for the run and tests install their own.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorn {

struct AnalyticsEvent {
    std::string time;  // UTC, ISO 8601 with milliseconds
    std::string name;
    std::string parameterName;
    std::string parameterValue;

    bool operator==(const AnalyticsEvent&) const = default;
    // {"time", "name", "parameter", "value"}: one line of analytics.jsonl.
    nlohmann::ordered_json ToJson() const;
};

class AnalyticsService {
public:
    AnalyticsService() = default;
    virtual ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Checks that what the SDK needs is there. `done` runs on a worker thread with the status:
    // 0 means available. It may only touch what is safe across threads.
    virtual void CheckAndFixDependenciesAsync(std::function<void(int status)> done) = 0;
    // Safe from any thread.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view property) = 0;

    static AnalyticsService* Current();
    // The service game code uses from now on (null: none). A service uninstalls itself when it goes.
    static void Install(AnalyticsService* service);
};

}  // namespace vorn

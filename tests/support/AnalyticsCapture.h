#pragma once
// The analytics service of a test: a LocalAnalyticsService installed for the test's lifetime,
// writing analytics.jsonl into the test's folder with a fixed time stamp, and reporting to the
// engine's log. Reads back the events the game sent and the lines written.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "services/analytics/LocalAnalyticsService.h"

namespace vorn::test {

class AnalyticsCapture {
public:
    static constexpr const char* kTime = "2030-01-01T00:00:00.000Z";

    AnalyticsCapture(Engine& engine, const std::string& folder, LocalAnalyticsSettings settings = {});
    ~AnalyticsCapture();
    AnalyticsCapture(const AnalyticsCapture&) = delete;
    AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;

    LocalAnalyticsService& service() { return *service_; }
    // Lets the worker finish what it was given: the readiness check, the writes.
    void Settle() { service_->WaitIdle(); }

    // Keeps the worker busy until ReleaseWorker, so a readiness check asked for meanwhile is
    // answered only then (the SDK taking its time).
    void HoldWorker();
    void ReleaseWorker();

    // The events the service collected so far, and their names.
    std::vector<AnalyticsEvent> Events() const;
    std::vector<std::string> Names() const;
    // Every line of analytics.jsonl, parsed (after Settle).
    std::vector<nlohmann::json> FileLines();

private:
    struct Gate;
    std::shared_ptr<Gate> gate_;
    std::unique_ptr<LocalAnalyticsService> service_;
};

}  // namespace vorn::test

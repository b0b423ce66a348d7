#pragma once
// The analytics and remote configuration services of a run, made from the command line and the
// settings file in the data folder, and installed for game code.
//
// settings.json in the data folder may hold "remote-config-url" and "analytics-url" (texts); the
// command line's --remote-config-url and --analytics-url win over it. --offline stops every
// request; events are still written to analytics.jsonl.
//
// Owned by the App, made after the engine and gone before it: the services post to the engine's
// dispatcher and their destructors join their worker threads.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "services/analytics/LocalAnalyticsService.h"
#include "services/remoteconfig/HttpRemoteConfigService.h"

namespace vorn {

class Engine;

struct FileSettings {
    std::string remoteConfigUrl;
    std::string analyticsUrl;
};

class CoreServices {
public:
    static constexpr const char* kSettingsFile = "settings.json";

    CoreServices(Engine& engine, const AppOptions& options);
    ~CoreServices();
    CoreServices(const CoreServices&) = delete;
    CoreServices& operator=(const CoreServices&) = delete;

    LocalAnalyticsService& analytics() { return *analytics_; }
    HttpRemoteConfigService& remoteConfig() { return *remoteConfig_; }
    // Waits until both services have finished what they were asked (fetches answered or timed out,
    // lines written). The --fast runner calls it before each frame, so that on the manual clock a
    // request takes one frame, as it would take a moment in play, and scripted runs repeat exactly.
    // Each service is waited for at most kSettleSeconds of real time per frame.
    static constexpr double kSettleSeconds = 1;
    void Settle();

    // The analytics events sent so far (the `events` of the state dump).
    nlohmann::ordered_json EventsState() const;

    // The settings file of a data folder; a missing file is no settings, a bad one is logged.
    static FileSettings ReadSettings(const std::string& dataFolder);

private:
    std::unique_ptr<LocalAnalyticsService> analytics_;
    std::unique_ptr<HttpRemoteConfigService> remoteConfig_;
};

}  // namespace vorn

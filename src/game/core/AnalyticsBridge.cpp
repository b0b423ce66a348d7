#include "game/core/AnalyticsBridge.h"

#include "engine/Engine.h"
#include "services/analytics/AnalyticsService.h"

namespace vorn {

void AnalyticsBridge::Awake() {
    if (!instance) instance = this;
    DontDestroyOnLoad(gameObject());
}

void AnalyticsBridge::Start() { StartRoutine(StartUp(), "AnalyticsStartUp"); }

Routine AnalyticsBridge::StartUp() {
    co_await wait;
    AnalyticsService* service = AnalyticsService::Current();
    if (!service) co_return;  // no SDK in this run: analytics stay off
    // The continuation runs on the SDK's worker thread: it may set the flag and enable collection
    // (both safe there); a failure is handed to the main thread to be logged.
    Dispatcher* dispatcher = &Engine::Current().dispatcher;
    service->CheckAndFixDependenciesAsync([service, dispatcher](int status) {
        if (status == 0) {
            service->SetAnalyticsCollectionEnabled(true);
            isReady.store(true);
            return;
        }
        dispatcher->Post([status] {
            Log::error("Analytics are off for this run: the SDK's dependency check reported status " +
                       std::to_string(status));
        });
    });
}

void AnalyticsBridge::Event(std::string name, std::string parameterName, std::string parameterValue) {
    if (!instance || heldForReplay) return;
    instance->StartRoutine(instance->EventDelay(std::move(name), std::move(parameterName), std::move(parameterValue)),
                           "EventDelay");
}

Routine AnalyticsBridge::EventDelay(std::string name, std::string parameterName, std::string parameterValue) {
    co_await wait;
    if (!isReady.load()) co_return;
    if (AnalyticsService* service = AnalyticsService::Current()) service->LogEvent(name, parameterName, parameterValue);
}

void AnalyticsBridge::SetUserProperty(const std::string& name, const std::string& property) {
    if (!isReady.load()) return;
    if (AnalyticsService* service = AnalyticsService::Current()) service->SetUserProperty(name, property);
}

}  // namespace vorn

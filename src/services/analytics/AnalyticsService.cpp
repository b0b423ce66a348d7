#include "services/analytics/AnalyticsService.h"

namespace vorn {

namespace {
AnalyticsService* g_installed = nullptr;
}

nlohmann::ordered_json AnalyticsEvent::ToJson() const {
    return {{"time", time}, {"name", name}, {"parameter", parameterName}, {"value", parameterValue}};
}

AnalyticsService::~AnalyticsService() {
    if (g_installed == this) g_installed = nullptr;
}

AnalyticsService* AnalyticsService::Current() { return g_installed; }
void AnalyticsService::Install(AnalyticsService* service) { g_installed = service; }

}  // namespace vorn

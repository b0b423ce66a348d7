/*
 * Formats events as JSON and keeps the installed service in a plain pointer that owns nothing.
 */
#include "services/analytics/AnalyticsService.h"

namespace vorn {

namespace {
AnalyticsService* g_installedAnalytics = nullptr;
}

nlohmann::ordered_json AnalyticsEvent::ToJson() const {
    return {{"time", time}, {"name", name}, {"parameter", parameterName}, {"value", parameterValue}};
}

AnalyticsService::~AnalyticsService() {
    // Only the installed service clears the pointer, so destroying a replaced one leaves its
    // successor in place.
    if (g_installedAnalytics == this) g_installedAnalytics = nullptr;
}

AnalyticsService* AnalyticsService::Current() { return g_installedAnalytics; }
void AnalyticsService::Install(AnalyticsService* service) { g_installedAnalytics = service; }

}  // namespace vorn

// The `state` output on hostile texts: whatever bytes reach a name, a log line, a shown text or an
// analytics event (invalid UTF-8, control and direction characters, quotes, NULs), `state` prints
// one line of valid JSON and never aborts.
#include "engine/Engine.h"
#include "fuzz/GameAppFuzz.h"
#include "game/core/SaveData.h"
#include "services/analytics/AnalyticsService.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz::kMaxGameInput) return 0;
    App& app = fuzz::SharedApp();
    std::string text(fuzz::Text(data, size));
    // The places a text from outside reaches the state: the profile name (typed by the player),
    // the log (file names, addresses, server answers), analytics parameters.
    SaveData::Instance().ProfileName = text;
    Log::warning(text);
    if (AnalyticsService* analytics = AnalyticsService::Current()) analytics->LogEvent(text, text, text);
    fuzz::CheckStateLine(app);
    SaveData::Instance().ProfileName.clear();
    return 0;
}

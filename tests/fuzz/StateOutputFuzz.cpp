// The `state` output on hostile texts: whatever bytes reach a name, a log line, a shown text or an
// analytics event (invalid UTF-8, control and direction characters, quotes, NULs), `state` prints
// one line of valid JSON and never aborts.
#include <sstream>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/SaveData.h"
#include "services/analytics/AnalyticsService.h"

using namespace vorn;

namespace {

App& SharedApp() {
    static App* app = [] {
        AppOptions o;
        o.headless = o.fast = o.offline = true;
        o.dataDir = fuzz::ScratchFolder();
        auto* a = new App(o);  // kept for the whole run: building the game costs more than an input
        a->Start();
        return a;
    }();
    return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    App& app = SharedApp();
    std::string text(fuzz::Text(data, size));
    // The places a text from outside reaches the state: the profile name (typed by the player),
    // the log (file names, addresses, server answers), analytics parameters.
    SaveData::Instance().ProfileName = text;
    Log::warning(text);
    if (AnalyticsService* analytics = AnalyticsService::Current()) analytics->LogEvent(text, text, text);

    std::ostringstream out, err;
    ScriptRunner runner(app, out, err);
    runner.RunLine("state", 1);
    std::string line = out.str();
    fuzz::Check(!line.empty() && line.back() == '\n', "state prints a line");
    line.pop_back();
    fuzz::Check(line.find('\n') == std::string::npos, "the state is one line");
    fuzz::Check(nlohmann::json::accept(line), "the state line is valid JSON");
    SaveData::Instance().ProfileName.clear();
    return 0;
}

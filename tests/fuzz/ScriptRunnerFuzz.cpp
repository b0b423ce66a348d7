// The script runner on any text: each line runs or fails with its line number; nothing crashes.
// Waits are bounded here so an input cannot ask for hours of frames.
#include <sstream>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "fuzz/FuzzSupport.h"

using namespace vorn;

namespace {

bool TooLong(const std::string& line) {
    std::istringstream words(line);
    std::string command, amount;
    words >> command >> amount;
    if (command != "wait" && command != "frames") return false;
    char* end = nullptr;
    double n = std::strtod(amount.c_str(), &end);
    return !(n <= (command == "wait" ? 3.0 : 180.0));
}

App& SharedApp() {
    static App* app = [] {
        AppOptions o;
        o.headless = o.fast = o.offline = true;
        o.dataDir = fuzz::ScratchFolder();
        auto* a = new App(o);  // kept for the whole run: building the game costs more than a line
        a->Start();
        return a;
    }();
    return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    App& app = SharedApp();
    std::ostringstream out, err;
    ScriptRunner runner(app, out, err);
    std::istringstream lines{std::string(fuzz::Text(data, size))};
    int number = 0;
    for (std::string line; std::getline(lines, line) && !runner.quit();) {
        if (TooLong(line) || line.find("quit") != std::string::npos) continue;
        bool ok = runner.RunLine(line, ++number);
        fuzz::Check(ok || err.str().find("script line " + std::to_string(number) + ": ") != std::string::npos,
                    "a failed line names its number");
    }
    // The state the `state` and `expect` lines read is always one JSON line.
    auto state = app.State();
    std::string text = state.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    fuzz::Check(text.find('\n') == std::string::npos, "the state is one line");
    (void)ScriptRunner::Lookup(state, std::string(fuzz::Text(data, std::min<std::size_t>(size, 64))));
    (void)ScriptRunner::Matches(state["scene"], std::string(fuzz::Text(data, size)));
    return 0;
}

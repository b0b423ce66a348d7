// The script runner on any text: each line runs or fails with its line number; nothing crashes.
// Waits are bounded here so an input cannot ask for hours of frames.
#include <sstream>

#include "fuzz/GameAppFuzz.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz::kMaxGameInput) return 0;
    App& app = fuzz::SharedApp();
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
    fuzz::CheckStateLine(app);
    auto state = app.State();
    (void)ScriptRunner::Lookup(state, std::string(fuzz::Text(data, std::min<std::size_t>(size, 64))));
    (void)ScriptRunner::Matches(state["scene"], std::string(fuzz::Text(data, size)));
    return 0;
}

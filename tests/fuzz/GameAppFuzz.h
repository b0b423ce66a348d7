#pragma once
// The harness of the fuzz targets that drive the whole game through its script runner: one
// headless game on the manual clock, offline, in the scratch folder, started on first use and
// kept for the whole run (building the game costs more than an input), and the promise both
// check after each input: `state` prints one line of valid JSON.
#include <cstddef>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "fuzz/FuzzSupport.h"

namespace vorn::fuzz {

// Longer inputs are skipped: they find nothing shorter ones do not, at many times the cost.
constexpr std::size_t kMaxGameInput = 4096;

inline App& SharedApp() {
    static App* app = [] {
        AppOptions o;
        o.headless = o.fast = o.offline = true;
        o.dataDir = ScratchFolder();
        auto* a = new App(o);  // never destroyed: libFuzzer exits from anywhere
        a->Start();
        return a;
    }();
    return *app;
}

// Runs a `state` line as a script would and checks what it printed.
inline void CheckStateLine(App& app) {
    std::ostringstream out, err;
    ScriptRunner runner(app, out, err);
    runner.RunLine("state", 1);
    std::string line = out.str();
    Check(!line.empty() && line.back() == '\n', "state prints a line");
    line.pop_back();
    Check(line.find('\n') == std::string::npos, "the state is one line");
    Check(nlohmann::json::accept(line), "the state line is valid JSON");
}

}  // namespace vorn::fuzz

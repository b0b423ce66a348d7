#pragma once
// The command line.
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct AppOptions {
    bool headless = false;
    bool window = false;  // --window: in a window even with a script
    bool fast = false;
    std::optional<std::string> script;  // a file, or "-" for standard input
    std::optional<std::string> screenshot;
    std::optional<std::string> replay;  // a recorded run to re-simulate
    std::optional<std::string> scene;  // for --screenshot
    double after = 0;  // seconds to run before the screenshot
    int width = 0;  // --size: the window or screenshot size; 0 for 1280×720
    int height = 0;
    std::optional<std::string> dataDir;
    std::optional<int> memoryMb;
    bool offline = false;
    std::optional<unsigned> seed;
    std::optional<std::string> adsSim;
    std::optional<std::string> remoteConfigUrl;
    std::optional<std::string> analyticsUrl;
    std::optional<std::string> startScene;
    std::optional<std::string> graphics;
    std::optional<int> uiScale;  // --ui-scale: the UI scale in percent for this run only
    std::optional<std::string>
        benchmark;  // --benchmark FILE: a game script played for its frame pacing  // --graphics: a preset's look for this run only
    bool version = false;
    bool help = false;
};

struct ParseResult {
    AppOptions options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace vorn

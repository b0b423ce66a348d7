#pragma once
// Drives the game from a script, one command per line (see --help). A line that cannot be run is
// an error that names its line number; the runner stops with a non-zero exit code.
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn {

class App;

class ScriptRunner {
public:
    ScriptRunner(App& app, std::ostream& out, std::ostream& err) : app_(app), out_(out), err_(err) {}

    // Runs every line of `in` until its end or `quit`. Returns the exit code.
    int Run(std::istream& in);
    // Runs the script file at `path` ("-" reads standard input): the exit code, 2 when the file
    // cannot be read. Every runner (headless, window, screenshot) takes --script through this.
    int RunFile(const std::string& path);
    // Runs a single line; false when it failed (the reason is on err). Sets quit on `quit`.
    bool RunLine(const std::string& line, int number);
    bool quit() const { return quit_; }

    // Prints "scene NAME" whenever the active scene changes (the demo's progress).
    bool announceScenes = false;

    // A value inside the state object by a dotted path ("SaveData.Coins", "scenes.0").
    static const nlohmann::ordered_json* Lookup(const nlohmann::ordered_json& root, const std::string& path);
    static bool Matches(const nlohmann::ordered_json& actual, const std::string& expected);

private:
    bool Fail(int number, const std::string& message);
    void RunFrames(int n);
    void Announce();

    App& app_;
    std::ostream& out_;
    std::ostream& err_;
    bool quit_ = false;
    std::string lastScene_;
};

}  // namespace vorn

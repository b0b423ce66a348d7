#pragma once
// The headless demo (`vornstunts --headless` without a script): consent (agreed on a first start),
// splash, main menu (claiming the daily reward), vehicle and level selection into the first GT
// level, which the autopilot drives to the finish; the result panel; then back through level and
// vehicle selection to the main menu. It prints each scene it reaches and "demo: ..." progress
// lines, and ends with one state line. With --fast it runs on the manual clock.
#include <iosfwd>

namespace vorn {

class App;
class ScriptRunner;

class HeadlessDemo {
public:
    static constexpr double kDriveLimit = 300;  // seconds of game time for the level
    static constexpr double kProgressEvery = 5;  // seconds of game time between progress lines

    HeadlessDemo(App& app, ScriptRunner& runner, std::ostream& out, std::ostream& err)
        : app_(app), runner_(runner), out_(out), err_(err) {}
    // 0 when the level was finished and the main menu reached again.
    int Run();

private:
    bool Script(const char* lines);
    bool Drive();

    App& app_;
    ScriptRunner& runner_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace vorn

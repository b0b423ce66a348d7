// The CONTROLS page walked as a player does, once with the keys alone and once with a simulated
// controller alone: rebinding moves a taken input, the next run has the bindings, a cancel and
// RESET DEFAULTS.
#include <gtest/gtest.h>

#include <string>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

std::string ControlsTap(const std::string& what) { return what + " down\n" + what + " up\nframes 2\n"; }
std::string ControlsTimes(int n, const std::string& what) {
    std::string s;
    for (int i = 0; i < n; ++i) s += what;
    return s;
}
// From the consent to the page by one device: the settings from the menu's bottom row, the page
// from the row under the vibration switch. The arguments are script lines without their down|up.
std::string OpenControls(const std::string& press, const std::string& down, const std::string& left) {
    return "wait 1\nclick Yes\nwait 4\nexpect scene MyMainMenu\n" + ControlsTap(press) + "expect focus PlayBtn\n" +
        ControlsTimes(2, ControlsTap(down)) + ControlsTimes(3, ControlsTap(left)) + "expect focus ShowSettingsPanel\n" +
        ControlsTap(press) + "frames 2\nexpect focus AdjustSound\n" + ControlsTimes(3, ControlsTap(down)) +
        "expect focus ShowControlsPanel\n" + ControlsTap(press) + "frames 2\n";
}

// A later run, by the mouse: the consent is given already.
const char* kOpenAgain =
    "wait 14\nexpect scene MyMainMenu\nclick ShowSettingsPanel\nclick ShowControlsPanel\nframes 2\n";

int RunControls(const vorn::test::TempFolder& dir, const std::string& script, std::string& out) {
    int status = 0;
    out = vorn::test::RunGame("--headless --fast --data-dir " + dir.path() + " --script -", script, status);
    return status;
}

TEST(ControlsWalk, WithTheKeysAlone) {
    vorn::test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    std::string out;
    // The page opens with the focus on its first row; a press waits for a key.
    std::string first = OpenControls("key return", "key down", "key left") + "expect focus Rebind_throttle\n" +
        ControlsTap("key return") +
        "expect bindings.waiting true\nexpect texts.Rebind_throttleKeys \"PRESS A KEY\\u2026\"\n" +
        ControlsTap("key i") + "expect bindings.waiting false\nexpect bindings.keys.throttle [\"i\"]\n" +
        // Brake takes I from throttle, which has no key left.
        ControlsTap("key down") + "expect focus Rebind_brake\n" + ControlsTap("key return") + ControlsTap("key i") +
        "expect bindings.keys.brake [\"i\"]\nexpect bindings.keys.throttle []\n"
        "expect texts.Rebind_throttleKeys UNBOUND\n"
        // The arrows drove nothing while the page waited: the focus stayed on brake.
        + ControlsTap("key return") + ControlsTap("key up") +
        "expect focus Rebind_brake\nexpect bindings.keys.brake [\"up\"]\n" +
        "expect bindings.keys.menu_up [\"up\"]\nquit\n";
    ASSERT_EQ(RunControls(dir, first, out), 0) << out;

    // The next run has them; Escape cancels a wait without closing anything, then RESET DEFAULTS.
    std::string second = std::string(kOpenAgain) +
        "expect bindings.keys.brake [\"up\"]\nexpect bindings.keys.throttle []\n" + ControlsTap("key return") +
        ControlsTap("key return") + ControlsTap("key escape") +
        "expect bindings.waiting false\nexpect texts.controlsStatus CANCELLED\nexpect bindings.keys.throttle []\n" +
        ControlsTimes(8, ControlsTap("key down")) + "expect focus ResetBindings\n" + ControlsTap("key return") +
        "expect bindings.keys.throttle [\"up\", \"w\"]\nexpect bindings.keys.brake [\"down\", \"s\"]\n" +
        // Escape now goes back: the page closes, the settings stay.
        ControlsTap("key escape") + "expect texts.settingsTitle SETTINGS\nquit\n";
    ASSERT_EQ(RunControls(dir, second, out), 0) << out;
}

TEST(ControlsWalk, WithAControllerAlone) {
    vorn::test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    std::string out;
    std::string script = "pad family playstation\n" + OpenControls("pad a", "pad dpdown", "pad dpleft") +
        "expect focus Rebind_throttle\nexpect texts.Rebind_nitroPad \"\\u2715\"\n" +
        // North on throttle; then brake takes it.
        ControlsTap("pad a") + "expect bindings.waiting true\n" + ControlsTap("pad y") +
        "expect bindings.pads.throttle [\"y\"]\n" + ControlsTap("pad dpdown") + "expect focus Rebind_brake\n" +
        ControlsTap("pad a") + ControlsTap("pad y") +
        "expect bindings.pads.brake [\"y\"]\nexpect bindings.pads.throttle []\n"
        "expect texts.Rebind_throttlePad UNBOUND\nexpect texts.Rebind_brakePad \"\\u25B3\"\n"
        // A stick half: brake takes the right half of the left stick from steering right.
        + ControlsTap("pad a") + "pad leftx 1\nframes 2\npad leftx 0\nframes 2\n" +
        "expect bindings.pads.brake [\"leftx+\"]\nexpect bindings.pads.right [\"dpright\"]\n"
        // A controller has no Escape: a wait with nothing pressed gives up.
        + ControlsTap("pad a") + "wait 7\nexpect bindings.waiting false\nexpect bindings.pads.brake [\"leftx+\"]\n" +
        // Another family keeps its own.
        "pad family xbox\nframes 2\nexpect bindings.pads.brake [\"lefttrigger\", \"dpdown\"]\n"
        "pad family playstation\nframes 2\n" +
        ControlsTimes(7, ControlsTap("pad dpdown")) + "expect focus ResetBindings\n" + ControlsTap("pad a") +
        "expect bindings.pads.brake [\"lefttrigger\", \"dpdown\"]\nexpect bindings.pads.throttle [\"righttrigger\", "
        "\"dpup\"]\n" +
        ControlsTap("pad b") + "expect texts.settingsTitle SETTINGS\nquit\n";
    ASSERT_EQ(RunControls(dir, script, out), 0) << out;
}

}  // namespace

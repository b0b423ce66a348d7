/*
 * Checks the command line and the script language from three sides. The parser is run alone on
 * argument lists, script text is run line by line against an app living in the test process, and
 * the built program is started with arguments and standard input. The in-process tests share one
 * fixture that owns the app and the two output streams, so what a script line does is read back
 * from the engine's input and time state or from the printed text. A run that returns 0 succeeded;
 * a bad line gives another value and a message with its line number.
 */
#include <gtest/gtest.h>

#include <SDL_gamecontroller.h>

#include <cstdio>
#include <sstream>
#include <utility>

#include "app/App.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/input/GameControllers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/RunProgram.h"

namespace vorn {
namespace {

struct OptionCase {
    std::vector<std::string> args;
    std::string error;  // empty: parses
};

class Options : public ::testing::TestWithParam<OptionCase> {};

// The error is compared in full, so the wording is part of what is kept, and an empty one means
// the arguments parsed. The values that were parsed are looked at by the OptionsMeaning tests.
TEST_P(Options, ParseOrExplain) {
    ParseResult r = ParseOptions(GetParam().args);
    EXPECT_EQ(r.error, GetParam().error);
}

// A following argument that starts with two dashes counts as a missing value, so `--data-dir
// --fast` is refused. A single dash is let through: `-` is a script name, and `-5` gets as far as
// the number check and fails there. Graphics names match in either case, as `LOW` shows.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Options,
    ::testing::Values(OptionCase{{"--headless", "--fast"}, ""}, OptionCase{{"--script", "-"}, ""},
                      OptionCase{{"--memory-mb", "1024", "--offline", "--seed", "7"}, ""},
                      OptionCase{{"--bogus"}, "unknown option '--bogus'"},
                      OptionCase{{"--script"}, "--script needs a value"},
                      OptionCase{{"--memory-mb", "lots"}, "--memory-mb needs a positive whole number, not 'lots'"},
                      OptionCase{{"--memory-mb", "-5"}, "--memory-mb needs a positive whole number, not '-5'"},
                      OptionCase{{"--after", "soon"}, "--after needs a number of seconds, not 'soon'"},
                      OptionCase{{"--data-dir", "--fast"}, "--data-dir needs a value"},
                      OptionCase{{"--graphics", "LOW"}, ""}, OptionCase{{"--graphics", "medium"}, ""},
                      OptionCase{{"--graphics", "ultra"}, "--graphics needs low, medium or high, not 'ultra'"}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST(OptionsMeaning, AScriptImpliesHeadless) {
    ParseResult r = ParseOptions({"--script", "run.txt", "--memory-mb", "512"});
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(*r.options.script, "run.txt");
    EXPECT_EQ(*r.options.memoryMb, 512);
}

// Without --window a script would switch to headless; with it the window wins. Asking outright for
// headless, or for a screenshot, contradicts the window and is an error.
TEST(OptionsMeaning, WindowKeepsAScriptInTheWindow) {
    ParseResult r = ParseOptions({"--window", "--script", "run.txt"});
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_FALSE(r.options.headless);
    EXPECT_TRUE(r.options.window);
    // The inner vectors are spelled out because a range-for cannot deduce a type from nested
    // braces.
    for (std::vector<std::string> args : {std::vector<std::string>{"--window", "--headless"},
                                          std::vector<std::string>{"--window", "--screenshot", "a.png"}})
        EXPECT_EQ(ParseOptions(args).error, "--window cannot be used with --headless or --screenshot");
}

// Runs script lines against a fast headless app with one small scene.
class Script : public ::testing::Test {
protected:
    // LoadNow makes the scene current before any script runs, so a script can expect `Probe`
    // without running a frame first.
    Script() : app(Fast()) {
        app.engine().scenes.Register(100, "Probe", [] { GameObject::Create("probe"); });
        app.engine().scenes.LoadNow("Probe");
    }
    // Static, since it runs before `app` exists. These options do not pass through ParseOptions,
    // so headless is set here and not left to follow from the script.
    static AppOptions Fast() {
        AppOptions o;
        o.headless = o.fast = true;
        o.script = "-";
        return o;
    }
    // Each call makes a new runner, which counts lines from 1 again, over the same app and
    // streams. Frames run and keys held carry over to the next call, and `out` and `err` keep
    // their earlier text, so a test that reads a stream whole does it after its first call.
    int Run(const std::string& text) {
        std::istringstream in(text);
        ScriptRunner runner(app, out, err);
        return runner.Run(in);
    }
    App app;
    std::ostringstream out, err;
};

// `message` is the whole error line without its newline.
struct BadLine {
    std::string script;
    std::string message;
};

// Takes the parameter through WithParamInterface because Script is already a gtest Test;
// TestWithParam would bring in a second one.
class ScriptErrors : public Script, public ::testing::WithParamInterface<BadLine> {};

// Equality over all of `err` also shows that the bad line produced one message and nothing else.
TEST_P(ScriptErrors, NameTheLineAndFail) {
    EXPECT_NE(Run(GetParam().script), 0);
    EXPECT_EQ(err.str(), GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrors,
    ::testing::Values(
        BadLine{"frames 1\ndance\n", "script line 2: unknown command 'dance'"},
        BadLine{"wait soon\n", "script line 1: wait needs a number of seconds"},
        // Counts past what a frame counter holds are refused, not wrapped.
        BadLine{"\v\f\nwait 1e300\n", "script line 2: wait needs a number of seconds"},
        BadLine{"frames 1e12\n", "script line 1: frames needs a whole number"},
        BadLine{"# comment\n\nframes 1.5\n", "script line 3: frames needs a whole number"},
        BadLine{"click NoSuchButton\n", "script line 1: no active, interactable button named 'NoSuchButton'"},
        BadLine{"click probe\n", "script line 1: no active, interactable button named 'probe'"},
        BadLine{"input jump on\n",
                "script line 1: input needs throttle|brake|left|right|nitro|handbrake|pause|restart and on|off"},
        BadLine{"key space sideways\n", "script line 1: key needs a key name and down|up"},
        BadLine{"type nobody hello\n", "script line 1: no active input field named 'nobody'"},
        BadLine{"bind jump key j\n", "script line 1: bind needs reset, or an action, key|pad and an input name"},
        BadLine{"bind nitro pad z\n", "script line 1: bind: no controller input named 'z'"},
        BadLine{"pad family sega\n", "script line 1: pad family needs generic|xbox|playstation|nintendo"},
        BadLine{"expect scene Elsewhere\n", "script line 1: expect scene: is \"Probe\", expected Elsewhere"},
        BadLine{"expect nothing.here 1\n",
                "script line 1: expect nothing.here: no such value in the state (expected 1)"}),
    [](const auto& p) { return "line" + std::to_string(p.index); });

TEST_F(Script, StateIsOneJsonLineWithTheCoreKeys) {
    ASSERT_EQ(Run("frames 2\nstate\n"), 0);
    std::string line = out.str();
    ASSERT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    auto j = nlohmann::ordered_json::parse(line);
    for (const char* key : {"scene", "scenes", "timeScale", "active", "texts", "log"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["scene"], "Probe");
}

// A text with bytes that are not UTF-8 (a name typed with a `type` line, say) prints with U+FFFD
// in their place; the run goes on.
TEST_F(Script, StatePrintsTextsThatAreNotUtf8) {
    // E9 is followed by a space and C3 by the end of the text, so both are cut-off sequences and
    // each becomes one U+FFFD (EF BF BD). The JSON library's dump throws on such bytes by default,
    // which would end the run.
    GameObject& o = GameObject::Create("badText");
    o.AddComponent<RectTransform>();
    o.AddComponent<Text>()->text = "JOS\xE9 \xC3";
    ASSERT_EQ(Run("state\nexpect scene Probe\n"), 0) << err.str();
    auto j = nlohmann::ordered_json::parse(out.str());
    EXPECT_NE(j.dump().find("JOS\xEF\xBF\xBD \xEF\xBF\xBD"), std::string::npos) << out.str();
}

// Numbers match within a tolerance (1.0000000001 passes for 1), strings match with or without
// quotes, and a number in a path is an array index from 0.
TEST_F(Script, ExpectMatchesNumbersStringsAndPathsIntoArrays) {
    EXPECT_EQ(Run("expect timeScale 1\nexpect timeScale 1.0000000001\nexpect scenes.0 Probe\nexpect scene \"Probe\"\n"),
              0)
        << err.str();
}

// 0.5 s at 60 frames a second is 30 frames; three more make 33. `quit` ends the script with
// success, so the 100 frames after it never run.
TEST_F(Script, WaitRunsFramesOfASixtiethOnTheManualClock) {
    ASSERT_EQ(Run("wait 0.5\n"), 0);
    EXPECT_EQ(Time::frameCount(), 30u);
    ASSERT_EQ(Run("frames 3\nquit\nframes 100\n"), 0);
    EXPECT_EQ(Time::frameCount(), 33u);
}

// GetKeyDown is the edge: still true after the first frame following the press, gone after the
// second, while GetKey stays true until the key is released.
TEST_F(Script, InputAndKeyLinesReachTheInputState) {
    ASSERT_EQ(Run("input throttle on\nkey escape down\nframes 1\n"), 0);
    EXPECT_TRUE(app.engine().input.GetControl("throttle"));
    EXPECT_TRUE(app.engine().input.GetKeyDown("escape"));
    ASSERT_EQ(Run("frames 1\n"), 0);
    EXPECT_FALSE(app.engine().input.GetKeyDown("escape"));
    EXPECT_TRUE(app.engine().input.GetKey("escape"));
}

// A pad line presses what a real controller would: each of its buttons under the key it publishes,
// each axis (and the triggers by SDL's constant names too) under the axis it publishes.
TEST_F(Script, PadLinesReachTheInputsARealControllerPublishes) {
    // No frame runs between the pad line and the check, so the line must change the input state at
    // once.
    for (int b = 0; b < GameControllers::kButtons; ++b) {
        std::string name(GameControllers::kButtonNames[static_cast<std::size_t>(b)]);
        ASSERT_EQ(Run("pad " + name + " down\n"), 0) << name << err.str();
        EXPECT_TRUE(app.engine().input.GetKey(GameControllers::ButtonKey(b))) << name;
        ASSERT_EQ(Run("pad " + name + " up\n"), 0) << name << err.str();
        EXPECT_FALSE(app.engine().input.GetKey(GameControllers::ButtonKey(b))) << name;
    }
    const std::pair<std::string, int> axes[] = {{"leftx", SDL_CONTROLLER_AXIS_LEFTX},
                                                {"lefty", SDL_CONTROLLER_AXIS_LEFTY},
                                                {"rightx", SDL_CONTROLLER_AXIS_RIGHTX},
                                                {"righty", SDL_CONTROLLER_AXIS_RIGHTY},
                                                {"lefttrigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
                                                {"triggerleft", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
                                                {"righttrigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
                                                {"triggerright", SDL_CONTROLLER_AXIS_TRIGGERRIGHT}};
    for (const auto& [name, axis] : axes) {
        ASSERT_EQ(Run("pad " + name + " 0.5\n"), 0) << name << err.str();
        EXPECT_FLOAT_EQ(app.engine().input.GetAxis(GameControllers::AxisName(axis)), 0.5f) << name;
        // Back to zero, or the second name of a trigger would pass on the 0.5 its first name left
        // behind.
        ASSERT_EQ(Run("pad " + name + " 0\n"), 0) << name << err.str();
    }
}

// The real program, as a user runs it.
std::string RunBinary(const std::string& args, const std::string& stdinText, int& status) {
    return vorn::test::RunGame(args, stdinText, status);
}

TEST(Binary, StateFromStandardInputPrintsOneJsonLine) {
    int status = 0;
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char dir[] = "/tmp/vorn-app-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string out = RunBinary(std::string("--headless --fast --data-dir ") + dir + " --script -", "state\\n", status);
    EXPECT_EQ(status, 0) << out;
    // With exceptions off, bad JSON gives a discarded value, so the failure can show the output.
    // Anything printed besides the one JSON value also fails the parse.
    auto j = nlohmann::ordered_json::parse(out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << out;
    EXPECT_TRUE(j.contains("scene"));
}

TEST(Binary, UnknownFlagAndBadScriptLineExitNonZero) {
    int status = 0;
    std::string out = RunBinary("--what", "", status);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("unknown option '--what'"), std::string::npos);
    // The first line is valid, so the failure has to come from the second and carry its number.
    out = RunBinary("--headless --fast --script -", "frames 1\\nfly away\\n", status);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("script line 2: unknown command 'fly'"), std::string::npos);
}

TEST(Binary, VersionAndHelp) {
    int status = 0;
    // rfind from position 0 tests that the output starts with the name and a space.
    EXPECT_EQ(RunBinary("--version", "", status).rfind("vornstunts ", 0), 0u);
    EXPECT_EQ(status, 0);
    EXPECT_NE(RunBinary("--help", "", status).find("--script FILE|-"), std::string::npos);
}

}  // namespace
}  // namespace vorn

#pragma once
// The runners that open a window: the game itself, and the offscreen screenshot.
#include <iosfwd>
#include <optional>

#include "app/Options.h"

namespace vorn {

// Plays the game in a window until it quits (--scene NAME opens that scene instead of the first,
// showcase scenes included). Empty when no window can be opened (no display): the caller then runs
// the headless demo.
std::optional<int> RunWindowed(const AppOptions& options, std::ostream& out, std::ostream& err);

// --screenshot: renders the scene (--scene, else the first of the build list, else the first
// showcase scene) offscreen on the manual clock for --after seconds and writes the last frame as
// a PNG of --size (1280×720 by default). Returns the exit code.
int RunScreenshot(const AppOptions& options, std::ostream& out, std::ostream& err);

// --benchmark FILE: plays FILE in a window (offscreen when there is no display) at the stored
// graphics settings or --graphics, and prints one JSON line of the frame pacing: frames, seconds,
// p50 and p99 frame times in ms, the steady rate. FILE is a recorded run (re-simulated exactly, as
// --replay plays it, and drawn; refused as --replay refuses it), a game script played on the real
// clock, or the name of a script in content/benchmarks/ ("gt-level-1").
int RunBenchmark(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vorn

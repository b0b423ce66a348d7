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

}  // namespace vorn

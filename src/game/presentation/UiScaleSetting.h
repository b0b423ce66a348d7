#pragma once
// The player's UI scale (per-user store, kKey, in percent) stepped through kSteps from the
// settings, and `--ui-scale` for one run. Applied to the UI layout at once: a larger UI has a
// smaller canvas, and the menus scroll where they no longer fit (AdSafeAreaFit, UiScroll).
#include <string>

namespace vorn {

class KeyValueStore;
class Log;

struct UiScaleSetting {
    static constexpr const char* kKey = "UiScale";
    static constexpr int kSteps[] = {75, 90, 100, 115, 130, 150, 175, 200};

    // The stored scale put into the layout; a stored value outside 75..200 is logged and ignored.
    static void Load(const KeyValueStore& store, Log& log);
    // The scale now in use, in percent.
    static int Current();
    // Applies and stores a scale (clamped to the range).
    static void Set(int percent);
    // The next step after the current scale (from the last, the first).
    static void Next();
    // "UI SCALE  130%".
    static std::string LabelText();
    // Parses a percent for --ui-scale: a whole number from 75 to 200; null when it is not one.
    static bool Parse(const std::string& text, int* percent);
};

}  // namespace vorn

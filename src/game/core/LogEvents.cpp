/*
 * Turns level starts, completions and failures into analytics event names and passes them to
 * AnalyticsBridge. The Level methods build a name from the mode's prefix, the level number and a
 * suffix, and Event forwards it. A mode outside 0 to 3 gives an empty name, and then nothing is
 * sent.
 */
#include "game/core/LogEvents.h"

#include "game/core/AnalyticsBridge.h"

namespace vorn {

LogEvents& LogEvents::Instance() {
    if (!instance) instance = std::make_unique<LogEvents>();
    return *instance;
}

void LogEvents::Event(const std::string& SceneName, const std::string& Identifier, const std::string& value) {
    AnalyticsBridge::Event(SceneName, Identifier, value);
}

std::string LogEvents::LevelPrefix(int mode) {
    switch (mode) {
        case 0: return "gt_stunts_level_";
        case 1: return "mega_ramp_level_";
        case 2: return "impossible_level_";
        case 3: return "multiplayer_level_";
        default: return {};
    }
}

std::string LogEvents::ModeCompletedName(int mode) {
    switch (mode) {
        case 0: return "gt_stunts_mode_completed";
        case 1: return "mega_ramp_mode_completed";
        case 2: return "impossible_mode_completed";
        case 3: return "multiplayer_mode_completed";
        default: return {};
    }
}

std::string LogEvents::LevelEventName(int mode, int selectedLevel, std::string_view suffix) {
    std::string prefix = LevelPrefix(mode);
    if (prefix.empty()) return {};
    // Level numbers in names start at 1: mode 1, selectedLevel 4 and "_started" give
    // "mega_ramp_level_5_started". The sum is done in long long so that INT_MAX does not overflow.
    return prefix + std::to_string(static_cast<long long>(selectedLevel) + 1) + std::string(suffix);
}

void LogEvents::LevelStarted(int mode, int selectedLevel) {
    std::string name = LevelEventName(mode, selectedLevel, "_started");
    if (!name.empty()) Event(name, name, "started");
}

void LogEvents::LevelCompleted(int mode, int selectedLevel, bool lastLevelOfMode) {
    // The last level sends the mode's event in place of its own, not both.
    std::string name = lastLevelOfMode ? ModeCompletedName(mode) : LevelEventName(mode, selectedLevel, "_completed");
    if (!name.empty()) Event(name, name, "completed");
}

void LogEvents::LevelFailed(int mode, int selectedLevel) {
    std::string name = LevelEventName(mode, selectedLevel, "_failed");
    if (!name.empty()) Event(name, name, "completed");
}

}  // namespace vorn

#pragma once
// The analytics facade screens send their events through: LogEvents::Instance().Event(...)
// forwards to AnalyticsBridge, which sends it 0.6 s later once the SDK is ready.
//
// Every event of the game uses the same text for the event name and its parameter name, with
// "started" or "completed" as the value. Level events are named by mode prefix and the 1-based
// level number; a mode outside 0–3 sends no level event.
#include <memory>
#include <string>
#include <string_view>

namespace vorn {

class LogEvents {
public:
    static inline std::unique_ptr<LogEvents> instance;
    static LogEvents& Instance();

    void Event(const std::string& SceneName, const std::string& Identifier, const std::string& value);

    // "gt_stunts_level_", "mega_ramp_level_", "impossible_level_", "multiplayer_level_"; empty
    // for a mode outside 0–3.
    static std::string LevelPrefix(int mode);
    // "gt_stunts_mode_completed" ...; empty for a mode outside 0–3.
    static std::string ModeCompletedName(int mode);
    // prefix + (selectedLevel + 1) + suffix ("_started", "_completed", "_failed"); empty outside 0–3.
    static std::string LevelEventName(int mode, int selectedLevel, std::string_view suffix);

    // The level events of gameplay, by GameManager.currentMode and selectedLevel.
    void LevelStarted(int mode, int selectedLevel);
    // The last level of a mode sends the mode's completed event instead of the level's.
    void LevelCompleted(int mode, int selectedLevel, bool lastLevelOfMode);
    void LevelFailed(int mode, int selectedLevel);
};

}  // namespace vorn

#pragma once
// Works out the medal times of the levels from the autopilot's own runs: each level is driven to
// its finish in the real gameplay scene of its mode on the manual clock, once with each vehicle,
// and the fastest win is the author time; gold, silver and bronze sit at the medal file's margins
// above it (Medals::FromAuthor). Used by tools/make_medals, which writes the medal files.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/Medals.h"

namespace vorn {

class ManualClock;

struct AutopilotRun {
    int vehicle = 0;
    bool won = false;
    double seconds = 0;  // the level clock at the finish (Vorn_GameController::ElapsedSeconds)
};

class MedalMaker {
public:
    // Drives one level with one vehicle; needs the running engine on `clock` with the game's
    // scenes registered.
    static AutopilotRun Drive(ManualClock& clock, int mode, int level, int vehicle);
    // The mode's medal document: the margins of `previous` (the file as it was; the defaults where
    // it has none) and the times of every level of the list, in its order. A level no vehicle
    // wins keeps the times `previous` had for it, if any, and is a problem. `report` hears one
    // line per level.
    static nlohmann::ordered_json Make(ManualClock& clock, int mode, int vehicles, const nlohmann::json& previous,
                                       std::vector<std::string>& problems,
                                       const std::function<void(const std::string&)>& report = {});
};

}  // namespace vorn

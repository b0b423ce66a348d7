#pragma once
// The medal times of a mode's levels, from content/levels/<folder>/medals.json (see
// game/core/Medals.h for the file), checked against the mode's level list: the times of each
// layout, the levels without any, and the limits of timed levels.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Medals.h"
#include "game/scenes/LevelCatalogue.h"

namespace vorn::LevelMedals {

std::string File(int mode);  // relative to content/
// The levels of a list as its medal file is checked against them.
std::vector<MedalLevel> Levels(const std::vector<LevelEntry>& entries);
// Every good entry of the mode's medal file by layout; each problem is one message.
std::map<std::string, MedalTimes> Read(int mode, const std::vector<LevelEntry>& entries,
                                       std::vector<std::string>& problems);
// The times of level `index` of `mode`; empty, with an error line, when the file has none for it.
std::optional<MedalTimes> For(int mode, int index);

}  // namespace vorn::LevelMedals

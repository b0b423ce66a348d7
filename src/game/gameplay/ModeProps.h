#pragma once
// The levels of one mode, in order: level 1 is index 0.
#include <vector>

#include "game/gameplay/Gameplay_Level_Props.h"

namespace vorn {

struct ModeProps {
    std::vector<Gameplay_Level_Props> gameplay_Level_Props;
};

}  // namespace vorn

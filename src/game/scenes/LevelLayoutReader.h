#pragma once
// Reads a track layout (LevelLayout.h) from its JSON object, checking the schema as it goes:
// every problem is one message naming the file and the step; a layout with problems is still
// returned with the good steps, so that a validator can report everything at once.
//
//   {"name": "GT 01", "width": 10, "start": [0, 0, 0], "heading": 0, "spawnForward": 5,
//    "deadZoneDepth": 15, "closed": false, "lane": 0,
//    "steps": [{"type": "straight", "length": 40}, {"type": "checkpoint"}, ...],
//    "flyers": [{"type": "plane", "height": 60, "radius": 150}]}
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/scenes/LevelLayout.h"

namespace vorn {

class LevelLayoutReader {
public:
    static LevelLayout Read(const nlohmann::json& object, const std::string& file, std::vector<std::string>& problems);
    // The step kind of a type name ("straight", "spiralEnter", ...); false for an unknown one.
    static bool KindOf(const std::string& type, LayoutStepKind& kind);
    // Every type name a step may have, in the reader's order.
    static std::vector<std::string> TypeNames();
    static bool IsRoad(LayoutStepKind kind);
};

}  // namespace vorn

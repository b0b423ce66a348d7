#pragma once
// The scene builder of MyPlayerSelection: the showroom with the vehicles of content/vehicles.json,
// stat bars and labels, arrows, buy pop-up and loading panel, for a 16:9 landscape window.
#include <vector>

#include <nlohmann/json.hpp>

#include "game/screens/PlayerProperties.h"

namespace vorn {

void BuildPlayerSelectionScene();
// The vehicles of a content object {"vehicles": [...]}; entries with a wrong field are skipped
// with an error line.
std::vector<PlayerProperties> VehiclesFromContent(const nlohmann::json& object);

}  // namespace vorn

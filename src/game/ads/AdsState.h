#pragma once
// What the ad layer shows and holds, for the `state` output (and, later, the window): the banners
// with their screen rectangles, the full-screen ad on screen with its countdown, the loaded ads,
// each network's requests, the ad manager's flags and ids, the remote switches.
#include <nlohmann/json.hpp>

namespace vorn {

nlohmann::ordered_json AdsState();

}  // namespace vorn

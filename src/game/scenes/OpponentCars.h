#pragma once
// The race opponents of the gameplay scenes: cars from the car builder driven by AICarController,
// each with a random body colour, the anti-roll recovery and a vehicle
// manager of type AI. Their rays see only LevelPieces::kObstacleLayer.
#include "engine/objects/ObjectTemplate.h"

namespace vorn::OpponentCars {

inline constexpr int kCount = 3;
// Each opponent's lane, units right of the route's waypoints (which run down the left lane, the
// outside of the bends): the slowest in the right lane, the others on the waypoints' own line;
// the race layouts' grid slots are in the same lanes. The middle of the road stays free for the
// player (and for the hurdles that stand there).
inline constexpr float kLanes[] = {9.0f, 0.0f, 0.0f};

// Opponent `n` (0 .. kCount − 1): a little quicker with each number.
ObjectTemplate Template(int n);

}  // namespace vorn::OpponentCars

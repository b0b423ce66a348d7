#pragma once
// The race opponents of the gameplay scenes: cars from the car builder driven by AICarController,
// each with a random body colour, the anti-roll recovery, the ground alignment and a vehicle
// manager of type AI. Their rays see only LevelPieces::kObstacleLayer.
#include "engine/objects/ObjectTemplate.h"

namespace vorn::OpponentCars {

inline constexpr int kCount = 3;

// Opponent `n` (0 .. kCount − 1): a little quicker with each number.
ObjectTemplate Template(int n);

}  // namespace vorn::OpponentCars

#pragma once

namespace vorn {

// How a computer-driven car picks where to go.
enum class AIType { FollowWaypoints = 0, ChasePlayer = 1 };

}  // namespace vorn

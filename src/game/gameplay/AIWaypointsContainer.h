#pragma once
// The route of the computer-driven cars in a scene: an ordered loop of points, and the point a
// chasing car drives at. Opponents use the first one found in the scene.
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class Transform;

class AIWaypointsContainer final : public Behaviour {
public:
    std::vector<Ref<Transform>> waypoints;
    Ref<Transform> target;
};

}  // namespace vorn

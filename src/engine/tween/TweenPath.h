#pragma once
// A path for path tweens, placed in a scene: an ordered list of node positions (world space), for
// a prop to fly along.
#include <glm/glm.hpp>
#include <vector>

#include "engine/objects/Behaviour.h"

namespace vorn {

class TweenPath final : public Behaviour {
public:
    std::vector<glm::vec3> nodes;
};

}  // namespace vorn

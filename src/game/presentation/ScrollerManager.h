#pragma once
// Puts a scrolled object back where it started whenever it is shown again. The start is the world
// position at the first frame; the first enabling, which comes before it, changes nothing.
#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"

namespace vorn {

class ScrollerManager final : public Behaviour {
public:
    glm::vec3 initialPosition{0};

    void Start() override;
    void OnEnable() override;

private:
    // A start at the origin is a start too: the flag, not the zero vector, says it was taken.
    bool recorded_ = false;
};

}  // namespace vorn

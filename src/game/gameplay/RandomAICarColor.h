#pragma once
// Gives an opponent one of the designer's body colours at random on its first frame.
#include <glm/glm.hpp>
#include <vector>

#include "engine/objects/Behaviour.h"

namespace vorn {

class RandomAICarColor final : public Behaviour {
public:
    std::vector<glm::vec4> carColors;

    void Start() override;
};

}  // namespace vorn

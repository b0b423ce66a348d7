#pragma once
// A light source. Directional lights shine along the object's forward axis; point and spot lights
// reach `range` units; spot lights open `spotAngle` degrees around forward.
#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"

namespace vorn {

enum class LightType { Directional, Point, Spot };

class Light final : public Behaviour {
public:
    LightType type = LightType::Directional;
    float intensity = 1;
    glm::vec4 color{1, 1, 1, 1};
    float range = 10;
    float spotAngle = 30;
    bool shadows = false;
};

}  // namespace vorn

#pragma once
// Spins its object about one local axis at a steady speed in scaled time, keeping the other two
// angles it started with.
#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"

namespace vorn {

class ObjectRotator final : public Behaviour {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    Axis RotateAxis = Axis::X;
    float RotarSpeed = 0;  // degrees per second
    float rotateDegree = 0;  // current angle, kept within (-360, 360) with the sign of the turn
    glm::vec3 OriginalRotate{0};  // local Euler angles at the first frame

    void Start() override;
    void Update() override;
};

}  // namespace vorn

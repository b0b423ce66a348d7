/*
 * Each frame starts from the angles Start stored and replaces only the chosen axis, so that axis
 * begins at rotateDegree, not at its original angle.
 */
#include "game/presentation/ObjectRotator.h"

#include <cmath>

#include "engine/objects/Transform.h"
#include "engine/time/Time.h"

namespace vorn {

void ObjectRotator::Start() { OriginalRotate = transform().localEulerAngles(); }

void ObjectRotator::Update() {
    // fmod keeps the angle small: 350 plus a 20-degree step is 370, stored as 10.
    rotateDegree = std::fmod(rotateDegree + RotarSpeed * static_cast<float>(Time::deltaTime()), 360.0f);
    glm::vec3 angles = OriginalRotate;
    switch (RotateAxis) {
        case Axis::Y: angles.y = rotateDegree; break;
        case Axis::Z: angles.z = rotateDegree; break;
        default: angles.x = rotateDegree; break;
    }
    transform().SetLocalEulerAngles(angles);
}

}  // namespace vorn

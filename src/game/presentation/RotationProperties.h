#pragma once
// The rotation channel of an MRS_Manager. Only `angle` turns the object; `rotations` starts no
// tween (its delay settings are still run).
#include <glm/glm.hpp>

namespace vorn {

enum class RotateNow { no = 0, yes = 1 };
enum class RotationType { angle = 0, rotations = 1 };

struct RotationProperties {
    // Passed to the tween layer by member name.
    enum class EaseType {
        linear,
        spring,
        easeOutBack,
        easeInBack,
        easeInBounce,
        easeOutBounce,
        easeOutElastic,
        easeInElastic
    };
    enum class LoopType { none = 0, loop = 1, pingPong = 2 };

    RotateNow rotateNow = RotateNow::no;
    EaseType easeType = EaseType::linear;
    LoopType loopType = LoopType::none;
    RotationType rotationType = RotationType::angle;
    glm::vec3 rotationAngle{0};  // Euler degrees
    float rotationTime = 1;  // seconds per pass
    bool isLocal = false;
    bool ignoreTimeScale = false;
    bool fixRotationDelay = false;
    float fixRotationDelayValue = 0;
    bool randomRotationDelay = false;
    float minRotationDelayValue = 0;
    float maxRotationDelayValue = 0;
};

}  // namespace vorn

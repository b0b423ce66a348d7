#pragma once
// The scale channel of an MRS_Manager. Scale is always the object's local scale, so `isLocal`
// changes nothing here.
#include <glm/glm.hpp>

namespace vorn {

enum class ScaleNow { no = 0, yes = 1 };

struct ScaleProperties {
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

    ScaleNow scaleNow = ScaleNow::no;
    EaseType easeType = EaseType::linear;
    LoopType loopType = LoopType::none;
    glm::vec3 scaleValue{1};
    float scaleTime = 1;  // seconds per pass
    bool isLocal = false;
    bool ignoreTimeScale = false;
    bool fixScaleDelay = false;
    float fixScaleDelayValue = 0;
    bool randomScaleDelay = false;
    float minScaleDelayValue = 0;
    float maxScaleDelayValue = 0;
};

}  // namespace vorn

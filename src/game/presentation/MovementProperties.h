#pragma once
// The movement channel of an MRS_Manager: where the object moves, how, and the pause between
// repeats.
#include <glm/glm.hpp>

namespace vorn {

enum class MoveNow { no = 0, yes = 1 };

struct MovementProperties {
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

    MoveNow moveNow = MoveNow::no;
    EaseType easeType = EaseType::linear;
    LoopType loopType = LoopType::none;
    bool moveFrom = false;
    glm::vec3 moveFromPosition{0};
    glm::vec3 moveToPosition{0};
    float moveTime = 1;  // seconds per pass
    bool isLocal = false;
    bool ignoreTimeScale = false;
    bool fixMoveDelay = false;
    float fixMoveDelayValue = 0;
    bool randomMoveDelay = false;
    float minMoveDelayValue = 0;
    float maxMoveDelayValue = 0;
};

}  // namespace vorn

#pragma once
// Moves, rotates and/or scales its object with a tween per channel, each repeating by its own
// mode, with a fixed or random pause before repeats. Starts on the first frame, or each time it is
// enabled when `isOnEnable` is set (then the movement starts again from the recorded position).
//
// Ownership: the manager owns each channel's tween and delay routine; starting a channel again
// cancels the tween and routine it had, so a channel never runs two tweens at once. A tween lives
// on past a disable and repeats for as long as the object lives.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/MovementProperties.h"
#include "game/presentation/RotationProperties.h"
#include "game/presentation/ScaleProperties.h"

namespace vorn {

class MRS_Manager final : public Behaviour {
public:
    static constexpr double kFixDelaySettle = 0.05;  // scaled seconds before a fixed delay is set

    // Designer-set.
    bool isOnEnable = false;
    MovementProperties movementProps;
    RotationProperties rotationProps;
    ScaleProperties scaleProps;

    // Run-time: a channel is active, and may draw a new random delay.
    bool canMove = false;
    bool canRorate = false;
    bool canScale = false;
    bool setMoveDelay = false;
    bool setRotationDelay = false;
    bool setScaleDelay = false;
    bool isInitialized = false;  // tempPos recorded
    glm::vec3 tempPos{0};
    TweenHandle moveTween;
    TweenHandle rotateTween;
    TweenHandle scaleTween;

    void Start() override;
    void OnEnable() override;

private:
    // One channel's pause settings, read when its delay routine starts.
    struct DelaySettings {
        bool fix = false;
        float fixValue = 0;
        bool random = false;
        float minValue = 0;
        float maxValue = 0;
        bool ignoreTimeScale = false;
        float passTime = 0;
    };

    void InitializeMovement();
    void InitializeRotation();
    void InitializeScale();
    Routine MovementDelayManager();
    Routine RotationDelayManager();
    Routine ScaleDelayManager();
    Routine DelayManager(DelaySettings settings, bool& canRun, bool& setDelay, TweenHandle& tween);

    RoutineHandle moveDelay_;
    RoutineHandle rotationDelay_;
    RoutineHandle scaleDelay_;
};

}  // namespace vorn

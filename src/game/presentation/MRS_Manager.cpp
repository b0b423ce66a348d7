// Sections: easing and repeat names · starting · channels · delays.
#include "game/presentation/MRS_Manager.h"

#include <array>

#include "engine/objects/GameObject.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"

namespace vorn {

// ---- easing and repeat names ----------------------------------------------------------------

namespace {

// The three channels' EaseType and LoopType enumerations list the same members in the same order.
template <class E>
std::string_view EaseNameOf(E type) {
    // The enum value is the index into this table, so the order has to follow EaseType in all
    // three property structs: value 2 is easeOutBack. A value past the end falls back to linear.
    static constexpr std::array<std::string_view, 8> kNames = {"linear",         "spring",       "easeOutBack",
                                                               "easeInBack",     "easeInBounce", "easeOutBounce",
                                                               "easeOutElastic", "easeInElastic"};
    auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : "linear";
}

// "none" plays once; "loop" and "pingPong" repeat for as long as the object lives.
template <class L>
LoopType RepeatOf(L type) {
    // Relies on loop being 1 and pingPong being 2 in each channel's LoopType; other values play
    // once.
    switch (static_cast<int>(type)) {
        case 1: return LoopType::Loop;
        case 2: return LoopType::PingPong;
        default: return LoopType::None;
    }
}

// Fits all three channels because their property structs use the same names for these three
// fields; renaming one breaks the build.
template <class Props>
void Configure(const TweenHandle& tween, const Props& p) {
    tween.SetIgnoreTimeScale(p.ignoreTimeScale).SetEase(EaseNameOf(p.easeType)).SetLoop(RepeatOf(p.loopType), -1);
}

}  // namespace

// ---- starting -------------------------------------------------------------------------------

void MRS_Manager::Start() {
    // With isOnEnable set, OnEnable starts the channels, and starting them here as well would
    // cancel and restart them.
    if (!isOnEnable) {
        if (movementProps.moveNow == MoveNow::yes) InitializeMovement();
        if (rotationProps.rotateNow == RotateNow::yes) InitializeRotation();
        if (scaleProps.scaleNow == ScaleNow::yes) InitializeScale();
    }
    // Channels this manager did not start take up a tween of their kind already on the object.
    auto adopt = [this](TweenHandle& handle, TweenKind kind) {
        // A channel that already has a tween keeps it. An adopted one is treated as the manager's
        // own from then on, so starting that channel later cancels it.
        if (handle) return;
        auto found = Tween::Find(&gameObject(), kind);
        if (!found.empty()) handle = found.front();
    };
    adopt(moveTween, TweenKind::Move);
    adopt(rotateTween, TweenKind::Rotate);
    adopt(scaleTween, TweenKind::Scale);
}

void MRS_Manager::OnEnable() {
    if (!isOnEnable) return;
    if (movementProps.moveNow == MoveNow::yes) {
        Transform& tr = transform();
        bool local = movementProps.isLocal;
        // The first enabling records the position and later ones put it back, since an earlier
        // tween may have left the object elsewhere. It is read and written in the same space,
        // local or world, so isLocal should not change in between.
        if (isInitialized) {
            local ? tr.SetLocalPosition(tempPos) : tr.SetPosition(tempPos);
        } else {
            tempPos = local ? tr.localPosition() : tr.position();
            isInitialized = true;
        }
        InitializeMovement();
    }
    if (rotationProps.rotateNow == RotateNow::yes) InitializeRotation();
    if (scaleProps.scaleNow == ScaleNow::yes) InitializeScale();
}

// ---- channels -------------------------------------------------------------------------------

void MRS_Manager::InitializeMovement() {
    const MovementProperties& p = movementProps;
    Transform& tr = transform();
    // The tween is given a target and no start, so the start position is put on the object before
    // the tween is made. This also overrides the position OnEnable has just restored.
    if (p.moveFrom) p.isLocal ? tr.SetLocalPosition(p.moveFromPosition) : tr.SetPosition(p.moveFromPosition);
    // Both flags are raised before the routine starts: a fixed delay leaves canMove false and a
    // stopped random one can leave setMoveDelay false, and either would keep the new routine from
    // drawing delays.
    canMove = true;
    setMoveDelay = true;
    moveTween.Cancel();
    moveTween = p.isLocal ? Tween::MoveLocal(&gameObject(), p.moveToPosition, p.moveTime)
                          : Tween::Move(&gameObject(), p.moveToPosition, p.moveTime);
    Configure(moveTween, p);
    // The old routine holds references to the same flags and handle, so left running it would go
    // on setting delays on the new tween.
    StopRoutine(moveDelay_);
    moveDelay_ = StartRoutine(MovementDelayManager(), "MovementDelayManager");
}

void MRS_Manager::InitializeRotation() {
    const RotationProperties& p = rotationProps;
    canRorate = true;
    setRotationDelay = true;
    rotateTween.Cancel();
    // Emptied because the `rotations` type makes no new tween below, and the cancelled one must
    // not stay in the handle.
    rotateTween = {};
    if (p.rotationType == RotationType::angle) {
        rotateTween = p.isLocal ? Tween::RotateLocal(&gameObject(), p.rotationAngle, p.rotationTime)
                                : Tween::Rotate(&gameObject(), p.rotationAngle, p.rotationTime);
        Configure(rotateTween, p);
    }
    StopRoutine(rotationDelay_);
    rotationDelay_ = StartRoutine(RotationDelayManager(), "RotationDelayManager");
}

void MRS_Manager::InitializeScale() {
    const ScaleProperties& p = scaleProps;
    canScale = true;
    setScaleDelay = true;
    scaleTween.Cancel();
    scaleTween = Tween::Scale(&gameObject(), p.scaleValue, p.scaleTime);
    Configure(scaleTween, p);
    // As in the other channels, the old routine goes before the new one takes over its flags and
    // handle.
    StopRoutine(scaleDelay_);
    scaleDelay_ = StartRoutine(ScaleDelayManager(), "ScaleDelayManager");
}

// ---- delays ---------------------------------------------------------------------------------

Routine MRS_Manager::MovementDelayManager() {
    const MovementProperties& p = movementProps;
    // The values fill DelaySettings by position, so their order must follow that struct. They are
    // copied, so an edit to the properties takes effect when the channel is next started, while
    // the flags and the tween are shared by reference.
    return DelayManager({p.fixMoveDelay, p.fixMoveDelayValue, p.randomMoveDelay, p.minMoveDelayValue,
                         p.maxMoveDelayValue, p.ignoreTimeScale, p.moveTime},
                        canMove, setMoveDelay, moveTween);
}

Routine MRS_Manager::RotationDelayManager() {
    const RotationProperties& p = rotationProps;
    return DelayManager({p.fixRotationDelay, p.fixRotationDelayValue, p.randomRotationDelay, p.minRotationDelayValue,
                         p.maxRotationDelayValue, p.ignoreTimeScale, p.rotationTime},
                        canRorate, setRotationDelay, rotateTween);
}

Routine MRS_Manager::ScaleDelayManager() {
    const ScaleProperties& p = scaleProps;
    return DelayManager({p.fixScaleDelay, p.fixScaleDelayValue, p.randomScaleDelay, p.minScaleDelayValue,
                         p.maxScaleDelayValue, p.ignoreTimeScale, p.scaleTime},
                        canScale, setScaleDelay, scaleTween);
}

// The flags and the handle are members of this manager, which owns the routine, so they outlive it.
Routine MRS_Manager::DelayManager(DelaySettings s, bool& canRun, bool& setDelay, TweenHandle& tween) {
    // A tween that ignores the time scale keeps no pause.
    if (!(s.fix || s.random) || s.ignoreTimeScale) co_return;

    // A fixed delay wins when both kinds are switched on; one of 0 or less falls through to the
    // random case.
    if (s.fix && s.fixValue > 0) {
        // The first pass has already begun without a pause; every repeat waits fixValue.
        co_await WaitSeconds(kFixDelaySettle);
        // With fixValue 2 the tween runs for 0.05 s, then gets a delay of 2 s once. Nothing is
        // left to schedule after that, so canRun drops while the tween itself goes on.
        tween.SetDelay(s.fixValue);
        canRun = false;
        co_return;
    }

    if (s.random && s.minValue >= 0 && s.maxValue > 0) {
        while (canRun) {
            // setDelay is lowered while a drawn pause is in use, so one draw is made per wait.
            // With no tween in the handle, as for the `rotations` type, the loop looks again next
            // frame.
            if (setDelay && tween) {
                setDelay = false;
                float r = Random::Range(s.minValue, s.maxValue + 0.01f);
                tween.SetDelay(r);
                // The wait covers the pause and one pass: with limits 1 and 3, a draw of 1.5 and a
                // 2 s pass, the next draw comes 3.5 s later.
                co_await WaitSeconds(static_cast<double>(r) + s.passTime);
                setDelay = true;
            } else {
                // Yields to the next frame; without it this branch would spin without ever
                // returning control.
                co_await NextFrame();
            }
        }
        co_return;
    }

    // Reached when a delay is switched on but its values cannot be used, such as a fixed delay of
    // 0 with no random one. The tween then repeats without a pause from here.
    canRun = false;
}

}  // namespace vorn

#pragma once
// Flies a plane (15 s a pass) or a flock of birds (20 s a pass) along the path found under this
// object, facing the way it flies, round and round.
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/AnimType.h"

namespace vorn {

class GameObject;
class TweenPath;

class AnimationManager final : public Behaviour {
public:
    static constexpr double kPlaneSeconds = 15;
    static constexpr double kBirdsSeconds = 20;

    AnimType animType = AnimType::FlyPlane;
    Ref<GameObject> _Target;
    Ref<TweenPath> _Path;

    void Start() override;
};

}  // namespace vorn

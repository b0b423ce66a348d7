#pragma once
// Pops a menu panel's items in one after another: each scales up (with an optional spin and
// fade-in, and a click sound for the first seven), then the non-scaling items appear. Optionally
// the whole sequence replays every loopDelay seconds; re-enabling the panel restarts it.
//
// The manager owns the routines of one sequence: starting a sequence stops the one before, so a
// replay never interleaves with a sequence still running.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace vorn {

// Each member is passed to the tween layer as the easing name.
enum class ScaleType { linear, easeOutBack, easeInBack, easeInBounce, easeOutBounce, easeOutElastic, easeInElastic };
std::string_view EaseName(ScaleType type);

// The spin added to each pop.
enum class AnimationType { firstAnimType = 0, secondAnimType = 1, thirdAnimType = 2, forthAnimType = 3 };

class UIAnimationsManager final : public Behaviour {
public:
    static constexpr int kItemsWithSound = 7;  // later pops are silent

    // Designer-set.
    std::vector<Ref<GameObject>> scaleAbleItems;
    std::vector<Ref<GameObject>> nonScaleAbleItems;
    bool isInitialDelay = false;
    float initialDelay = 0;
    Ref<AudioSource> animSFX;
    float scaleTime = 1;
    float nextScaleDelay = 0.3f;
    float appearTime = 1;
    float noOfRotations = 2;  // degrees of the spin
    bool alphaChange = false;
    bool fromTo = false;
    glm::vec3 scaleFrom{0};
    glm::vec3 scaleTo{0};
    bool ignoreTime = false;
    bool inLoop = false;
    ScaleType scaleType = ScaleType::linear;
    AnimationType animationType = AnimationType::firstAnimType;

    // Run-time.
    bool reFresh = false;  // set to replay the sequence on the next frame
    float loopDelay = 0;
    float resetTime = 0;
    glm::vec4 tempColor{0, 0, 0, 0};

    // Resets every item and starts the sequence.
    void AnimEffect();

    void OnEnable() override;
    void Update() override;

private:
    Routine AnimEffectAction();
    Routine TransparencyManager(Ref<GameObject> refItem);

    RoutineHandle sequence_;
    std::vector<RoutineHandle> fades_;
};

}  // namespace vorn

#pragma once
// Keeps a caption up for a while after its animator enters the show state, then clears it and
// returns the animator to idle. The voice-over captions of the camera-angle zones use it: they
// are shown under slow motion, so the time is real time.
#include <string>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class Animator;
class Text;

class CaptionTimer final : public Behaviour {
public:
    std::string showState = "ShowVoiceOverText";
    std::string idleState = "Idle";
    float showSeconds = 2;  // real seconds

    void Awake() override;
    void Update() override;

private:
    Ref<Animator> animator_;
    Ref<Text> text_;
};

}  // namespace vorn

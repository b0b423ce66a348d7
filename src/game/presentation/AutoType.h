#pragma once
// Types a text out one character at a time, with an optional typing sound that runs while it
// types. Starts on the first frame, or each time it is enabled when `isOnEnable` is set; a new
// start replaces a typing still running.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "engine/ui/Text.h"

namespace vorn {

class AutoType final : public Behaviour {
public:
    bool isOnEnable = false;
    Ref<Text> instructionText;
    float typingSpeed = 0.1f;  // seconds per character
    bool unscaleTime = false;  // type in real time
    std::string typingInfo;
    Ref<AudioSource> typingSound;

    void OnEnable() override;
    void Start() override;

private:
    Routine StartTyping();
    void Begin();

    RoutineHandle typing_;
};

}  // namespace vorn

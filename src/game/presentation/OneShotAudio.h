#pragma once
// Removes its object once the object's audio source has finished its play: the temporary
// "One shot audio" objects of SoundManager::PlayClip. The play is measured on the audio clock,
// so a paused listener (or a paused source) keeps the object until the sound has really ended.
#include "engine/audio/AudioSource.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class OneShotAudio final : public Behaviour {
public:
    Ref<AudioSource> source;

    void Update() override;
};

}  // namespace vorn

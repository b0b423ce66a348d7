#pragma once
// The audio sources of a gameplay scene; any may be missing, and a missing one is skipped.
#include "engine/audio/AudioSource.h"
#include "engine/objects/Ref.h"

namespace vorn {

struct GamePlay_Sounds {
    Ref<AudioSource> winSFX;
    Ref<AudioSource> loseSFX;
    Ref<AudioSource> countDownSFX;
    Ref<AudioSource> nitroSFX;
    Ref<AudioSource> nitroStartSFX;
    Ref<AudioSource> nitroPickSFX;
    Ref<AudioSource> checkPointSFX;
    Ref<AudioSource> cheerUpSFX;
};

}  // namespace vorn

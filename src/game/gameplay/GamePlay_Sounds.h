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
    Ref<AudioSource> crashSFX;  // the car hits a hurdle or falls into a dead zone
    Ref<AudioSource> reviveSFX;  // the car is brought back
    Ref<AudioSource> coinSFX;  // coins are counted on a result panel, or doubled
    Ref<AudioSource> fanfareSFX;  // a won level's result panel
    Ref<AudioSource> resultMusic;  // loops under the result panels (the race music stops at the end)
    Ref<AudioSource> clickSFX;  // the panels' buttons
};

}  // namespace vorn

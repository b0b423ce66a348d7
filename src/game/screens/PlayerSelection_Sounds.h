#pragma once
// Vehicle selection's sounds (designer-set; each optional), each played from its start.
#include "engine/audio/AudioSource.h"
#include "engine/objects/Ref.h"

namespace vorn {

struct PlayerSelection_Sounds {
    Ref<AudioSource> defaultBtnSFX;  // buy, cancel
    Ref<AudioSource> selectionBtnSFX;  // another vehicle shown
    Ref<AudioSource> purchaseSFX;  // a purchase succeeded
    Ref<AudioSource> backBtnSFX;
    Ref<AudioSource> nextBtnSFX;  // played when the forward load starts
};

}  // namespace vorn

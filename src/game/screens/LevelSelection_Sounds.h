#pragma once
// Level selection's click sounds (designer-set; each optional), each played from its start.
// bgMusic and sameBGMInNextScene are held for the scene, not driven by code.
#include "engine/audio/AudioSource.h"
#include "engine/objects/Ref.h"

namespace vorn {

struct LevelSelection_Sounds {
    Ref<AudioSource> defaultBtnSFX, nextBtnSFX, backBtnSFX, selectionBtnSFX, buyingBtnSFX;
    Ref<AudioSource> bgMusic;
    bool sameBGMInNextScene = false;
};

}  // namespace vorn

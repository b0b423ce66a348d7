#pragma once
// The main menu's settings indicators (designer-set; each may be absent). The first child of each
// control-layout button is its "selected" mark. leftControlOff and rightControlOff are held for
// the scene but not driven by code.
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace vorn {

struct Settings_Props {
    Ref<GameObject> musicOn, musicOff;
    Ref<GameObject> soundOn, soundOff;
    Ref<GameObject> vibrationOn, vibrationOff;
    Ref<GameObject> rightControlOn, leftControlOn;
    Ref<GameObject> rightControlOff, leftControlOff;
};

}  // namespace vorn

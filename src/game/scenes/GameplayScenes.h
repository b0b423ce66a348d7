#pragma once
// The four gameplay scenes (MyGamePlayGT, MyGamePlayMega, MyGamePlayImpossible,
// MyGamePlayMultiPlayer): one Vorn_GameController filled with its mode's levels, three vehicles,
// four skies, the head-up display, the panels and buttons named after the fields and operations
// they serve, the sounds, the sun, the blur overlay and the nitro effect.
#include "engine/scenes/SceneLoader.h"

namespace vorn::GameplayScenes {

// The builder of the scene of `mode` (0 GT, 1 mega ramp, 2 impossible, 3 race).
SceneBuilder Builder(int mode);
void Build(int mode);

}  // namespace vorn::GameplayScenes

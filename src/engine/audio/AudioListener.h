#pragma once
// The ears of the scene, on the camera. Spatial sources are heard from the first enabled listener
// on an active object. The global volume and pause are the engine's (Audio) and are reached here
// for game code.
#include "engine/objects/Behaviour.h"

namespace vorn {

class AudioListener final : public Behaviour {
public:
    static float volume();
    static void SetVolume(float volume);  // kept within 0..1
    static bool pause();
    static void SetPause(bool paused);  // every play stands still while paused
};

}  // namespace vorn

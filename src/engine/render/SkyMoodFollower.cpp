/*
 * Checks the current skybox once a frame and, when it is a different material, hands it to
 * SkyMood::Apply with the chosen light.
 */
#include "engine/render/SkyMoodFollower.h"

#include "engine/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyMood.h"

namespace vorn {

void SkyMoodFollower::LateUpdate() {
    const auto& sky = RenderSettings::Current().skybox;
    if (!sky || (any_ && applied_.lock() == sky)) return;
    Light* light = sun.get();
    if (!light)
        for (Light* l : Engine::Current().world.FindObjectsOfType<Light>())
            if (l->type == LightType::Directional) {
                light = l;
                break;
            }
    SkyMood::Apply(*sky, light);
    // Recorded even if Apply found no mood, so such a sky is tried once, not every frame.
    applied_ = sky;
    any_ = true;
}

}  // namespace vorn

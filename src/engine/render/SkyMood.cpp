/*
 * Turns fixed sky looks into gradient skybox materials, and reads a look back off such a material
 * into the fog, ambient light and sun. The chosen table row is written out as material properties,
 * and Apply later needs nothing but that material. The property names are the contract between the
 * two, so they must change together.
 */
#include "engine/render/SkyMood.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Material.h"

namespace vorn {

namespace {
// Rows are picked by index and filled by position, so their order and that of SkyMood's fields
// both matter.
const SkyMood kMoods[4] = {
    // Day: clear blue, a white sun high up.
    {{0.22f, 0.47f, 0.86f},
     {0.72f, 0.84f, 0.95f},
     {0.36f, 0.38f, 0.3f},
     {1.0f, 0.96f, 0.88f},
     {48, -35},
     0.05f,
     0.0022f,
     {0.36f, 0.38f, 0.42f}},
    // Sunset: a warm orange horizon and a low sun.
    {{0.25f, 0.22f, 0.45f},
     {0.98f, 0.55f, 0.3f},
     {0.3f, 0.2f, 0.2f},
     {1.0f, 0.62f, 0.35f},
     {14, -60},
     0.06f,
     0.003f,
     {0.36f, 0.28f, 0.33f}},
    // Night: deep blue, moonlight.
    {{0.02f, 0.03f, 0.1f},
     {0.1f, 0.14f, 0.28f},
     {0.04f, 0.05f, 0.08f},
     {0.6f, 0.7f, 1.0f},
     {40, 30},
     0.02f,
     0.004f,
     {0.14f, 0.16f, 0.25f}},
    // Mist: pale green-grey and thick fog.
    {{0.55f, 0.62f, 0.6f},
     {0.78f, 0.8f, 0.74f},
     {0.5f, 0.5f, 0.45f},
     {1.0f, 0.95f, 0.85f},
     {60, 20},
     0.04f,
     0.011f,
     {0.45f, 0.47f, 0.45f}},
};
}  // namespace

const SkyMood& SkyMood::Preset(int sky) { return kMoods[std::clamp(sky, 0, 3)]; }

std::shared_ptr<Material> SkyMood::MakeSky(int sky) {
    // The name counts from 1 and is clamped like the preset: 0 gives "Sky1", 7 gives "Sky4".
    return Preset(sky).MakeSky("Sky" + std::to_string(std::clamp(sky, 0, 3) + 1));
}

std::shared_ptr<Material> SkyMood::MakeSky(const std::string& name) const {
    auto m = GradientSky::Make(name, sky, horizon, ground, sunSize);
    m->SetColor("_SunColor", glm::vec4(sunColor, 1));
    m->SetColor("_SunAngles", glm::vec4(sunAngles, 0, 0));
    // Fog takes the horizon colour, so distant things fade into the sky behind them.
    m->SetColor("_FogColor", glm::vec4(horizon, 1));
    m->SetFloat("_FogDensity", fogDensity);
    m->SetColor("_AmbientColor", glm::vec4(ambient, 1));
    return m;
}

bool SkyMood::Apply(const Material& skybox, Light* sun) {
    // This one property marks a material as carrying a mood; without it, nothing is changed.
    if (!skybox.HasProperty("_FogDensity")) return false;
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogMode = FogMode::ExponentialSquared;
    rs.fogDensity = std::max(0.0f, skybox.GetFloat("_FogDensity"));
    rs.fogColor = skybox.GetColor("_FogColor");
    rs.ambientLight = skybox.GetColor("_AmbientColor");
    // The sun may be null; fog and ambient light are set all the same.
    if (sun) {
        sun->color = skybox.GetColor("_SunColor");
        glm::vec4 a = skybox.GetColor("_SunAngles");
        sun->transform().SetEulerAngles({a.x, a.y, 0});
    }
    return true;
}

}  // namespace vorn

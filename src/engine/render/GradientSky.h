#pragma once
// The sky the renderer draws behind everything: a gradient from the ground colour below the
// horizon through the horizon colour to the sky colour overhead, with the sun (the main directional
// light's direction and colour) as a disc and glow. Its colours come from the skybox material of
// RenderSettings, by these property names; the light, fog and ambient take their mood from them.
//
//   "_SkyColor"      overhead            (default: the material's colour)
//   "_HorizonColor"  at the horizon      (default: a paler mix of the sky colour)
//   "_GroundColor"   below the horizon   (default: a dark mix of the horizon colour)
//   "_SunSize"       sun disc size, 0..1 (default 0.04; 0 hides the sun)
//   "_Exposure"      brightness factor   (default 1)
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/ui/Material.h"

namespace vorn {

struct SkyColors {
    glm::vec3 sky{0.32f, 0.55f, 0.86f};
    glm::vec3 horizon{0.75f, 0.84f, 0.92f};
    glm::vec3 ground{0.32f, 0.3f, 0.27f};
    float sunSize = 0.04f;
    float exposure = 1;
};

class GradientSky {
public:
    static constexpr const char* kShader = "Skybox/Gradient";

    static std::shared_ptr<Material> Make(std::string name, const glm::vec3& sky, const glm::vec3& horizon,
                                          const glm::vec3& ground, float sunSize = 0.04f);
    // The colours of a skybox material, without warnings for the properties it leaves out.
    static SkyColors ColorsOf(const Material& material);
};

}  // namespace vorn

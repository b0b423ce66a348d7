/*
 * Writes sky colours into a skybox material and reads them back, the two directions agreeing only
 * through the property names. Reading works on the material's colour and float maps directly and
 * fills gaps from values it has already resolved.
 */
#include "engine/render/GradientSky.h"

#include <algorithm>
#include <cmath>

namespace vorn {

std::shared_ptr<Material> GradientSky::Make(std::string name, const glm::vec3& sky, const glm::vec3& horizon,
                                            const glm::vec3& ground, float sunSize) {
    auto m = std::make_shared<Material>(std::move(name), kShader);
    m->SetColor("_SkyColor", glm::vec4(sky, 1));
    m->SetColor("_HorizonColor", glm::vec4(horizon, 1));
    m->SetColor("_GroundColor", glm::vec4(ground, 1));
    m->SetFloat("_SunSize", sunSize);
    m->SetFloat("_Exposure", 1);
    return m;
}

SkyColors GradientSky::ColorsOf(const Material& m) {
    SkyColors c;
    auto color = [&](const char* name, glm::vec3& out) {
        auto it = m.colors().find(name);
        if (it == m.colors().end()) return false;
        out = glm::vec3(it->second);
        return true;
    };
    // The order matters, as each fallback uses the colour before it. A lone sky grey of 0.2 gives
    // a horizon of 0.2 * 0.55 + 0.45 = 0.56 and a ground of 0.224.
    if (!color("_SkyColor", c.sky)) c.sky = glm::vec3(m.color);
    if (!color("_HorizonColor", c.horizon)) c.horizon = glm::mix(c.sky, glm::vec3(1), 0.45f);
    if (!color("_GroundColor", c.ground)) c.ground = c.horizon * 0.4f;
    if (auto it = m.floats().find("_SunSize"); it != m.floats().end()) c.sunSize = std::clamp(it->second, 0.0f, 1.0f);
    if (auto it = m.floats().find("_Exposure"); it != m.floats().end()) c.exposure = std::clamp(it->second, 0.0f, 8.0f);
    return c;
}

}  // namespace vorn

#pragma once
// Scene-wide look, one per engine (Engine::renderSettings): sky, fog and ambient light. Scene
// builders set it from the sky content; a renderer reads it each frame.
#include <glm/glm.hpp>
#include <memory>

namespace vorn {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    std::shared_ptr<Material> skybox;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;  // linear fog
    float fogEndDistance = 300;
    glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1};

    // The running engine's settings, for game code.
    static RenderSettings& Current();
};

}  // namespace vorn

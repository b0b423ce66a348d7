#pragma once
// The mood of a sky: besides the gradient, the sun's colour and angle, the fog and the ambient
// light that go with it. A mood travels on its skybox material (as the properties below), so
// whoever swaps RenderSettings::skybox swaps the mood too; SkyMoodFollower applies it.
//
//   "_SunColor"    the sun's colour          "_SunAngles"  its Euler angles (x, y) in degrees
//   "_FogColor"    fog colour                "_FogDensity" exponential-squared density
//   "_AmbientColor" the ambient light
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace vorn {

class Light;
class Material;

struct SkyMood {
    glm::vec3 sky, horizon, ground;
    glm::vec3 sunColor;
    glm::vec2 sunAngles;
    float sunSize;
    float fogDensity;
    glm::vec3 ambient;

    // The four skies of the game: 0 day, 1 sunset, 2 night, 3 mist (others are clamped).
    static const SkyMood& Preset(int sky);
    // A gradient skybox material carrying the mood.
    static std::shared_ptr<Material> MakeSky(int sky);
    std::shared_ptr<Material> MakeSky(const std::string& name) const;
    // Puts a skybox material's mood into the running engine's RenderSettings and onto the sun
    // (its colour and direction; its intensity stays as the game set it). False when the
    // material carries no mood.
    static bool Apply(const Material& skybox, Light* sun);
};

}  // namespace vorn

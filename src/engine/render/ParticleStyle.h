#pragma once
// How a ParticleSystem's particles look and move; the system itself only keeps the play state.
// A system without a style draws as soft white puffs. Read by the renderer's particle simulation
// each frame, so changes show at once.
#include <glm/glm.hpp>

#include "engine/objects/Component.h"

namespace vorn {

class ParticleStyle final : public Component {
public:
    float rate = 30;  // particles per second while the system emits
    float lifetime = 1;  // seconds each particle lives
    float speed = 3;  // units per second along the object's forward at birth
    float spread = 20;  // half-angle of the cone they leave in, degrees
    float startSize = 0.4f;
    float endSize = 1.2f;
    glm::vec4 startColor{1, 1, 1, 0.7f};
    glm::vec4 endColor{1, 1, 1, 0};
    glm::vec3 gravity{0};  // world units per second squared
    bool additive = false;  // glows (flames, sparks) instead of covering (smoke, dust)
    bool localSpace = false;  // particles ride along with the object (a flame on an exhaust)
    int maxParticles = 400;
};

}  // namespace vorn

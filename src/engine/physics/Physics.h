#pragma once
// Static facade over the running engine's physics world, for game code.
#include <glm/glm.hpp>
#include <limits>

#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace vorn {

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The closest hit along the ray within maxDistance on the mask's layers. Rays that start
    // inside a collider do not hit it; triangle meshes are hit from their front side only;
    // triggers only when asked for.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        LayerMask layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Applies Transform changes made by code to the world now (steps and queries do it anyway).
    static void SyncTransforms();
};

}  // namespace vorn

#pragma once
// Whether a camera shows the road ahead of a car: a point projects inside the frame (clear of
// the top band where the HUD sits) and above the car's silhouette, the screen rectangle of its
// body box as drawn. For the chase camera's tests in the engine and in the levels.
#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/VehicleController.h"

namespace vorn::test {

struct RoadAheadView {
    bool inFrame = false;
    bool aboveCar = false;
    glm::vec2 point{0};  // normalised device coordinates of the point
    float carTop = -1;  // the silhouette's top, same coordinates
    std::string Describe() const {
        return "point at (" + std::to_string(point.x) + ", " + std::to_string(point.y) + "), car's top at " +
            std::to_string(carTop);
    }
};

inline RoadAheadView SeeRoadAhead(const Camera& camera, const VehicleController& car, const glm::vec3& point,
                                  float aspect = 16.0f / 9.0f) {
    RoadAheadView out;
    glm::mat4 vp = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    auto project = [&](const glm::vec3& p, bool& inFront) {
        glm::vec4 c = vp * glm::vec4(p, 1);
        inFront = c.w > 1e-4f;
        return inFront ? glm::vec2(c) / c.w : glm::vec2(0);
    };
    bool front = false;
    out.point = project(point, front);
    // The HUD's bar runs along the top: the point must show below it.
    out.inFrame = front && std::abs(out.point.x) < 0.95f && out.point.y > -0.95f && out.point.y < 0.75f;
    const BoxCollider* body = car.GetComponentInChildren<BoxCollider>();
    if (!body) return out;
    // The car as the frame draws it, between its last two steps.
    std::vector<PhysicsWorld::DrawnOffset> drawn;
    Engine& engine = Engine::Current();
    if (PhysicsWorld* physics = engine.physicsIfMade())
        physics->DrawnOffsets(static_cast<float>(engine.time.StepFraction()), drawn);
    const glm::mat4 toWorld = PhysicsWorld::DrawnMatrix(body->transform(), drawn);
    glm::vec3 h = body->size * 0.5f;
    float top = -1e9f;
    bool all = true;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        bool f = false;
        glm::vec2 s = project(glm::vec3(toWorld * glm::vec4(body->center + corner, 1)), f);
        all = all && f;
        top = std::max(top, s.y);
    }
    out.carTop = all ? top : 1e9f;
    out.aboveCar = front && out.point.y > out.carTop + 0.02f;
    return out;
}

}  // namespace vorn::test

#pragma once
// Keeps a jumping vehicle landable: after it has been airborne for initialDelay, its rotation is
// held by code instead of physics and eases toward its heading, pitched parallel to the ground
// below (2° nose-down) with no roll. Touching down, or losing sight of the ground, releases it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "engine/physics/Layers.h"
#include "game/gameplay/UpdateMode.h"

namespace vorn {

class GameObject;
class Rigidbody;

class AngleAdjuster final : public Behaviour {
public:
    Ref<GameObject> carDirection;  // created when empty
    float initialDelay = 1;  // seconds airborne before correcting
    float adjustSpeed = 5;
    float safeDistance = 1.5f;  // height from which the vehicle counts as airborne
    LayerMask detectionLayer = Layers::kDefaultRaycastLayers;
    UpdateMode updateMode = UpdateMode::perFrame;
    float maxRayLength = 100;
    float delayBefore = 0;
    float groundDistance = 0;
    float leftAngle = 0;
    float forwardAngle = 0;
    glm::quat targetRotation{1, 0, 0, 0};
    Ref<Rigidbody> _Rigid;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Adjust(float dt);
};

}  // namespace vorn

#pragma once
// Sets a vehicle's light intensities every frame and switches its headlights on 0.2 s (scaled)
// after the vehicle is enabled, once per enabling. Enabled without a follow camera, it finds the
// scene's chase camera and turns its view to 215° round the car, so the car is first seen from
// its front; the camera swings back behind once the car drives.
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class ChaseCamera;
class VehicleController;
class VehicleLight;

class LightManager final : public Behaviour {
public:
    static constexpr float kHeadLightDelay = 0.2f;
    static constexpr float kFollowCameraOrbit = 215;

    std::vector<Ref<VehicleLight>> forntlights;
    std::vector<Ref<VehicleLight>> backlights;
    float frontLigthIntensity = 2;
    float backLightIntensity = 2;
    float lightDelay = 0;  // seconds since enabled, capped
    Ref<VehicleController> carController;  // found under the object when empty
    Ref<ChaseCamera> followCamera;  // found in the scene when empty

    void OnEnable() override;
    void Update() override;
};

}  // namespace vorn

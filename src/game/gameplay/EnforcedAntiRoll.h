#pragma once
// Keeps a long jump landable: once all wheels have been off the ground for a while with the nose
// tipped, it stops the body's spin and eases it level with the ground it is about to hit, keeping
// the heading. Touching down ends the correction at once.
#include <cstdint>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "engine/physics/Layers.h"

namespace vorn {

class VehicleController;
class WheelCollider;

class EnforcedAntiRoll final : public Behaviour {
public:
    Ref<VehicleController> playerCar;  // own one when empty
    LayerMask groundLayer = Layers::kDefaultRaycastLayers;
    bool fixAutomatically = true;
    float airTimeRequiredForActivation = 1;  // seconds
    float lastAirTime = 0;
    float airTime = 0;
    bool fixingRot = false;

    // On demand, when the automatic mode is off.
    void FixRotation();
    bool IsInAir() const;

    void Start() override;
    void Update() override;

private:
    Routine FixRotationCoroutine();
    void BeginFix();

    // The car's wheels as last found, kept while nothing was added, removed or re-parented.
    mutable std::vector<Ref<WheelCollider>> wheels_;
    mutable Ref<VehicleController> wheelsOf_;
    mutable std::uint64_t wheelsFoundAt_ = 0;
};

}  // namespace vorn

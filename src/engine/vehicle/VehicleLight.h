#pragma once
// A light of a vehicle, driving the engine Light on its object (added when missing).
//
// A head light shines at frontLightIntensity while the vehicle's low-beam head lights are on. A
// brake light glows at backLightIntensity while braking, and at tailLightFraction of it when
// the head lights are on. A reverse light shines at backLightIntensity while reversing. Changes
// ease in over `inertia` seconds. The light stands still while the vehicles are halted. A lamp
// lens (a MeshRenderer on the same object) glows brighter as its light comes on.
#include <glm/glm.hpp>
#include <memory>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class Light;
class Material;
class MeshRenderer;
class VehicleController;

enum class VehicleLightType { HeadLight, BrakeLight, ReverseLight };

class VehicleLight final : public Behaviour {
public:
    VehicleLightType lightType = VehicleLightType::HeadLight;
    float frontLightIntensity = 2;
    float backLightIntensity = 2;
    float tailLightFraction = 0.3f;
    float inertia = 0.1f;
    Ref<VehicleController> vehicle;  // the one above it when empty

    Light* light() const;
    float targetIntensity() const;

    void Awake() override;
    void Update() override;

private:
    // The vehicle above it, kept while it stays above (looked up again when gone or moved).
    VehicleController* Owner() const;
    mutable Ref<VehicleController> owner_;
    // The light and the lens on this object, kept while they stay (looked up again when gone);
    // a lens is looked for each frame while there is none.
    Ref<Light> light_;
    Ref<MeshRenderer> lens_;
    // The lens's material and the glow last written to it: a lamp at rest is not rewritten each
    // frame (a look-up by name in the material's properties).
    std::shared_ptr<Material> lensMaterial_;
    glm::vec4 lensEmission_{-1};
};

}  // namespace vorn

/*
 * Fades a car lamp's light toward the brightness its vehicle's state calls for, and makes the lens
 * glow to match. Each frame the owning vehicle is resolved, its headlight, braking or reversing
 * state gives a target, and the intensity moves toward it. The lens follows the faded intensity,
 * not the target, so both change together.
 */
#include "engine/vehicle/VehicleLight.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSettings.h"

namespace vorn {

Light* VehicleLight::light() const { return GetComponent<Light>(); }

// A light already on the object keeps its own settings; a created one starts dark and fades in.
void VehicleLight::Awake() {
    if (light()) return;
    Light* l = gameObject().AddComponent<Light>();
    l->type = lightType == VehicleLightType::HeadLight ? LightType::Spot : LightType::Point;
    l->range = lightType == VehicleLightType::HeadLight ? 40.0f : 4.0f;
    l->color = lightType == VehicleLightType::HeadLight ? glm::vec4(1, 0.96f, 0.85f, 1)
        : lightType == VehicleLightType::BrakeLight     ? glm::vec4(1, 0.05f, 0.05f, 1)
                                                        : glm::vec4(1, 1, 1, 1);
    l->intensity = 0;
}

VehicleController* VehicleLight::Owner() const {
    if (vehicle) return vehicle.get();
    VehicleController* v = owner_.get();
    // Reparenting the lamp makes the cached owner stale, so it is looked up again.
    if (!v || !transform().IsChildOf(v->transform())) {
        v = GetComponentInParent<VehicleController>();
        owner_ = v;
    }
    return v;
}

float VehicleLight::targetIntensity() const {
    VehicleController* v = Owner();
    if (!v) return 0;
    switch (lightType) {
        case VehicleLightType::HeadLight: return v->lowBeamHeadLightsOn ? frontLightIntensity : 0;
        case VehicleLightType::BrakeLight:
            if (v->braking()) return backLightIntensity;
            return v->lowBeamHeadLightsOn ? backLightIntensity * tailLightFraction : 0;
        // Stays dark while the car still rolls forward at 0.5 m/s or more with reverse selected.
        case VehicleLightType::ReverseLight: return v->reversing() && v->forwardSpeed() < 0.5f ? backLightIntensity : 0;
    }
    return 0;
}

void VehicleLight::Update() {
    if (!light_) light_ = light();
    Light* l = light_.get();
    if (!l) return;
    Engine& e = Engine::Current();
    if (e.vehicleSettings().Halted()) return;
    float target = targetIntensity();
    float dt = static_cast<float>(e.time.DeltaTime());
    // With inertia 0.2 and a 0.02 s frame, t is 0.1: a tenth of the remaining gap closes. The
    // clamp stops long frames overshooting.
    float t = inertia > 0 ? std::clamp(dt / inertia, 0.0f, 1.0f) : 1.0f;
    l->intensity += (target - l->intensity) * t;
    // A lamp lens on the same object glows with the light: dim when off, bright when lit.
    if (!lens_) lens_ = GetComponent<MeshRenderer>();
    if (MeshRenderer* lens = lens_.get(); lens && !lens->materials.empty()) {
        float top = lightType == VehicleLightType::HeadLight ? frontLightIntensity : backLightIntensity;
        float k = top > 0 ? std::clamp(l->intensity / top, 0.0f, 1.0f) : 0.0f;
        const std::shared_ptr<Material>& shown = lens->materials.front();
        // Skips the write once the glow has settled; a swapped material fails the pointer test and
        // is set again.
        if (shown && shown == lensMaterial_ &&
            glm::vec4(glm::vec3(shown->color) * (0.3f + 1.2f * k), 1) == lensEmission_)
            return;
        if (auto m = lens->material()) {
            lensEmission_ = glm::vec4(glm::vec3(m->color) * (0.3f + 1.2f * k), 1);
            m->SetColor("_EmissionColor", lensEmission_);
            lensMaterial_ = m;
        }
    }
}

}  // namespace vorn

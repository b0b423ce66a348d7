/*
 * Each enabling turns the low beams off and restarts a countdown, which Update runs to its end
 * once. The intensities are written on every frame, so a changed field reaches the lights at the
 * next Update.
 */
#include "game/gameplay/LightManager.h"

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/time/Time.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleLight.h"

namespace vorn {

void LightManager::OnEnable() {
    lightDelay = 0;
    if (!carController) carController = GetComponentInChildren<VehicleController>();
    if (!followCamera) {
        followCamera = FindObjectOfType<ChaseCamera>();
        // The orbit is set only when the camera is found here; a later enabling with followCamera
        // still filled leaves the view alone.
        if (followCamera) followCamera->orbitAngleOffset = kFollowCameraOrbit;
    }
    if (carController) carController->lowBeamHeadLightsOn = false;
}

void LightManager::Update() {
    for (auto& l : forntlights)
        if (l) l->frontLightIntensity = frontLigthIntensity;
    for (auto& l : backlights)
        if (l) l->backLightIntensity = backLightIntensity;
    if (lightDelay < kHeadLightDelay) {
        lightDelay += static_cast<float>(Time::deltaTime());
        if (lightDelay >= kHeadLightDelay) {
            lightDelay = 2;  // done for this enabling
            if (carController) carController->lowBeamHeadLightsOn = true;
        }
    }
}

}  // namespace vorn

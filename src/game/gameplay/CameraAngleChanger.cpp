/*
 * Runs a timed slow-motion camera sequence, with canDetect as its latch: OnTriggerEnter clears it
 * and starts the reset routine, LateUpdate works only while it is clear, and ResetCamera sets it
 * again. The chase camera's pivot moves at once, while the cut to the side camera is decided frame
 * by frame from whether the car is grounded.
 */
#include "game/gameplay/CameraAngleChanger.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/gameplay/Vorn_GameController.h"

namespace vorn {

void CameraAngleChanger::Start() {
    playerCamera = FindObjectOfType<ChaseCamera>();
    gameController = FindObjectOfType<Vorn_GameController>();
}

void CameraAngleChanger::SetFollowing(bool on) {
    // Without stopFollowing there is never a cut, so cutAway_ stays false and neither camera is
    // switched.
    if (!stopFollowing || !playerCamera) return;
    cutAway_ = !on;
    if (Camera* cam = playerCamera->camera()) cam->SetEnabled(on);
    if (sideCamera) sideCamera->SetActive(!on);
}

void CameraAngleChanger::OnTriggerEnter(Collider& other) {
    if (!canDetect) return;
    Transform* root = other.transform().root();
    if (!root || !root->gameObject().CompareTag("Player")) return;
    // Cleared first so that another collider of the same car cannot start a second sequence and a
    // second reset.
    canDetect = false;
    Time::SetTimeScale(slowDownTimeScale);

    Transform* pose = nullptr;
    if (!cameraPositionsToReach.empty()) {
        int i = Random::Range(0, static_cast<int>(cameraPositionsToReach.size()));
        pose = cameraPositionsToReach[static_cast<std::size_t>(i)].get();
    } else {
        Log::warning("CameraAngleChanger " + gameObject().name + " has no camera positions to reach");
    }
    // The side camera waits for the car to leave the ground (LateUpdate).
    if (playerCamera && pose) playerCamera->SetPivot(pose->localPosition(), pose->localRotation());
    StartRoutine(ResetAfter(resetTime), "ResetCamera");

    if (gameController && !voiceOvers.empty()) {
        // Only three captions exist: clips past the third are never drawn.
        int count = std::min(static_cast<int>(voiceOvers.size()), kMaxVoiceOvers);
        // One index picks both clip and caption, so they must be in the same order; with five
        // clips the count is 3. An empty slot shows nothing.
        randomIndex = Random::Range(0, count);
        if (const auto& clip = voiceOvers[static_cast<std::size_t>(randomIndex)])
            gameController->ShowVoiceOverText(randomIndex, clip);
    }
}

Routine CameraAngleChanger::ResetAfter(double seconds) {
    co_await WaitSeconds(seconds);
    ResetCamera();
}

void CameraAngleChanger::LateUpdate() {
    if (canDetect || !playerCamera) return;
    VehicleController* car = playerCamera->target();
    if (stopFollowing) {
        // With no target car this is false, which brings the chase camera back.
        bool flying = car && !car->isGrounded();
        if (flying != cutAway_) SetFollowing(!flying);
    }
    if (sideCamera && car) sideCamera->transform().LookAt(car->transform().position());
}

void CameraAngleChanger::ResetCamera() {
    if (playerCamera) playerCamera->ResetPivot();
    Time::SetTimeScale(1);
    canDetect = true;
    // Needed even if the car is still flying: LateUpdate stops once canDetect is true and would
    // leave the side camera on.
    SetFollowing(true);
}

}  // namespace vorn

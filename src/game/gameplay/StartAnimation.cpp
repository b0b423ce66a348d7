/*
 * Runs the intro before the drive: Start hides the driving controls and, in race mode, places
 * opponents that cannot drive yet. StartAnim and SwitchCamera then step through the sounds and
 * cameras, with soundCount and camCount keeping the place. EnableCameras ends the intro by
 * restoring the main camera and the controls, releasing the opponents and deactivating this
 * object.
 */
#include "game/gameplay/StartAnimation.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/GameManager.h"
#include "game/core/Vorn_SaveLoad.h"

namespace vorn {

void StartAnimation::Start() {
    // The flag lives on the shared GameManager, so progress is not loaded again once it has been
    // set.
    if (!GameManager::Instance().Initialized) InitializeGame();
    if (VehicleControls) VehicleControls->SetActive(false);
    if (GameManager::Instance().currentMode == kRaceMode) CreateOpponents();
}

void StartAnimation::InitializeGame() {
    Vorn_SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
}

void StartAnimation::CreateOpponents() {
    // Prefabs and spawn points pair up by index and the shorter list sets the limit: five prefabs
    // with three points give at most three cars. A pair with an empty half is skipped without
    // shifting the others.
    for (std::size_t i = 0; i < aiPrefabs.size() && i < aiSpawnPoints.size(); ++i) {
        Transform* at = aiSpawnPoints[i].get();
        if (!aiPrefabs[i] || !at) continue;
        GameObject* car = Instantiate(aiPrefabs[i], at->position(), at->rotation());
        if (!car) continue;
        if (auto* vc = car->GetComponent<VehicleController>())
            vc->canControl = false;  // waits at the start until the hand-over
        else
            Log::warning("StartAnimation: opponent " + car->name + " has no VehicleController to hold");
        aiCars.emplace_back(car);
    }
}

void StartAnimation::StartAnim() {
    if (_MainCam) _MainCam->SetEnabled(false);
    PlaySound();
}

void StartAnimation::SwitchCamera() {
    if (_MainCam) _MainCam->SetEnabled(false);
    camCount += 1;
    const int count = static_cast<int>(_AnimCams.size());
    // The upper bound includes count, so one cut past the end still turns the last camera off:
    // with three cameras, camCount 3 hides camera 2 and shows no other.
    if (camCount >= 1 && camCount <= count) {
        if (GameObject* previous = _AnimCams[static_cast<std::size_t>(camCount - 1)].get()) previous->SetActive(false);
    }
    if (camCount < count) {
        if (GameObject* cam = _AnimCams[static_cast<std::size_t>(camCount)].get()) cam->SetActive(true);
    }
    // The cut's sound follows after soundDelay; when the object is inactive, no routine is started
    // and soundCount stays where it is.
    if (gameObject().activeInHierarchy()) StartRoutine(PlayNow(), "PlayNow");
}

Routine StartAnimation::PlayNow() {
    co_await WaitSeconds(soundDelay);
    PlaySound();
}

void StartAnimation::PlaySound() {
    if (soundCount >= 0 && soundCount < static_cast<int>(_Sounds.size())) {
        if (AudioSource* s = _Sounds[static_cast<std::size_t>(soundCount)].get()) s->Play();
    }
    // Advances even when the slot is empty, so a missing source costs its own turn and the later
    // sounds keep theirs.
    soundCount += 1;
}

void StartAnimation::EnableCameras() {
    for (auto& cam : _AnimCams)
        if (cam) cam->SetActive(false);
    if (_MainCam) _MainCam->SetEnabled(true);
    if (VehicleControls) {
        VehicleControls->SetActive(true);
        isRaceStart = true;
    }
    if (GameManager::Instance().currentMode == kRaceMode) {
        for (auto& car : aiCars) {
            // An opponent may have been removed since it was created, so its reference is tested
            // before use.
            if (!car) continue;
            if (auto* vc = car->GetComponent<VehicleController>()) vc->canControl = true;
        }
    }
    gameObject().SetActive(false);
}

}  // namespace vorn

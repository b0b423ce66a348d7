/*
 * Start collects the references and triggers this object's own animator by rank, and each later
 * SwitchCamera call poses the car and moves the cut on by one. camCount is the place in the camera
 * list that SwitchCamera and ManageCameras share. The rank is read afresh through Won at each use,
 * not stored.
 */
#include "game/gameplay/FinishAnimation.h"

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/GameManager.h"

namespace vorn {

bool FinishAnimation::Won() { return GameManager::Instance().playerRank == 1; }

void FinishAnimation::Start() {
    if (auto* chase = FindObjectOfType<ChaseCamera>()) _MainCam = chase->GetComponentInChildren<Camera>(true);
    playerCar = VehicleController::ActivePlayer();
    if (carDriver) driverAnimator = carDriver->GetComponentInChildren<Animator>(true);
    m_Animator = GetComponentInChildren<Animator>(true);
    if (m_Animator) m_Animator->SetTrigger(Won() ? "IsWin" : "IsDefeat");
}

void FinishAnimation::SwitchCamera() {
    if (_MainCam) _MainCam->SetEnabled(false);
    if (VehicleController* car = playerCar.get()) {
        // The display pose: the car point's parent (the point itself when it has none).
        Transform* pose = carPoint ? (carPoint->parent() ? carPoint->parent() : carPoint.get()) : nullptr;
        if (pose) {
            glm::vec3 at = pose->position() + glm::vec3(0, kDisplayHeight, 0);
            car->transform().SetPositionAndRotation(at, pose->rotation());
            // The body gets the same pose as the transform, so that the physics side does not hold
            // on to the old place. Its speed and spin are cleared before it is frozen, and all of
            // this is repeated at each cut.
            if (Rigidbody* body = car->rigidbody()) {
                body->SetPosition(at);
                body->SetRotation(pose->rotation());
                body->SetVelocity(glm::vec3(0));
                body->SetAngularVelocity(glm::vec3(0));
                body->constraints = kFreezeAll;
            }
        }
    }
    if (carDriver) carDriver->SetActive(true);
    camCount += 1;
    if (driverAnimator) {
        if (Won()) {
            driverAnimator->SetTrigger("IsWin");
            ManageCameras(victoryCams);
        } else {
            driverAnimator->SetTrigger("IsDefeat");
            ManageCameras(defeatCams);
        }
    }
}

// camCount starts at -1, so the first cut makes it 0 and turns on camera 0. With three cameras,
// the second cut turns 0 off and 1 on, and the third turns 1 off and 2 on. From the fourth on both
// tests fail and camera 2 stays. An empty list changes nothing.
void FinishAnimation::ManageCameras(const std::vector<Ref<GameObject>>& cams) {
    const int count = static_cast<int>(cams.size());
    if (camCount > 0 && camCount < count) {
        if (GameObject* previous = cams[static_cast<std::size_t>(camCount - 1)].get()) previous->SetActive(false);
    }
    if (camCount < count) {
        if (GameObject* cam = cams[static_cast<std::size_t>(camCount)].get()) cam->SetActive(true);
    }
}

}  // namespace vorn

#pragma once
// The victory or defeat sequence at the finish. It sits on a child of the level's finish object,
// inactive until the player's finish activates it; its first frame picks the sequence by the
// player's rank ("IsWin" for first place, else "IsDefeat"), and an animation timeline calls
// SwitchCamera once per cut: the player's car is shown frozen at the display pose with the driver
// beside it, and the victory or defeat cameras take turns, the last one staying on.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"

namespace vorn {

class VehicleController;

class FinishAnimation final : public Behaviour {
public:
    static constexpr float kDisplayHeight = 1.35f;

    // Designer-set.
    Ref<Transform> carPoint;  // its parent gives the display pose
    Ref<GameObject> carDriver;
    std::vector<Ref<GameObject>> victoryCams;
    std::vector<Ref<GameObject>> defeatCams;

    // Set by code.
    Ref<Camera> _MainCam;
    Ref<VehicleController> playerCar;
    Ref<Animator> m_Animator;
    Ref<Animator> driverAnimator;
    int camCount = -1;

    void Start() override;

    void SwitchCamera();
    void ManageCameras(const std::vector<Ref<GameObject>>& cams);

private:
    static bool Won();
};

}  // namespace vorn

/*
 * Decides on every update whether the player is driving, writes the answer to the device's pointer
 * flag, and clears that flag when the component is disabled.
 */
#include "game/presentation/DrivingPointer.h"

#include "engine/Engine.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/gameplay/Vorn_GameController.h"

namespace vorn {

bool DrivingPointer::Driving(const Gameplay_UI& ui, double timeScale, bool finished) {
    // Put as a negation so that a time scale of zero, a negative one or NaN all count as not
    // driving.
    if (!(timeScale > 0) || finished) return false;
    // Panel references that are not set are skipped, so a scene may leave some out.
    for (const Ref<GameObject>* panel : {&ui.pausePanel, &ui.EnvironmentUnlockPanel, &ui.levelCompletePanel,
                                         &ui.gameCompletePanel, &ui.levelFailPanel, &ui.loadingPanel, &ui.revivePanel})
        if (*panel && (*panel)->activeInHierarchy()) return false;
    return true;
}

void DrivingPointer::Update() {
    // Without a controller the answer is false and the pointer stays visible.
    bool driving =
        controller && Driving(controller->gameplay_UI, Time::timeScale(), GameManager::Instance().isFinished);
    Engine::Current().device.hidePointerWhenIdle = driving;
}

void DrivingPointer::OnDisable() { Engine::Current().device.hidePointerWhenIdle = false; }

}  // namespace vorn

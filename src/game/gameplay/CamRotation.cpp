/*
 * Asks the chase camera to turn by `speed` on each frame in which the drag area is present and not
 * pressed.
 */
#include "game/gameplay/CamRotation.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/TouchDragArea.h"
#include "engine/vehicle/ChaseCamera.h"

namespace vorn {

void CamRotation::Start() { mobileUIDrag = GetComponent<TouchDragArea>(); }

void CamRotation::Update() {
    if (!mobileUIDrag || mobileUIDrag->pressed() || !cC_Camera) return;
    cC_Camera->AutoRotate(speed);
}

}  // namespace vorn

/*
 * Deactivates its own object, without destroying it, when it meets a collider tagged "DeadZone".
 */
#include "game/gameplay/HurdleDisabler.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"

namespace vorn {

void HurdleDisabler::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("DeadZone")) gameObject().SetActive(false);
}

}  // namespace vorn

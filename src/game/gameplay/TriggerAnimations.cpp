#include "game/gameplay/TriggerAnimations.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/presentation/MRS_Manager.h"

namespace vorn {

void TriggerAnimations::Start() {
    if (!mRS_Manager) return;
    mRS_Manager->gameObject().SetActive(false);
    mRS_Manager->SetEnabled(false);
}

void TriggerAnimations::OnTriggerEnter(Collider& other) {
    // The player's tag sits on the car's root; its body collider may be a child.
    bool player = other.gameObject().CompareTag("Player");
    if (Rigidbody* body = other.attachedRigidbody()) player = player || body->gameObject().CompareTag("Player");
    if (!player || !mRS_Manager) return;
    mRS_Manager->gameObject().SetActive(true);
    mRS_Manager->SetEnabled(true);
}

}  // namespace vorn

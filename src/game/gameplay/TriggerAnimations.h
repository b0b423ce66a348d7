#pragma once
// Keeps a tween-animated prop hidden until the player drives into this trigger, then shows it and
// lets its tweens play. It never hides the prop again.
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class MRS_Manager;

class TriggerAnimations final : public Behaviour {
public:
    Ref<MRS_Manager> mRS_Manager;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace vorn

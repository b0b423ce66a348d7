#pragma once
// Takes an obstacle out of the level once it has fallen into a dead zone.
#include "engine/objects/Behaviour.h"

namespace vorn {

class HurdleDisabler final : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace vorn

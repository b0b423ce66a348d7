#pragma once
// Switches a list of objects on one by one, a real-time `delayValue` apart, then removes its own
// object (and everything under it).
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/routines/Routine.h"

namespace vorn {

class EnableComponentsInOrder final : public Behaviour {
public:
    float delayValue = 0.02f;  // real seconds between two objects
    std::vector<Ref<GameObject>> componentsToEnableWithDelay;
    WaitRealSeconds delay{0.02};  // made once on the first frame and reused

    void Start() override;

private:
    Routine EnableInOrder();
};

}  // namespace vorn

#pragma once
// Shows one object of a group, chosen at random, each time it is enabled.
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class GameObject;

class RandomActivate final : public Behaviour {
public:
    std::vector<Ref<GameObject>> btnsList;

    void OnEnable() override;
};

}  // namespace vorn

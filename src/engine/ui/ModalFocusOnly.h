#pragma once
// Marks a scene where the keys and the controller drive a car: keyboard and controller focus
// (UiFocus) then lives only inside the topmost of these panels that shows (pause, results), never
// on the heads-up controls, so the arrows steer and the south button boosts instead of pressing
// what the focus is on. With none of them showing there is no focus.
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace vorn {

class ModalFocusOnly final : public Behaviour {
public:
    std::vector<Ref<GameObject>> panels;
};

}  // namespace vorn

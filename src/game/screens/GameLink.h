#pragma once
// A control that opens one fixed, designer-set address with the engine's URL opener.
#include <string>

#include "engine/objects/Behaviour.h"

namespace vorn {

class GameLink final : public Behaviour {
public:
    std::string gameLink;

    void OpenLink();
};

}  // namespace vorn

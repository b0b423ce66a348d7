#pragma once
// What the primary network hands its initialisation callback. The game does not look inside.
#include <string>

namespace vorn {

struct InitializationStatus {
    bool ready = true;
    std::string description;
};

}  // namespace vorn

#pragma once
// The arguments of a primary network event that carries nothing more than a description.
#include <string>

namespace vorn {

struct AdEventArgs {
    std::string text;
    const std::string& ToString() const { return text; }
};

}  // namespace vorn

#pragma once
// What goes with a load of the primary network. The game always sends an empty one.
#include <string>
#include <vector>

namespace vorn {

struct AdRequest {
    std::vector<std::string> keywords;
};

}  // namespace vorn

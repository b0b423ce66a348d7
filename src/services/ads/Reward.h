#pragma once
// What a rewarded ad of the primary network says the player earned.
#include <string>

namespace vorn {

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

}  // namespace vorn

#pragma once
// What an offer of the offer wall grants.
namespace vorn {

enum class RewardType : int { coinsBoost = 0, revivePlayer = 1, skipLevel = 2 };

}  // namespace vorn

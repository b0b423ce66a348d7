#pragma once
// How a vehicle is bought. Vehicle selection uses none and withCoins; withVideo is kept for
// designer data that names it and is treated like none by the coin purchase.
namespace vorn {

enum class UnlockType : int { none = 0, withCoins = 1, withVideo = 2 };

}  // namespace vorn

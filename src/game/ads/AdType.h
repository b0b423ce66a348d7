#pragma once
// Whether the ad manager asks the networks for their test ads or for the game's live ones.
namespace vorn {

enum class AdType : int { TestAds = 0, LiveAds = 1 };

}  // namespace vorn

#pragma once
// The ad facade the screens call. Stateless: every operation checks the network, the remote
// switches (when their manager exists) and the presence of the ad manager, logs what it does and
// forwards. None reports failure to the caller.
#include <functional>
#include <string>
#include <string_view>

#include "game/ads/PlaceholderName.h"

namespace vorn {

class Vorn_AdsManager {
public:
    static void ShowInterstitial(PlaceholderName sequenceID, const std::string& SceneName);
    static void ShowRewardedVideo(std::function<void()> rewardedFuction);
    static void ShowBanner();
    static void HideBanner();
    static void showAdaptiveBanner();

    // The member name of a placement ("LevelSelection"); the number for a value outside it.
    static std::string PlacementName(PlaceholderName id);
};

}  // namespace vorn

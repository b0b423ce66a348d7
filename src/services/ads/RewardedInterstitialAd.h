#pragma once
// A rewarded interstitial of the primary network. It exists only once loaded (the load callback
// hands it over); the reward goes to the callback given to Show.
#include <functional>
#include <string>

#include "engine/objects/Event.h"
#include "services/ads/AdError.h"
#include "services/ads/AdEventArgs.h"
#include "services/ads/AdValue.h"
#include "services/ads/Reward.h"

namespace vorn {

class RewardedInterstitialAd {
public:
    virtual ~RewardedInterstitialAd() = default;

    virtual void Show(std::function<void(const Reward&)> onReward) = 0;
    virtual void Destroy() = 0;
    virtual const std::string& unitId() const = 0;

    Event<RewardedInterstitialAd&, const AdError&> failedToPresent;
    Event<RewardedInterstitialAd&, const AdEventArgs&> presented;
    Event<RewardedInterstitialAd&, const AdEventArgs&> dismissed;
    Event<RewardedInterstitialAd&, const AdValue&> paid;
};

}  // namespace vorn

#pragma once
// A rewarded video of the primary network. Shown at most once: a second show, or a show while
// another full-screen ad is on screen, is reported as a failure to show.
#include <string>

#include "engine/objects/Event.h"
#include "services/ads/AdError.h"
#include "services/ads/AdEventArgs.h"
#include "services/ads/AdRequest.h"
#include "services/ads/Reward.h"

namespace vorn {

class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual const std::string& unitId() const = 0;

    Event<RewardedAd&, const AdEventArgs&> loaded;
    Event<RewardedAd&, const AdError&> failedToLoad;
    Event<RewardedAd&, const Reward&> earnedReward;
    Event<RewardedAd&, const AdEventArgs&> closed;
    Event<RewardedAd&, const AdError&> failedToShow;
};

}  // namespace vorn

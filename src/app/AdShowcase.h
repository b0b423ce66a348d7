#pragma once
// The ShowcaseAds scene's driver: asks the run's primary ad network (through AdServices) for a
// bottom banner and an interstitial with the published test ids, and shows the interstitial as soon
// as it is loaded, so a screenshot catches the window's ad panel over the UI showcase.
#include <memory>

#include "engine/objects/Behaviour.h"
#include "services/ads/BannerView.h"
#include "services/ads/InterstitialAd.h"

namespace vorn {

class AdShowcase final : public Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<BannerView> banner_;
    std::shared_ptr<InterstitialAd> interstitial_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the network may answer after we are gone
};

}  // namespace vorn

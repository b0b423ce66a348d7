#pragma once
// A screen's own banner: while its object is active it shows its own banner view in place of the
// ad manager's standard banner, which comes back when it is disabled.
//
// Owns its view (destroyed when disabled). Needs MyAdsManager to hide and show the standard
// banner; without one it only shows its own view.
#include <memory>
#include <string>

#include "engine/objects/Behaviour.h"
#include "game/ads/BannerTypeNative.h"
#include "services/ads/AdPosition.h"
#include "services/ads/BannerView.h"

namespace vorn {

class NativeBanner final : public Behaviour {
public:
    std::string AndroidID;  // live unit id
    AdPosition bannerPosition = AdPosition::Center;
    std::shared_ptr<BannerView> bannerView;
    BannerTypeNative _BannerType = BannerTypeNative::Adaptive;

    void RequestBanner();

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine enableRoutine();
    void HandleAdLoaded(BannerView& sender, const AdEventArgs& args);
    void HandleAdFailedToLoad(BannerView& sender, const AdError& error);
    void HandleAdOpened(BannerView& sender, const AdEventArgs& args);
    void HandleAdClosed(BannerView& sender, const AdEventArgs& args);
    void HandleAdLeftApplication(BannerView& sender, const AdEventArgs& args);

    RoutineHandle enabling_;
};

}  // namespace vorn

/*
 * Ties a banner view to the time its object is enabled. Enabling starts a timed routine that
 * requests the view and then hides the manager's standard banner; disabling stops that routine,
 * asks for the standard banner back and destroys the view. The view's events return to handlers
 * that only write to the log.
 */
#include "game/ads/NativeBanner.h"

#include "engine/Engine.h"
#include "game/ads/AdsText.h"
#include "game/ads/MyAdsManager.h"
#include "services/ads/AdServices.h"
#include "services/ads/PrimaryAdNetwork.h"

namespace vorn {

void NativeBanner::OnEnable() { enabling_ = StartRoutine(enableRoutine(), "NativeBanner.enableRoutine"); }

// The view is requested about 0.02 s after enabling and the standard banner hidden about 0.04 s
// after; disabling at 0.01 s stops the routine before either happens.
Routine NativeBanner::enableRoutine() {
    co_await WaitRealSeconds(0.02);
    RequestBanner();
    co_await WaitRealSeconds(0.02);
    if (MyAdsManager* manager = MyAdsManager::Instance()) manager->HidePrimaryBanner();
}

void NativeBanner::OnDisable() {
    // A routine of a merely disabled behaviour would still run and bring a view back after this.
    StopRoutine(enabling_);
    if (MyAdsManager* manager = MyAdsManager::Instance()) manager->ShowPrimaryBanner();
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    Log::info("This is called");
}

void NativeBanner::RequestBanner() {
    PrimaryAdNetwork* network = AdServices::Primary();
    if (!network) {
        Log::warning("ads: no primary ad network is installed; " + gameObject().name + " shows no banner");
        return;
    }
    MyAdsManager* manager = MyAdsManager::instance.get();
    if (manager && !manager->ConsentGiven()) return;  // no ad before the player agreed
    // The test id needs a registered manager set to TestAds; with no manager the live AndroidID is
    // used.
    std::string unitId =
        manager && manager->adType == AdType::TestAds ? network->TestUnitId(AdFormat::Banner) : AndroidID;
    if (bannerView) bannerView->Destroy();
    // Every type other than Banner, the default Adaptive included, gets the medium rectangle.
    AdSize size = _BannerType == BannerTypeNative::Banner ? AdSize::Banner : AdSize::MediumRectangle;
    bannerView = network->CreateBannerView(unitId, size, bannerPosition);
    Ref<NativeBanner> self(this);
    // The generic args parameter lets one wrapper serve both AdEventArgs and AdError handlers;
    // self is checked at each event, so one arriving after this behaviour is gone is dropped.
    auto bind = [self](auto handler) {
        return [self, handler](BannerView& sender, const auto& args) {
            if (NativeBanner* b = self.get()) (b->*handler)(sender, args);
        };
    };
    bannerView->loaded.AddListener(bind(&NativeBanner::HandleAdLoaded));
    bannerView->failedToLoad.AddListener(bind(&NativeBanner::HandleAdFailedToLoad));
    bannerView->opening.AddListener(bind(&NativeBanner::HandleAdOpened));
    bannerView->closed.AddListener(bind(&NativeBanner::HandleAdClosed));
    // Loading starts after the listeners are attached, so they cannot miss its answer.
    bannerView->LoadAd(AdRequest{});
}

void NativeBanner::HandleAdLoaded(BannerView& sender, const AdEventArgs&) {
    Log::info("HandleAdLoaded event received");
    Log::info("Ad Height: " + AdsNumber(sender.GetHeightInPixels()) +
              ", width: " + AdsNumber(sender.GetWidthInPixels()));
}

void NativeBanner::HandleAdFailedToLoad(BannerView&, const AdError&) {
    Log::info("HandleFailedToReceiveAd event received with message: ");
}

void NativeBanner::HandleAdOpened(BannerView&, const AdEventArgs&) { Log::info("HandleAdOpened event received"); }
void NativeBanner::HandleAdClosed(BannerView&, const AdEventArgs&) { Log::info("HandleAdClosed event received"); }
void NativeBanner::HandleAdLeftApplication(BannerView&, const AdEventArgs&) {
    Log::info("HandleAdLeftApplication event received");
}

}  // namespace vorn

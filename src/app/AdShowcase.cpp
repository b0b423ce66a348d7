/*
 * Chains the ad requests through callbacks: the network's initialization creates the banner and
 * the interstitial, and the interstitial's loaded event shows it. OnDestroy destroys whichever of
 * them exist by then.
 */
#include "app/AdShowcase.h"

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "services/ads/AdServices.h"
#include "services/ads/PrimaryAdNetwork.h"

namespace vorn {

void AdShowcase::Start() {
    PrimaryAdNetwork* network = AdServices::Primary();
    if (!network) {
        Engine::Current().log.Warning("ShowcaseAds: no primary ad network in this run");
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    network->Initialize([this, alive, network](const InitializationStatus&) {
        // The weak copy expires with this component, so a late answer returns before touching the
        // captured this.
        if (alive.expired()) return;
        banner_ = network->CreateBannerView(network->TestUnitId(AdFormat::Banner), AdSize::Banner, AdPosition::Bottom);
        banner_->LoadAd(AdRequest{});
        interstitial_ = network->CreateInterstitialAd(network->TestUnitId(AdFormat::Interstitial));
        // Added before LoadAd, so a load that finishes at once is still noticed.
        interstitial_->loaded.AddListener([](InterstitialAd& ad, const AdEventArgs&) { ad.Show(); });
        interstitial_->LoadAd(AdRequest{});
    });
}

void AdShowcase::OnDestroy() {
    *alive_ = false;
    if (banner_) banner_->Destroy();
    if (interstitial_) interstitial_->Destroy();
}

}  // namespace vorn

/*
 * Decides whether a screen's ad request goes on to MyAdsManager. A request passes a chain of early
 * returns: network reachability, then, for interstitials and both kinds of banner, the switches of
 * AdsRemoteConfigManager, then the existence of MyAdsManager. With no AdsRemoteConfigManager the
 * switches are skipped and the request goes on. Rewarded videos and hiding the banner do not
 * consult the switches.
 */
#include "game/ads/Vorn_AdsManager.h"

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/MyAdsManager.h"

namespace vorn {

namespace {
bool AdsOnline() { return Application::internetReachability() != NetworkReachability::NotReachable; }
AdsRemoteConfigManager* Remote() { return AdsRemoteConfigManager::Instance.get(); }
}  // namespace

std::string Vorn_AdsManager::PlacementName(PlaceholderName id) {
    switch (id) {
        case PlaceholderName::MainMenu: return "MainMenu";
        case PlaceholderName::ModeSelection: return "ModeSelection";
        case PlaceholderName::LevelSelection: return "LevelSelection";
        case PlaceholderName::TrackSelection: return "TrackSelection";
        case PlaceholderName::PlayerSelection: return "PlayerSelection";
        case PlaceholderName::LoadingScreen1: return "LoadingScreen1";
        case PlaceholderName::LoadingScreen2: return "LoadingScreen2";
        case PlaceholderName::Gameplay: return "Gameplay";
        case PlaceholderName::OnPause: return "OnPause";
        case PlaceholderName::OnComplete: return "OnComplete";
        case PlaceholderName::OnFailed: return "OnFailed";
        case PlaceholderName::onReward: return "onReward";
        case PlaceholderName::Native: return "Native";
        case PlaceholderName::MidScene2: return "MidScene2";
        case PlaceholderName::MidScene1: return "MidScene1";
        case PlaceholderName::Adaptive: return "Adaptive";
        case PlaceholderName::ApOpen: return "ApOpen";
    }
    // Reached only by a number cast to the enum that matches no member, so 17 gives "17". The
    // switch has no default, which lets compilers warn when a new member lacks a case.
    return std::to_string(static_cast<int>(id));
}

void Vorn_AdsManager::ShowInterstitial(PlaceholderName sequenceID, const std::string& SceneName) {
    if (!AdsOnline()) return;
    if (AdsRemoteConfigManager* remote = Remote())
        if (!remote->CanShowInterstitialAd(sequenceID) || remote->HideAllAds) return;
    MyAdsManager* manager = MyAdsManager::Instance();
    if (!manager) {
        Log::warning("Instance Not Found !");
        return;
    }
    if (!manager->isInterstitialAdsLoaded()) {
        Log::info("interstitial not availabile");
        return;
    }
    Log::info("Show Ad Called ----------> Sequence ID : " + PlacementName(sequenceID) + " | Scene : " + SceneName);
    // Set before the ad is shown, so the flag already fits this request when MyAdsManager starts
    // on it. It is false for Gameplay and OnFailed and true for other placements, such as
    // LevelSelection.
    manager->isShowBannerAfterCallBack =
        sequenceID != PlaceholderName::Gameplay && sequenceID != PlaceholderName::OnFailed;
    manager->ShowInterstitialAds();
}

// The callback is handed over only when a manager exists; offline or without one it is dropped
// uncalled, so a caller must not depend on it running.
void Vorn_AdsManager::ShowRewardedVideo(std::function<void()> rewardedFuction) {
    if (!AdsOnline()) return;
    if (MyAdsManager* manager = MyAdsManager::Instance())
        manager->ShowRewardedVideo(std::move(rewardedFuction));
    else
        Log::warning("Ads Instance Not Found !");
}

void Vorn_AdsManager::ShowBanner() {
    if (!AdsOnline()) return;
    if (AdsRemoteConfigManager* remote = Remote())
        if (!remote->BannerShow || remote->HideAllAds) return;
    MyAdsManager* manager = MyAdsManager::Instance();
    if (!manager) {
        Log::warning("Ads Instance Not Found !");
        return;
    }
    Log::info("Show Banner Called ---------->");
    manager->ShowPrimaryBanner();
}

void Vorn_AdsManager::HideBanner() {
    if (!AdsOnline()) return;
    // No switch is asked here, so a banner already on screen can still be taken down after
    // BannerShow or HideAllAds has changed.
    if (MyAdsManager* manager = MyAdsManager::Instance()) {
        Log::info("Hide Banner Called ---------->");
        manager->HidePrimaryBanner();
    } else {
        Log::warning(" Ads Instance Not Found !");
    }
}

void Vorn_AdsManager::showAdaptiveBanner() {
    if (!AdsOnline()) return;
    if (AdsRemoteConfigManager* remote = Remote())
        if (!remote->Adaptive || remote->HideAllAds) return;
    if (MyAdsManager* manager = MyAdsManager::Instance())
        manager->showAdaptiveBanner();
    else
        Log::warning("Ads Instance Not Found !");
}

}  // namespace vorn

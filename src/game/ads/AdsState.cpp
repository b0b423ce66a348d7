#include "game/ads/AdsState.h"

#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/MyAdsManager.h"
#include "services/ads/AdServices.h"
#include "services/ads/PrimaryAdNetwork.h"
#include "services/ads/SecondaryAdNetwork.h"

namespace vorn {

namespace {
using json = nlohmann::ordered_json;

const char* TierOf() {
    if (MyAdsManager::AdsForAboveThree) return "top";
    if (MyAdsManager::AdsForThreeGB) return "middle";
    return "low";
}

json Held(const std::shared_ptr<void>& ad) { return ad ? json("held") : json(nullptr); }

json ManagerState(const MyAdsManager& m) {
    json j;
    j["tier"] = TierOf();
    j["AdsForThreeGB"] = MyAdsManager::AdsForThreeGB;
    j["AdsForAboveThree"] = MyAdsManager::AdsForAboveThree;
    j["adType"] = m.adType == AdType::TestAds ? json("TestAds") : m.adType == AdType::LiveAds ? json("LiveAds")
                                                                                           : json(static_cast<int>(m.adType));
    j["adPriority"] = m.adPriority == AdPriority::Primary     ? json("Primary")
                      : m.adPriority == AdPriority::Secondary ? json("Secondary")
                                                              : json(static_cast<int>(m.adPriority));
    j["ids"] = json{{"interstitial", m.primaryInterstitalId},   {"banner", m.primaryBannerId},
                    {"adaptive", m.primaryAdaptiveId},          {"rewarded", m.primaryRewardedId},
                    {"rewardedInterstitial", m.primaryRewardedInterstitalId}, {"appOpen", m.primaryOpenAppAdsId}};
    j["isBannerShowing"] = m.isBannerShowing;
    j["isAdaptiveBannerShowing"] = m.isAdaptiveBannerShowing;
    j["isShowingAd"] = m.isShowingAd;
    j["isShowBannerAfterCallBack"] = m.isShowBannerAfterCallBack;
    j["primaryInterstitial"] = m.primaryInterstitial ? json(m.primaryInterstitial->IsLoaded() ? "loaded" : "held")
                                                     : json(nullptr);
    j["primaryRewardBasedVideo"] =
        m.primaryRewardBasedVideo ? json(m.primaryRewardBasedVideo->IsLoaded() ? "loaded" : "held") : json(nullptr);
    j["rewardedInterstitialAd"] = Held(m.rewardedInterstitialAd);
    j["primaryOpenAppAd"] = Held(m.primaryOpenAppAd);
    j["primaryBannerView"] = Held(m.primaryBannerView);
    j["adaptiveBannerView"] = Held(m.adaptiveBannerView);
    j["rewardedVideoPending"] = static_cast<bool>(MyAdsManager::onRewardedVideoAdsCompleteAction);
    j["rewardedInterstitialPending"] = static_cast<bool>(MyAdsManager::onRewardedInterstitialCompleteAction);
    return j;
}
}  // namespace

json AdsState() {
    json s;
    MyAdsManager* m = MyAdsManager::instance.get();
    s["manager"] = m ? ManagerState(*m) : json(nullptr);
    json primary = AdServices::Primary() ? AdServices::Primary()->State() : json(nullptr);
    json secondary = AdServices::Secondary() ? AdServices::Secondary()->State() : json(nullptr);
    s["banners"] = primary.is_object() ? primary["banners"] : json::array();
    json showing = nullptr;
    json loaded = json::array();
    for (json* n : {&primary, &secondary}) {
        if (!n->is_object()) continue;
        if (showing.is_null() && !(*n)["showing"].is_null()) showing = (*n)["showing"];
        for (auto& l : (*n)["loaded"]) loaded.push_back(l);
    }
    s["showing"] = std::move(showing);
    s["loaded"] = std::move(loaded);
    if (primary.is_object()) {
        primary.erase("banners");
        primary.erase("showing");
        primary.erase("loaded");
    }
    if (secondary.is_object()) {
        secondary.erase("showing");
        secondary.erase("loaded");
    }
    s["primary"] = std::move(primary);
    s["secondary"] = std::move(secondary);
    AdsRemoteConfigManager* remote = AdsRemoteConfigManager::Instance.get();
    s["switches"] = remote ? json(remote->ToJson()) : json(nullptr);
    return s;
}

}  // namespace vorn

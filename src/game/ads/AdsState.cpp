/*
 * Builds one JSON snapshot of the ad layer. AdsState takes the ad manager's fields through
 * ManagerState, asks each installed network for its own state, and lifts the banners, the showing
 * ad and the loaded ads out of those answers to the top level. What remains of each answer follows
 * under "primary" and "secondary", and the remote switches come last. A manager or network that
 * does not exist appears as null.
 */
#include "game/ads/AdsState.h"

#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/MyAdsManager.h"
#include "services/ads/AdServices.h"
#include "services/ads/PrimaryAdNetwork.h"
#include "services/ads/SecondaryAdNetwork.h"

namespace vorn {

namespace {
using OrderedJson = nlohmann::ordered_json;

// The top flag is tested first because a device above both memory limits has both flags set.
const char* TierOf() {
    if (MyAdsManager::AdsForAboveThree) return "top";
    if (MyAdsManager::AdsForThreeGB) return "middle";
    return "low";
}

// Takes a shared_ptr<void>, so one helper serves every ad type; it can tell that an ad exists, not
// whether it has loaded.
OrderedJson Held(const std::shared_ptr<void>& ad) { return ad ? OrderedJson("held") : OrderedJson(nullptr); }

OrderedJson ManagerState(const MyAdsManager& m) {
    OrderedJson j;
    j["tier"] = TierOf();
    j["AdsForThreeGB"] = MyAdsManager::AdsForThreeGB;
    j["AdsForAboveThree"] = MyAdsManager::AdsForAboveThree;
    // A value outside the enum is written as its number, so a bad setting stays visible in the
    // output.
    j["adType"] = m.adType == AdType::TestAds ? OrderedJson("TestAds")
        : m.adType == AdType::LiveAds         ? OrderedJson("LiveAds")
                                              : OrderedJson(static_cast<int>(m.adType));
    j["adPriority"] = m.adPriority == AdPriority::Primary ? OrderedJson("Primary")
        : m.adPriority == AdPriority::Secondary           ? OrderedJson("Secondary")
                                                          : OrderedJson(static_cast<int>(m.adPriority));
    j["ids"] = OrderedJson{{"interstitial", m.primaryInterstitalId},
                           {"banner", m.primaryBannerId},
                           {"adaptive", m.primaryAdaptiveId},
                           {"rewarded", m.primaryRewardedId},
                           {"rewardedInterstitial", m.primaryRewardedInterstitalId},
                           {"appOpen", m.primaryOpenAppAdsId}};
    j["isBannerShowing"] = m.isBannerShowing;
    j["isAdaptiveBannerShowing"] = m.isAdaptiveBannerShowing;
    j["isShowingAd"] = m.isShowingAd;
    j["isShowBannerAfterCallBack"] = m.isShowBannerAfterCallBack;
    // Three answers: null for no ad, "held" for one created but not loaded yet, "loaded" for one
    // ready to show.
    j["primaryInterstitial"] = m.primaryInterstitial
        ? OrderedJson(m.primaryInterstitial->IsLoaded() ? "loaded" : "held")
        : OrderedJson(nullptr);
    j["primaryRewardBasedVideo"] = m.primaryRewardBasedVideo
        ? OrderedJson(m.primaryRewardBasedVideo->IsLoaded() ? "loaded" : "held")
        : OrderedJson(nullptr);
    j["rewardedInterstitialAd"] = Held(m.rewardedInterstitialAd);
    j["primaryOpenAppAd"] = Held(m.primaryOpenAppAd);
    j["primaryBannerView"] = Held(m.primaryBannerView);
    j["adaptiveBannerView"] = Held(m.adaptiveBannerView);
    j["rewardedVideoPending"] = static_cast<bool>(MyAdsManager::onRewardedVideoAdsCompleteAction);
    j["rewardedInterstitialPending"] = static_cast<bool>(MyAdsManager::onRewardedInterstitialCompleteAction);
    return j;
}
}  // namespace

OrderedJson AdsState() {
    OrderedJson s;
    MyAdsManager* m = MyAdsManager::instance.get();
    s["manager"] = m ? ManagerState(*m) : OrderedJson(nullptr);
    OrderedJson primary = AdServices::Primary() ? AdServices::Primary()->State() : OrderedJson(nullptr);
    OrderedJson secondary = AdServices::Secondary() ? AdServices::Secondary()->State() : OrderedJson(nullptr);
    s["banners"] = primary.is_object() ? primary["banners"] : OrderedJson::array();
    OrderedJson showing = nullptr;
    OrderedJson loaded = OrderedJson::array();
    // The primary network comes first, so its ad is the one reported if both claim to show one;
    // the loaded lists are joined in the same order.
    for (OrderedJson* n : {&primary, &secondary}) {
        if (!n->is_object()) continue;
        if (showing.is_null() && !(*n)["showing"].is_null()) showing = (*n)["showing"];
        for (auto& l : (*n)["loaded"]) loaded.push_back(l);
    }
    s["showing"] = std::move(showing);
    s["loaded"] = std::move(loaded);
    // These keys were copied to the top level above and would otherwise appear twice.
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
    s["switches"] = remote ? OrderedJson(remote->ToJson()) : OrderedJson(nullptr);
    return s;
}

}  // namespace vorn

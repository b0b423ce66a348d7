/*
 * Sets up a scene with the ad manager and measures its start-up against the moment the primary
 * network reported itself initialised. Create builds the scene, RunToInitialised then steps frames
 * until the log shows that moment and stores it in initialisedAt, and RunStartUp and OffsetOf
 * build on the stored time.
 */
#include "support/AdsManagerFixture.h"

#include <cstdio>

namespace vorn::test {

AdsManagerFixture::AdsManagerFixture() {
    ads.secondary().AddGame(
        kGame, {{kInterstitialPlacement, AdFormat::Interstitial}, {kRewardedPlacement, AdFormat::Rewarded}});
    sim().primary.initLatency = 0;
}

std::string AdsManagerFixture::LiveId(int n) {
    char buf[64];
    // Pads n with zeros to ten digits: LiveId(11) ends in /0000000011.
    std::snprintf(buf, sizeof buf, "pa-app-pub-1111222233334444/%010d", n);
    return buf;
}

void AdsManagerFixture::Designer(MyAdsManager& m) {
    m.adType = AdType::LiveAds;
    m.adPriority = AdPriority::Primary;
    m.bannerPosition = AdPosition::Bottom;
    m.primaryInterstitalId = LiveId(1);
    m.primaryBannerId = LiveId(2);
    m.primaryRewardedId = LiveId(3);
    m.primaryRewardedInterstitalId = LiveId(4);
    m.primaryInterstitalId_Two = LiveId(11);
    m.primaryBannerId_Two = LiveId(12);
    m.primaryInterstitalId_Greater = LiveId(21);
    m.primaryBannerId_Greater = LiveId(22);
    m.primaryAdaptiveId = LiveId(23);
    m.primaryAdaptiveTwoGb = LiveId(13);
    m.primaryOpenAppAdsId = LiveId(5);
    m.secondaryId = kGame;
    m.secondaryInterstitalId = kInterstitialPlacement;
    m.secondaryRewardedId = kRewardedPlacement;
}

MyAdsManager& AdsManagerFixture::Create(int memoryMb, const std::function<void(MyAdsManager&)>& tweak,
                                        bool remoteSwitches) {
    engine.device.OverrideSystemMemory(memoryMb);
    Build("First", [&] {
        manager = GameObject::Create("MyAdsManager").AddComponent<MyAdsManager>();
        Designer(*manager);
        // Runs after Designer, so a test's values win over the designer ones.
        if (tweak) tweak(*manager);
        if (remoteSwitches)
            remote = GameObject::Create("AdsRemoteConfigManager").AddComponent<AdsRemoteConfigManager>();
    });
    return *manager;
}

double AdsManagerFixture::RunToInitialised() {
    // Gives up after 600 frames. Once the time is stored the loop is skipped, so a second call
    // returns the same time without running a frame.
    for (int i = 0; i < 600 && !initialisedAt; ++i) {
        Frame();
        if (LogHas("Initialized")) initialisedAt = RunTime();
    }
    EXPECT_TRUE(initialisedAt) << "the primary network was never initialised";
    return initialisedAt.value_or(0);
}

void AdsManagerFixture::RunStartUp() {
    if (!initialisedAt) RunToInitialised();
    // Six seconds cover the 5.6 s the sequence takes at most.
    Advance(6);
}

std::optional<double> AdsManagerFixture::OffsetOf(AdNetworkId network, const std::string& what) const {
    auto t = calls.First(network, what);
    // Empty as well when the initialisation has not been seen yet, as there is nothing to measure
    // from.
    if (!t || !initialisedAt) return std::nullopt;
    return *t - *initialisedAt;
}

}  // namespace vorn::test

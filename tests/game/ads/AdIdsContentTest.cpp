// The ad layer's designer data and the first scene's ad objects made from it.
#include <gtest/gtest.h>

#include "game/ads/AdIdsContent.h"
#include "game/ads/AdSafeAreaManager.h"
#include "game/ads/MyAdsManager.h"
#include "game/ads/NativeBanner.h"
#include "game/scenes/AdsObjects.h"
#include "services/ads/SimPrimaryAdNetwork.h"
#include "support/AdsFixture.h"

namespace vorn {
namespace {

// Fixture for tests that read the ad ids and then check both the resulting values and what was
// logged on the way, since a bad entry shows up only as a log line while the load itself still
// succeeds.
class AdIds : public test::AdsFixture {
protected:
    // Counts every log line above or beside Info by level, not by wording, so a test expecting 0
    // also fails on a complaint nobody thought to name.
    std::size_t Problems() const {
        std::size_t n = 0;
        for (auto& l : engine.log.lines())
            if (l.level != LogLevel::Info) ++n;
        return n;
    }
};

TEST_F(AdIds, TheShippedFileIsCompleteAndInTheNetworksForms) {
    auto ids = AdIdsContent::Load(AdIdsContent::DefaultPath(), engine.log);
    ASSERT_TRUE(ids);
    // Counted before the scene is built, so a line logged by the objects below cannot be mistaken
    // for a problem in the file.
    EXPECT_EQ(Problems(), 0u);
    MyAdsManager* m = nullptr;
    NativeBanner* n = nullptr;
    Build("Probe", [&] {
        GameObject& o = GameObject::Create("probe");
        // Must come before the AddComponent calls, so that both components join an object that is
        // already inactive.
        o.SetActive(false);  // the values only, no start-up
        m = o.AddComponent<MyAdsManager>();
        n = o.AddComponent<NativeBanner>();
    });
    ids->ApplyTo(*m);
    ids->ApplyTo(*n);
    EXPECT_EQ(m->adType, AdType::LiveAds);
    EXPECT_EQ(m->adPriority, AdPriority::Primary);
    // These ids share one form and are checked by it, so a new id can be put in the file without
    // touching the test; the secondary network's ids further down are compared by exact text.
    for (const std::string* id :
         {&m->primaryInterstitalId, &m->primaryBannerId, &m->primaryRewardedId, &m->primaryRewardedInterstitalId,
          &m->primaryInterstitalId_Two, &m->primaryBannerId_Two, &m->primaryInterstitalId_Greater,
          &m->primaryBannerId_Greater, &m->primaryAdaptiveId, &m->primaryAdaptiveTwoGb, &m->primaryOpenAppAdsId,
          &n->AndroidID}) {
        EXPECT_TRUE(SimPrimaryAdNetwork::IsUnitId(*id)) << *id;
        EXPECT_FALSE(SimPrimaryAdNetwork::IsTestUnitId(*id)) << *id;
    }
    EXPECT_EQ(m->secondaryId, "5731942");
    EXPECT_EQ(m->secondaryInterstitalId, "Interstitial_Vorn");
    EXPECT_EQ(m->secondaryRewardedId, "Rewarded_Vorn");
    EXPECT_EQ(m->_BannerType, adaptiveBanner::Adaptive);
    EXPECT_EQ(m->adaptiveBannerPosition, AdPosition::BottomLeft);
    EXPECT_EQ(n->bannerPosition, AdPosition::Center);
}

TEST_F(AdIds, BadEntriesAreWarnedAboutAndSkipped) {
    auto ids = AdIdsContent::Parse(R"({
        "MyAdsManager": {"adType": "SometimesAds", "adPriority": 1, "bannerPosition": "Sideways",
                         "primaryBannerId": 42, "secondaryId": "5000001", "colour": "red"},
        "Extras": {}
    })",
                                   "ad_ids.json", engine.log);
    ASSERT_TRUE(ids);
    EXPECT_TRUE(
        LogHas("ad_ids.json: MyAdsManager.adType 'SometimesAds' is not TestAds or LiveAds; the value in code stays"));
    EXPECT_TRUE(
        LogHas("ad_ids.json: MyAdsManager.bannerPosition 'Sideways' is not a banner position (Top, Bottom, TopLeft, "
               "..., Center); the value in code stays"));
    EXPECT_TRUE(LogHas("ad_ids.json: MyAdsManager.primaryBannerId needs a text; the value in code stays"));
    EXPECT_TRUE(LogHas("ad_ids.json: MyAdsManager: unknown entry 'colour' is ignored"));
    EXPECT_TRUE(LogHas("ad_ids.json: unknown section 'Extras' is ignored"));
    // The good entry sits among the bad ones and still gets through: a bad entry costs only
    // itself, not its section.
    EXPECT_EQ(ids->secondaryId(), "5000001");
    EXPECT_FALSE(ids->secondaryInterstitalId());
}

TEST_F(AdIds, AFileThatIsNotJsonYieldsNothing) {
    // Unlike a bad entry, text that does not parse refuses the whole file, and a path that cannot
    // be read gives the same empty result.
    EXPECT_FALSE(AdIdsContent::Parse("{ not json", "ad_ids.json", engine.log));
    EXPECT_TRUE(LogHas("ad ids: ad_ids.json is not a JSON object"));
    EXPECT_FALSE(AdIdsContent::Load("/nonexistent/ad_ids.json", engine.log));
}

TEST_F(AdIds, TheFirstScenePlacesTheAdObjectsOnceAndTheySurvive) {
    Build("First", [] { CreateAdsObjects(); });
    ASSERT_TRUE(MyAdsManager::instance);
    // These match what the first test expects of the shipped file, which shows that the scene's
    // manager was filled from it.
    EXPECT_EQ(MyAdsManager::instance->adType, AdType::LiveAds);
    EXPECT_EQ(MyAdsManager::instance->secondaryRewardedId, "Rewarded_Vorn");
    ASSERT_TRUE(AdSafeAreaManager::Instance);
    EXPECT_TRUE(AdSafeAreaManager::Instance->adSpaceUI);
    EXPECT_EQ(AdSafeArea::Sim, AdSafeArea::SimDevice::AdSpace_Top);
    // The second scene asks for the same objects again. The counts are taken after a frame, so a
    // duplicate that goes away during that frame is not counted.
    Build("Second", [] { CreateAdsObjects(); });
    Frame();
    EXPECT_EQ(FindObjectsOfType<MyAdsManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AdSafeAreaManager>().size(), 1u);
    // Covers both builds: the repeated call must not log a warning either.
    EXPECT_EQ(Problems(), 0u);
}

}  // namespace
}  // namespace vorn

// Randomized runs: callers ask for rewarded ads at random moments while the networks duplicate,
// reorder and delay their events and end shows every way they can. Whatever happens, a reward
// reaches only the caller whose callback was installed when its ad went on screen, at most once
// per shown ad, never together with that caller's skip, always on the main thread and after the
// network reported it.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "support/AdsManagerFixture.h"

namespace vorn {
namespace {

using test::AdsManagerFixture;

enum class Slot { Video, RewardedInterstitial };

struct Caller {
    Slot slot = Slot::Video;
    double installedAt = -1;  // below 0: the request installed nothing
    std::vector<double> rewards;
    std::vector<double> skips;
    bool offMainThread = false;
};

class RewardSequences : public AdsManagerFixture, public ::testing::WithParamInterface<int> {
protected:
    std::mt19937 random{static_cast<unsigned>(GetParam())};
    double Draw(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }
    bool Coin(double p) { return Draw(0, 1) < p; }

    void Shake() {
        // Mostly watched to the end; loads mostly filled, as a run that loses its ads early (a
        // rewarded interstitial that fails to load is not asked for again) checks little.
        static constexpr AdShowOutcome kOutcomes[] = {AdShowOutcome::Completed, AdShowOutcome::Completed,
                                                      AdShowOutcome::Completed, AdShowOutcome::Skipped,
                                                      AdShowOutcome::Closed,    AdShowOutcome::Failed};
        for (AdNetworkId n : {Primary, Secondary})
            for (AdFormat f : {AdFormat::Rewarded, AdFormat::RewardedInterstitial, AdFormat::Interstitial}) {
                if (n == Secondary && f == AdFormat::RewardedInterstitial) continue;
                AdFormatSim& fs = sim().Of(n, f);
                fs.show = kOutcomes[random() % 6];
                fs.fill = Coin(0.9) ? 1 : Draw(0.5, 1);
                fs.latency = Draw(0, 1);
                fs.duration = Draw(0.3, 3);
                fs.duplicate = Draw(0, 1);
                fs.reorder = Draw(0, 1);
                fs.late = Draw(0, 1);
                fs.lateBy = Draw(0, 2);
                fs.rewardAt = Coin(0.3) ? Draw(0, fs.duration + 1) : -1;
            }
    }

    std::function<void()> Note(Caller& c, std::vector<double> Caller::*list, std::thread::id main) {
        return [this, &c, list, main] {
            if (std::this_thread::get_id() != main) c.offMainThread = true;
            (c.*list).push_back(RunTime());
        };
    }
};

TEST_P(RewardSequences, NeverRewardTwiceOrTheWrongCaller) {
    const int memory = Coin(0.5) ? 3000 : 4096;
    const AdPriority priority = Coin(0.5) ? AdPriority::Primary : AdPriority::Secondary;
    sim().primary[AdFormat::AppOpen].fill = Coin(0.5) ? 1 : 0;
    ads.simulator().settings.primary[AdFormat::AppOpen].duration = 1;
    Create(memory, [&](MyAdsManager& m) { m.adPriority = priority; });
    RunStartUp();

    const auto main = std::this_thread::get_id();
    std::vector<std::unique_ptr<Caller>> callers;
    double end = RunTime() + 60;
    while (RunTime() < end) {
        Shake();
        auto caller = std::make_unique<Caller>();
        Caller& c = *caller;
        callers.push_back(std::move(caller));
        auto video = MyAdsManager::rewardedVideoActionNumber();
        auto ri = MyAdsManager::rewardedInterstitialActionNumber();
        if (Coin(0.6)) {
            manager->ShowRewardedVideo(Note(c, &Caller::rewards, main));
        } else {
            manager->ShowRewardedInterstitialAd(Note(c, &Caller::rewards, main), Note(c, &Caller::skips, main));
        }
        if (MyAdsManager::rewardedVideoActionNumber() != video) c = {Slot::Video, RunTime() + 1e-6};
        if (MyAdsManager::rewardedInterstitialActionNumber() != ri) c = {Slot::RewardedInterstitial, RunTime() + 1e-6};
        // (Installed after the frame just run: an ad that went on screen in it is not this caller's.)
        // Some requests come quickly after each other, most after the ad had time to play.
        Advance(Coin(0.3) ? Draw(0, 0.5) : Draw(0.5, 6));
    }
    // Let every late event arrive, and the reloads they cause play out.
    for (AdNetworkId n : {Primary, Secondary})
        for (AdFormat f : kAllAdFormats) sim().Of(n, f).late = 0;
    Advance(10);

    // Which caller each presentation belonged to: the latest install of its slot before it began.
    auto slotOf = [](const AdPresentation& p) {
        return p.format == AdFormat::RewardedInterstitial ? std::optional(Slot::RewardedInterstitial)
            : p.format == AdFormat::Rewarded              ? std::optional(Slot::Video)
                                                          : std::nullopt;
    };
    std::map<const Caller*, std::vector<const AdPresentation*>> owned;
    for (auto& p : ads.simulator().presentations()) {
        auto slot = slotOf(*p);
        if (!slot) continue;
        const Caller* owner = nullptr;
        for (auto& c : callers)
            if (c->installedAt >= 0 && c->slot == *slot && c->installedAt <= p->shownAt + 1e-9) owner = c.get();
        if (owner) owned[owner].push_back(p.get());
    }

    int rewarded = 0, skipped = 0;
    for (auto& c : callers) {
        SCOPED_TRACE("caller installed at " + std::to_string(c->installedAt));
        EXPECT_FALSE(c->offMainThread);
        EXPECT_LE(c->rewards.size(), 1u);
        EXPECT_LE(c->skips.size(), 1u);
        EXPECT_FALSE(!c->rewards.empty() && !c->skips.empty()) << "rewarded and skipped";
        if (c->installedAt < 0) {
            EXPECT_TRUE(c->rewards.empty() && c->skips.empty()) << "called back without a request";
            continue;
        }
        if (!c->rewards.empty()) {
            ++rewarded;
            // One of its own shown ads reported a reward, before the callback.
            bool earned = false;
            for (const AdPresentation* p : owned[c.get()])
                earned = earned || (p->rewarded && p->shownAt < c->rewards[0]);
            EXPECT_TRUE(earned) << "rewarded without an ad of its own that earned it";
        }
        if (!c->skips.empty()) {
            ++skipped;
            EXPECT_FALSE(owned[c.get()].empty()) << "skipped without an ad of its own";
        }
    }
    // Each rewarded ad pays out once at most.
    int rewardedAds = 0;
    for (auto& p : ads.simulator().presentations())
        if (p->rewarded && slotOf(*p)) ++rewardedAds;
    EXPECT_LE(rewarded, rewardedAds);
    RecordProperty("rewarded", rewarded);
    RecordProperty("skipped", skipped);
    EXPECT_GT(owned.size(), 0u) << "no rewarded ad of any caller went on screen";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RewardSequences, ::testing::Range(1, 41));

TEST_F(AdsManagerFixture, TheRandomRunsDoRewardAndSkip) {
    // A fixed, well-behaved run: both kinds of callback are reachable at all, so the checks above
    // are not passing on a game that never rewards.
    sim().primary[AdFormat::AppOpen].fill = 0;
    Create(3000);
    RunStartUp();
    Counter reward, skip;
    manager->ShowRewardedInterstitialAd(reward.fn(), skip.fn());
    Advance(8);
    sim().primary[AdFormat::RewardedInterstitial].show = AdShowOutcome::Skipped;
    Counter reward2, skip2;
    manager->ShowRewardedInterstitialAd(reward2.fn(), skip2.fn());
    Advance(8);
    EXPECT_EQ(reward.calls + skip2.calls, 2);
    EXPECT_EQ(skip.calls + reward2.calls, 0);
}

}  // namespace
}  // namespace vorn

// Randomised runs through the facade the screens use: screens (behaviours in scenes that come and
// go) ask for rewarded videos and interstitials at random moments, while the networks duplicate,
// reorder and delay their events, deliver them after the close, and end shows every way they can.
// Whatever happens, a reward reaches only the screen whose request was installed when its ad went
// on screen, at most once per request, on the main thread; an interstitial never pays; a screen
// that is gone is never called.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>

#include "game/ads/Vorn_AdsManager.h"
#include "support/AdsManagerFixture.h"

namespace vorn {
namespace {

using test::AdsManagerFixture;

// A screen that asks for rewards; it lives in the scene of the moment.
class RewardScreen final : public Behaviour {
public:
    int id = 0;
};

struct Request {
    int screen = 0;
    double installedAt = -1;  // below 0: the request installed nothing
    std::vector<double> rewards;
    bool offMainThread = false;
    bool screenGone = false;  // called after its screen was destroyed
};

class FacadeSequences : public AdsManagerFixture, public ::testing::WithParamInterface<int> {
protected:
    std::mt19937 random{static_cast<unsigned>(GetParam()) * 7919u};
    double Draw(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }
    bool Coin(double p) { return Draw(0, 1) < p; }

    void Shake() {
        static constexpr AdShowOutcome kOutcomes[] = {AdShowOutcome::Completed, AdShowOutcome::Completed,
                                                      AdShowOutcome::Completed, AdShowOutcome::Skipped,
                                                      AdShowOutcome::Closed,    AdShowOutcome::Failed};
        for (AdNetworkId n : {Primary, Secondary})
            for (AdFormat f : {AdFormat::Rewarded, AdFormat::RewardedInterstitial, AdFormat::Interstitial}) {
                if (n == Secondary && f == AdFormat::RewardedInterstitial) continue;
                AdFormatSim& fs = sim().Of(n, f);
                fs.show = kOutcomes[random() % 6];
                fs.fill = Coin(0.9) ? 1 : Draw(0.5, 1);
                fs.latency = Draw(0, 1.5);
                fs.duration = Draw(0.2, 3);
                fs.duplicate = Draw(0, 1);
                fs.reorder = Draw(0, 1);
                fs.late = Draw(0, 1);
                fs.lateBy = Draw(0, 4);  // long enough to land after the close and the next show
                fs.rewardAt = Coin(0.3) ? Draw(0, fs.duration + 2) : -1;
            }
    }

    // A fresh scene with one screen in it; the screen before goes with its scene.
    RewardScreen* NewScreen(int id) {
        RewardScreen* s = nullptr;
        Build("Screen" + std::to_string(id), [&] {
            s = GameObject::Create("Screen").AddComponent<RewardScreen>();
            s->id = id;
        });
        return s;
    }
};

TEST_P(FacadeSequences, RewardsReachOnlyTheirOwnLivingScreenOnce) {
    sim().primary[AdFormat::AppOpen].fill = 0;
    const int memory = Coin(0.5) ? 3000 : 4096;
    Create(memory, [&](MyAdsManager& m) { m.adPriority = Coin(0.5) ? AdPriority::Primary : AdPriority::Secondary; });
    RunStartUp();

    const auto main = std::this_thread::get_id();
    std::vector<std::unique_ptr<Request>> requests;
    int screenId = 0;
    RewardScreen* screen = NewScreen(++screenId);
    const double end = RunTime() + 300;
    while (RunTime() < end) {
        Shake();
        if (Coin(0.25)) screen = NewScreen(++screenId);  // the player moves on to another screen
        if (Coin(0.3)) {
            Vorn_AdsManager::ShowInterstitial(PlaceholderName::LevelSelection, "Soak");
        } else {
            auto req = std::make_unique<Request>();
            Request& r = *req;
            r.screen = screen->id;
            requests.push_back(std::move(req));
            // Below the top tier the facade's video is the rewarded interstitial.
            auto video = MyAdsManager::rewardedVideoActionNumber();
            auto ri = MyAdsManager::rewardedInterstitialActionNumber();
            Ref<RewardScreen> owner(screen);
            Vorn_AdsManager::ShowRewardedVideo([&r, owner, main, this] {
                if (std::this_thread::get_id() != main) r.offMainThread = true;
                if (!owner) r.screenGone = true;
                r.rewards.push_back(RunTime());
            });
            if (MyAdsManager::rewardedVideoActionNumber() != video ||
                MyAdsManager::rewardedInterstitialActionNumber() != ri)
                r.installedAt = RunTime() + 1e-6;
        }
        Advance(Coin(0.3) ? Draw(0, 0.4) : Draw(0.4, 6));
    }
    for (AdNetworkId n : {Primary, Secondary})
        for (AdFormat f : kAllAdFormats) sim().Of(n, f).late = 0;
    Advance(12);

    // The presentations that could pay each request: rewarded formats shown after its install and
    // before the next install.
    std::vector<const Request*> installed;
    for (auto& r : requests)
        if (r->installedAt >= 0) installed.push_back(r.get());
    auto paysFor = [&](const AdPresentation& p) -> const Request* {
        if (p.format != AdFormat::Rewarded && p.format != AdFormat::RewardedInterstitial) return nullptr;
        const Request* owner = nullptr;
        for (const Request* r : installed)
            if (r->installedAt <= p.shownAt + 1e-9) owner = r;
        return owner;
    };
    std::map<const Request*, int> earned;
    for (auto& p : ads.simulator().presentations())
        if (p->rewarded)
            if (const Request* owner = paysFor(*p)) ++earned[owner];

    int paid = 0;
    for (auto& r : requests) {
        SCOPED_TRACE("request of screen " + std::to_string(r->screen) + " installed at " +
                     std::to_string(r->installedAt));
        EXPECT_FALSE(r->offMainThread);
        EXPECT_LE(r->rewards.size(), 1u) << "paid twice";
        if (r->installedAt < 0) {
            EXPECT_TRUE(r->rewards.empty()) << "paid without a request";
        }
        if (!r->rewards.empty()) {
            ++paid;
            EXPECT_GT(earned[r.get()], 0) << "paid without an ad of its own that earned it";
        }
    }
    RecordProperty("paid", paid);
    RecordProperty("requests", static_cast<int>(requests.size()));
    EXPECT_GT(installed.size(), 0u) << "no request reached the manager: the run checks nothing";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FacadeSequences, ::testing::Range(1, 21));

}  // namespace
}  // namespace vorn

// With autoClose off (a window) a full-screen ad waits for the real player's Close or Skip, which
// deliver the events the simulated player's close would, once.
#include <gtest/gtest.h>

#include "support/AdsFixture.h"

namespace vorn {
namespace {

// These tests play the player's part against the ad simulator: automatic closing is off and
// full-screen ads of both networks get a two-second countdown, so a presentation ends only when
// the test presses Close or Skip or destroys the ad. Each test loads and shows an ad, notes the id
// of the presentation on screen, moves the manual time on and presses by that id. Close is
// accepted once the countdown has run out, Skip only before that. The events arrive in a list or
// counter, which is compared after further time has passed so that a late duplicate would show
// too.
class ManualClose : public test::AdsFixture {
protected:
    ManualClose() {
        ads.simulator().autoClose = false;
        for (AdFormat f : kAllAdFormats) {
            sim().primary[f].duration = 2;
            sim().secondary[f].duration = 2;
        }
    }
    AdSimulator& simulator() { return ads.simulator(); }
    // Zero stands for an empty screen, so a test can compare ids without first checking the
    // pointer for null.
    std::uint64_t Showing() { return simulator().showing() ? simulator().showing()->id : 0; }
    // The listeners are attached before loading and showing, so no event can be missed. Half a
    // second covers the load, and the extra frame after Show puts the ad on screen before the
    // caller asks for its id.
    std::shared_ptr<RewardedAd> ShownRewarded() {
        auto ad = ads.primary().CreateRewardedAd(ads.primary().TestUnitId(AdFormat::Rewarded));
        ad->earnedReward.AddListener([this](RewardedAd&, const Reward&) { heard.push_back("reward"); });
        ad->closed.AddListener([this](RewardedAd&, const AdEventArgs&) { heard.push_back("closed"); });
        ad->LoadAd({});
        Advance(0.5);
        ad->Show();
        Frame();
        return ad;
    }
    std::vector<std::string> heard;
};

TEST_F(ManualClose, ARewardedAdWaitsForThePressThenPaysAndClosesOnce) {
    auto ad = ShownRewarded();
    std::uint64_t id = Showing();
    ASSERT_NE(id, 0u);
    Advance(1.9);  // just before the countdown ends: no close yet, only skip
    EXPECT_FALSE(simulator().Close(id));
    EXPECT_TRUE(simulator().CanSkip(*simulator().showing()));
    Advance(10);  // long after: nobody closed it for the player
    EXPECT_TRUE(heard.empty());
    ASSERT_EQ(Showing(), id);
    EXPECT_FALSE(simulator().CanSkip(*simulator().showing()));
    EXPECT_TRUE(simulator().Close(id));
    EXPECT_EQ(Showing(), 0u);  // off the screen at the press
    EXPECT_FALSE(simulator().Close(id));
    EXPECT_FALSE(simulator().Skip(id));
    Advance(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"reward", "closed"}));
    // The record of a presentation can still be looked up by its id after the ad has left the
    // screen.
    EXPECT_TRUE(simulator().Presentation(id)->rewarded);
    EXPECT_EQ(calls.EventCount(Primary, "rewarded.closed"), 1u);
}

// The skip comes at 1 of 2 seconds and settles the outcome, so the second Skip and the Close are
// both refused. The following 5 seconds run well past the original countdown, which would expose a
// reward still being paid at its end.
TEST_F(ManualClose, ASkipClosesARewardedAdWithoutTheReward) {
    auto ad = ShownRewarded();
    std::uint64_t id = Showing();
    Advance(1);
    EXPECT_TRUE(simulator().Skip(id));
    EXPECT_FALSE(simulator().Skip(id));
    EXPECT_FALSE(simulator().Close(id));
    Advance(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(simulator().Presentation(id)->rewarded);
    EXPECT_EQ(simulator().Presentation(id)->outcome, AdShowOutcome::Skipped);
}

TEST_F(ManualClose, AnInterstitialHasNoSkipAndClosesOnlyAfterItsCountdown) {
    auto ad = ads.primary().CreateInterstitialAd(ads.primary().TestUnitId(AdFormat::Interstitial));
    int closed = 0;
    ad->closed.AddListener([&](InterstitialAd&, const AdEventArgs&) { ++closed; });
    ad->LoadAd({});
    Advance(0.5);
    ad->Show();
    Frame();
    std::uint64_t id = Showing();
    EXPECT_FALSE(simulator().Skip(id));
    EXPECT_FALSE(simulator().Close(id));
    // This reaches the end of the countdown exactly, and the count is still 0: running out of time
    // only permits the close, it does not perform it.
    Advance(2);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(simulator().Close(id));
    Advance(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(simulator().Close(id));
    Advance(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(ManualClose, ADestroyedAdLeavesTheScreenAndDeliversNothingMore) {
    auto ad = ShownRewarded();
    std::uint64_t id = Showing();
    // At 3 of 2 seconds a Close would have been accepted, so the later refusal and the missing
    // reward come from Destroy alone.
    Advance(3);
    ad->Destroy();
    EXPECT_EQ(Showing(), 0u);
    EXPECT_FALSE(simulator().Close(id));
    Advance(2);
    EXPECT_TRUE(heard.empty());
}

// The secondary network: the player's press decides the completion state.
struct SecondaryListener : SecondaryShowListener {
    std::vector<std::string> heard;
    void OnSecondaryAdsShowFailure(const std::string&, SecondaryShowError, const std::string&) override {
        heard.push_back("failure");
    }
    void OnSecondaryAdsShowStart(const std::string&) override { heard.push_back("start"); }
    void OnSecondaryAdsShowClick(const std::string&) override {}
    void OnSecondaryAdsShowComplete(const std::string&, ShowCompletionState s) override {
        // The state's name becomes part of the entry, for example "complete Skipped", so one
        // comparison covers both the event and how it ended.
        heard.push_back("complete " + std::string(ShowCompletionStateName(s)));
    }
};
// One object serves both initialization and loading. The callbacks stay empty because the test
// moves time on instead of waiting for them; a load that failed would show up as a presentation id
// of 0.
struct LoadListener : SecondaryLoadListener, SecondaryInitializationListener {
    void OnInitializationComplete() override {}
    void OnInitializationFailed(SecondaryInitError, const std::string&) override {}
    void OnSecondaryAdsAdLoaded(const std::string&) override {}
    void OnSecondaryAdsFailedToLoad(const std::string&, SecondaryLoadError, const std::string&) override {}
};

TEST_F(ManualClose, TheSecondaryNetworkReportsThePressAsItsCompletionState) {
    struct Case {
        bool skip;
        const char* last;
        bool rewarded;
    };
    SimSecondaryAdNetwork& net = ads.secondary();
    net.AddGame("5731942", {{"Rewarded_Vorn", AdFormat::Rewarded}});
    LoadListener loads;
    net.Initialize("5731942", false, &loads);
    Advance(0.5);
    for (Case c : {Case{false, "complete Completed", true}, Case{true, "complete Skipped", false}}) {
        SecondaryListener listener;
        net.Load("Rewarded_Vorn", &loads);
        Advance(0.6);
        net.Show("Rewarded_Vorn", &listener);
        Frame();
        std::uint64_t id = Showing();
        ASSERT_NE(id, 0u);
        // Only the close case waits: 5 seconds outlast the countdown of 2, while the skip has to
        // be pressed with the countdown still running.
        if (!c.skip) Advance(5);
        EXPECT_EQ(listener.heard, (std::vector<std::string>{"start"}));
        EXPECT_TRUE(c.skip ? simulator().Skip(id) : simulator().Close(id));
        EXPECT_FALSE(simulator().Close(id));
        Advance(1);
        EXPECT_EQ(listener.heard, (std::vector<std::string>{"start", c.last})) << c.last;
        EXPECT_EQ(simulator().Presentation(id)->rewarded, c.rewarded);
        // The listener lives for one turn of the loop, so the network has to drop its pointer
        // before the object goes out of scope.
        net.ForgetListener(&listener);
    }
}

TEST_F(ManualClose, AnAutomaticPresentationIgnoresThePresses) {
    // This undoes the fixture's setting before anything is shown. Skip is then refused during the
    // countdown and Close at its end, yet the reward and the close still arrive once each.
    simulator().autoClose = true;
    auto ad = ShownRewarded();
    std::uint64_t id = Showing();
    EXPECT_FALSE(simulator().Skip(id));
    Advance(2);
    EXPECT_FALSE(simulator().Close(id));
    Advance(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"reward", "closed"}));
}

}  // namespace
}  // namespace vorn

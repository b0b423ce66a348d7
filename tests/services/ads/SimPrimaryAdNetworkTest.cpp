/*
 * Drives the simulated primary ad network on a simulated clock and checks which events come back,
 * in what order and on which frame. A typical test sets latency, fill, outcome or duration through
 * sim().primary, creates an ad, attaches listeners, calls LoadAd, lets frames pass until the
 * answer is in, then calls Show and lets the show play out. Events are delivered while frames run,
 * so expectations follow a Frame, Frames or Advance call. A frame is a sixtieth of a second, which
 * is how settings in seconds become the frame counts expected here.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/AdsFixture.h"

namespace vorn {
namespace {

constexpr double kFrame = test::EngineHarness::kFrame;

class PrimaryNetwork : public test::AdsFixture {
protected:
    // Bound to the network inside the base fixture's ads, which is built before this member, so
    // the knobs set through sim() act on the same network.
    SimPrimaryAdNetwork& net = ads.primary();
    std::string Id(AdFormat f) { return net.TestUnitId(f); }
    // Seconds since `from`, rounded to whole frames.
    static int FramesSince(double from, double at) { return static_cast<int>(std::lround((at - from) / kFrame)); }
};

TEST_F(PrimaryNetwork, PublishesOneTestUnitIdPerFormat) {
    std::set<std::string> ids;
    for (AdFormat f : kAllAdFormats) {
        EXPECT_TRUE(SimPrimaryAdNetwork::IsTestUnitId(Id(f))) << Id(f);
        // The set drops repeats, so its size equals kAdFormatCount only if no two formats share an
        // id.
        ids.insert(Id(f));
    }
    EXPECT_EQ(ids.size(), kAdFormatCount);
}

// The rows are near misses of one pattern: the prefix, sixteen digits, a slash, ten digits. The
// third row has fifteen digits before the slash, the fourth a hyphen where the slash belongs, the
// fifth a letter among the digits. The second row shows that a well-formed id need not be a test
// id.
TEST(PrimaryUnitIds, OnlyTheNetworksFormCounts) {
    struct Case {
        const char* id;
        bool unit, test;
    };
    for (auto c : {Case{"pa-app-pub-0000000000000000/0000000001", true, true},
                   Case{"pa-app-pub-4815162342424242/1000000001", true, false},
                   Case{"pa-app-pub-481516234242424/1000000001", false, false},
                   Case{"pa-app-pub-4815162342424242-1000000001", false, false},
                   Case{"pa-app-pub-48151623424242x2/1000000001", false, false}, Case{"", false, false},
                   Case{"Interstitial_Vorn", false, false}}) {
        EXPECT_EQ(SimPrimaryAdNetwork::IsUnitId(c.id), c.unit) << c.id;
        EXPECT_EQ(SimPrimaryAdNetwork::IsTestUnitId(c.id), c.test) << c.id;
    }
}

TEST_F(PrimaryNetwork, InitialisationAnswersAfterItsLatency) {
    // 0.3 s is 18 frames of 1/60 s, so after 17 frames nothing may have arrived and the 18th must
    // bring the answer. Checking both sides of that frame catches an answer that is early as well
    // as one that is late.
    sim().primary.initLatency = 0.3;
    bool done = false;
    net.Initialize([&](const InitializationStatus&) { done = true; });
    Frames(17);
    EXPECT_FALSE(done);
    EXPECT_FALSE(net.isInitialized());
    Frame();
    EXPECT_TRUE(done);
    EXPECT_TRUE(net.isInitialized());
    EXPECT_EQ(calls.Count(Primary, "initialize"), 1u);
}

TEST_F(PrimaryNetwork, ALoadAnswersAtItsLatencyOnTheMainThreadThroughTheDispatcher) {
    // 0.5 s is 30 frames: 29 pass in silence, then the test posts its own work and runs the 30th.
    // Posting any earlier would let that work run in a previous frame and prove nothing about the
    // order within the answering frame.
    sim().primary[AdFormat::Interstitial].latency = 0.5;
    auto ad = net.CreateInterstitialAd(Id(AdFormat::Interstitial));
    std::vector<std::string> order;
    auto mainThread = std::this_thread::get_id();
    ad->loaded.AddListener([&](InterstitialAd&, const AdEventArgs&) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        order.push_back("loaded");
    });
    ad->LoadAd({});
    Frames(29);
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(ad->IsLoaded());
    // Work posted before the frame runs first: the answer is queued behind it, not called directly.
    engine.dispatcher.Post([&] { order.push_back("posted earlier"); });
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"posted earlier", "loaded"}));
    EXPECT_TRUE(ad->IsLoaded());
}

// One row per simulated failure: the knob value to set and the error code the listener must then
// receive. The name becomes the suffix of the generated test name, so it has to be unique and made
// of letters, digits or underscores.
struct LoadFailureCase {
    const char* name;
    AdLoadFailure failure;
    int code;
};

class LoadFailures : public PrimaryNetwork, public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(LoadFailures, AnEmptyFillFailsWithTheChosenError) {
    // A fill of 0 leaves no chance of an ad, so the load ends in the error chosen on the next
    // line.
    sim().primary[AdFormat::Rewarded].fill = 0;
    sim().primary[AdFormat::Rewarded].error = GetParam().failure;
    auto ad = net.CreateRewardedAd(Id(AdFormat::Rewarded));
    std::optional<AdError> error;
    ad->failedToLoad.AddListener([&](RewardedAd&, const AdError& e) { error = e; });
    ad->LoadAd({});
    Advance(0.6);
    // The optional stays empty if no failure arrives, and the ASSERT then ends the test before the
    // dereference below.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, GetParam().code);
    EXPECT_FALSE(ad->IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Errors, LoadFailures,
                         ::testing::Values(LoadFailureCase{"nofill", AdLoadFailure::NoFill, AdError::kNoFill},
                                           LoadFailureCase{"network", AdLoadFailure::Network, AdError::kNetworkError},
                                           LoadFailureCase{"internal", AdLoadFailure::Internal,
                                                           AdError::kInternalError},
                                           LoadFailureCase{"invalid", AdLoadFailure::Invalid, AdError::kInvalidRequest},
                                           LoadFailureCase{"timeout", AdLoadFailure::Timeout, AdError::kTimeout}),
                         [](const auto& p) { return std::string(p.param.name); });

// Both failures go into one list, so the expectation covers their order too: the malformed id was
// requested first and answers first. No frame runs between the two loads, so both answers come out
// of the single Advance. The malformed id still reports kInvalidRequest although the device is
// offline by the time that answer arrives.
TEST_F(PrimaryNetwork, AMalformedUnitIdOrNoNetworkFailsTheLoad) {
    std::vector<int> codes;
    auto bad = net.CreateInterstitialAd("ca-nonsense");
    bad->failedToLoad.AddListener([&](InterstitialAd&, const AdError& e) { codes.push_back(e.code); });
    bad->LoadAd({});
    SetOnline(false);
    auto offline = net.CreateInterstitialAd(Id(AdFormat::Interstitial));
    offline->failedToLoad.AddListener([&](InterstitialAd&, const AdError& e) { codes.push_back(e.code); });
    offline->LoadAd({});
    Advance(0.6);
    EXPECT_EQ(codes, (std::vector<int>{AdError::kInvalidRequest, AdError::kNetworkError}));
}

// What a rewarded video does after Show, by outcome (duration 2 s).
struct ShowCase {
    const char* name;
    AdShowOutcome outcome;
    int rewardFrame;  // frames after the show; -1: none
    // Frame of the closed event counted from the show, with -1 for none, as for the reward.
    int closeFrame;
    // Frame of the failedToShow event, again -1 for none. In the table a failing show has this
    // frame alone, and the other outcomes have -1 here.
    int failFrame;
};

class RewardedShows : public PrimaryNetwork, public ::testing::WithParamInterface<ShowCase> {};

// The listeners capture shownAt by reference and are attached before the load, so the value stored
// just before Show is the one they measure from. The three frame variables start at -1, the
// table's mark for an event that never came, which lets one set of comparisons serve all outcomes.
TEST_P(RewardedShows, FollowTheTimelineOfTheOutcome) {
    const ShowCase& c = GetParam();
    auto& fs = sim().primary[AdFormat::Rewarded];
    fs.duration = 2;
    fs.show = c.outcome;
    auto ad = net.CreateRewardedAd(Id(AdFormat::Rewarded));
    double shownAt = 0;
    // reward keeps just the frame of the latest reward, so rewards counts them separately; a
    // second reward would otherwise go unnoticed.
    int reward = -1, close = -1, fail = -1, rewards = 0;
    ad->earnedReward.AddListener(
        [&](RewardedAd&, const Reward&) { reward = FramesSince(shownAt, RunTime()), ++rewards; });
    ad->closed.AddListener([&](RewardedAd&, const AdEventArgs&) { close = FramesSince(shownAt, RunTime()); });
    ad->failedToShow.AddListener([&](RewardedAd&, const AdError&) { fail = FramesSince(shownAt, RunTime()); });
    ad->LoadAd({});
    Advance(0.5);
    ASSERT_TRUE(ad->IsLoaded());
    shownAt = RunTime();
    ad->Show();
    // A failed show puts nothing on the screen to inspect. The extra Frame taken here for the
    // other outcomes does not disturb the measured times, since those are counted from shownAt.
    if (c.outcome != AdShowOutcome::Failed) {
        Frame();
        auto showing = net.State()["showing"];
        ASSERT_FALSE(showing.is_null());
        EXPECT_EQ(showing["format"], "rewarded");
        EXPECT_FALSE(showing["closable"].get<bool>());
    }
    // Three seconds are 180 frames, past the latest event in the table at frame 150, so an
    // unexpected later event would also be caught.
    Advance(3);
    EXPECT_EQ(reward, c.rewardFrame);
    EXPECT_EQ(rewards, c.rewardFrame < 0 ? 0 : 1);
    EXPECT_EQ(close, c.closeFrame);
    EXPECT_EQ(fail, c.failFrame);
    EXPECT_TRUE(net.State()["showing"].is_null());
    // Holds for the failed outcome as well: a show that could not play still uses the ad up.
    EXPECT_FALSE(ad->IsLoaded());
}

// With a duration of 2 s the reward of a completed show is due at 2 x 60 = frame 120, and the ad
// closes half a second later, at 120 + 30 = 150. Skipped and closed shows end halfway through the
// duration, at frame 60, without a reward. A failure is reported on the first frame after the
// show.
INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedShows,
                         ::testing::Values(ShowCase{"completed", AdShowOutcome::Completed, 120, 150, -1},
                                           ShowCase{"skipped", AdShowOutcome::Skipped, -1, 60, -1},
                                           ShowCase{"closed", AdShowOutcome::Closed, -1, 60, -1},
                                           ShowCase{"failed", AdShowOutcome::Failed, -1, -1, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrimaryNetwork, TheCloseControlAppearsWhenTheCountdownEnds) {
    // One second is 60 frames: the ad is still locked after 59 and closable after the 60th. It
    // stays up for another 0.5 s, so it leaves the screen by frame 90.
    sim().primary[AdFormat::Interstitial].duration = 1;
    auto ad = net.CreateInterstitialAd(Id(AdFormat::Interstitial));
    ad->LoadAd({});
    Advance(0.5);
    ad->Show();
    Frames(59);
    EXPECT_FALSE(net.State()["showing"]["closable"].get<bool>());
    Frame();
    EXPECT_TRUE(net.State()["showing"]["closable"].get<bool>());
    Advance(0.5);
    EXPECT_TRUE(net.State()["showing"].is_null());
}

// Covers two ways an interstitial cannot play: it was never loaded, or it loaded and the show
// fails. In both cases the closed event is what the caller hears, so code waiting for closed
// before it goes on is not left hanging. The screen is checked before any frame runs, to show that
// it was not taken even briefly.
TEST_F(PrimaryNetwork, AnInterstitialThatCannotPlayIsClosedAtOnceWithNothingOnScreen) {
    auto notLoaded = net.CreateInterstitialAd(Id(AdFormat::Interstitial));
    // Shared by both ads, so the final 2 means one closed event from each.
    int closes = 0;
    notLoaded->closed.AddListener([&](InterstitialAd&, const AdEventArgs&) { ++closes; });
    notLoaded->Show();
    EXPECT_FALSE(ads.simulator().screenBusy());
    Frame();
    EXPECT_EQ(closes, 1);

    // Set after the first half, so the closed event above came from the missing load and not from
    // this outcome.
    sim().primary[AdFormat::Interstitial].show = AdShowOutcome::Failed;
    auto failing = net.CreateInterstitialAd(Id(AdFormat::Interstitial));
    failing->closed.AddListener([&](InterstitialAd&, const AdEventArgs&) { ++closes; });
    failing->LoadAd({});
    Advance(0.5);
    failing->Show();
    EXPECT_FALSE(ads.simulator().screenBusy());
    Frame();
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(failing->IsLoaded());
}

// The error list fixes both the reasons and their order. The second ad is refused while the first
// holds the screen. Six seconds later the first show is over, so showing that ad again fails
// because it is used up; with the screen still taken the code would be kAlreadyShowing instead.
TEST_F(PrimaryNetwork, OneFullScreenAdAtATimeAndEachShownOnce) {
    auto first = net.CreateRewardedAd(Id(AdFormat::Rewarded));
    auto second = net.CreateRewardedAd(Id(AdFormat::Rewarded));
    std::vector<int> errors;
    for (auto* ad : {first.get(), second.get()}) {
        ad->failedToShow.AddListener([&](RewardedAd&, const AdError& e) { errors.push_back(e.code); });
        ad->LoadAd({});
    }
    Advance(0.5);
    first->Show();
    second->Show();  // the screen is taken
    Advance(6);
    first->Show();  // used up
    Frame();
    EXPECT_EQ(errors, (std::vector<int>{AdError::kAlreadyShowing, AdError::kAlreadyUsed}));
}

// The knobs act as chances, so setting one to 1 makes its effect certain and the test repeatable.
// fs refers to the live settings, which is why run picks up whatever was set just before it. Each
// knob goes back to 0 before the next is tried, so that one effect is seen at a time.
TEST_F(PrimaryNetwork, TestKnobsReorderDuplicateAndDelayEvents) {
    auto& fs = sim().primary[AdFormat::Rewarded];
    fs.duration = 1;
    // Each event with its seconds after the show.
    auto run = [&] {
        // A new ad for every run, because a shown ad cannot be shown again.
        auto ad = net.CreateRewardedAd(Id(AdFormat::Rewarded));
        std::vector<std::pair<std::string, double>> seen;
        double shownAt = 0;
        ad->earnedReward.AddListener(
            [&](RewardedAd&, const Reward&) { seen.emplace_back("reward", RunTime() - shownAt); });
        ad->closed.AddListener(
            [&](RewardedAd&, const AdEventArgs&) { seen.emplace_back("closed", RunTime() - shownAt); });
        ad->LoadAd({});
        Advance(1.6);  // the load answer may be late too
        shownAt = RunTime();
        ad->Show();
        // Covers the slowest case below: closed is due at 1.5 s and may come 1 s late, so about
        // 2.5 s after the show.
        Advance(4);
        return seen;
    };
    auto count = [](auto& seen, const char* what) {
        return std::count_if(seen.begin(), seen.end(), [&](auto& e) { return e.first == what; });
    };
    fs.reorder = 1;
    auto reordered = run();
    ASSERT_EQ(reordered.size(), 2u);
    EXPECT_EQ(reordered[0].first, "closed");
    EXPECT_EQ(reordered[1].first, "reward");

    fs.reorder = 0;
    fs.duplicate = 1;
    auto doubled = run();
    EXPECT_EQ(count(doubled, "reward"), 2);
    EXPECT_EQ(count(doubled, "closed"), 2);

    fs.duplicate = 0;
    // late makes the delay certain and lateBy caps it, so the exact moment varies and the test can
    // check just a range.
    fs.late = 1;
    fs.lateBy = 1;
    auto late = run();
    ASSERT_EQ(late.size(), 2u);
    for (auto& [what, after] : late) {
        // With a duration of 1 s the reward is due at 1.0 s and the close half a second later, at
        // 1.5 s. An event may arrive from its due time up to lateBy (1 s) after it, plus one frame
        // because events are delivered on frame boundaries: closed lies between 1.5 and about
        // 2.517 s. The 1e-6 absorbs rounding in the summed frame times.
        double due = what == "reward" ? 1.0 : 1.5;
        EXPECT_GE(after + 1e-6, due) << what;
        EXPECT_LE(after, due + 1 + kFrame) << what;
    }
}

// Destroy comes while the ad is on screen, with its reward and close still ahead. The screen must
// be free at once, without a frame in between, and the six seconds that follow give the cancelled
// events time to show up if they were still scheduled.
TEST_F(PrimaryNetwork, NothingArrivesForADestroyedAdAndItLeavesTheScreen) {
    auto ad = net.CreateRewardedAd(Id(AdFormat::Rewarded));
    int events = 0;
    ad->earnedReward.AddListener([&](RewardedAd&, const Reward&) { ++events; });
    ad->closed.AddListener([&](RewardedAd&, const AdEventArgs&) { ++events; });
    ad->LoadAd({});
    Advance(0.5);
    ad->Show();
    Advance(1);
    ad->Destroy();
    EXPECT_FALSE(ads.simulator().screenBusy());
    Advance(6);
    EXPECT_EQ(events, 0);
    ad->Show();  // recorded, but a destroyed ad does nothing
    EXPECT_EQ(calls.Of(Primary, "rewarded.show").back().detail, "destroyed");
}

// An anchor and the lower left corner expected for the banner there, in pixels with y growing
// upwards: Bottom has y 0 and Top a large y.
struct BannerPlace {
    AdPosition position;
    float x, y;
};

// On a 1920 x 1080 screen a 960 x 150 banner is centred at x = (1920 - 960) / 2 = 480 and touches
// the right edge at x = 1920 - 960 = 960. At the top its y is 1080 - 150 = 930, in the middle
// (1080 - 150) / 2 = 465.
TEST_F(PrimaryNetwork, BannersArePlacedInPixelsOfTheScreen) {
    engine.device.SetScreenSize(1920, 1080);
    for (auto c : {BannerPlace{AdPosition::Top, 480, 930}, BannerPlace{AdPosition::Bottom, 480, 0},
                   BannerPlace{AdPosition::TopLeft, 0, 930}, BannerPlace{AdPosition::TopRight, 960, 930},
                   BannerPlace{AdPosition::BottomLeft, 0, 0}, BannerPlace{AdPosition::BottomRight, 960, 0},
                   BannerPlace{AdPosition::Center, 480, 465}}) {
        auto view = net.CreateBannerView(Id(AdFormat::Banner), AdSize::Banner, c.position);
        EXPECT_EQ(view->GetWidthInPixels(), 960);
        EXPECT_EQ(view->GetHeightInPixels(), 150);
        // The newest banner is the last in the list. Destroying the view at the end of each pass
        // keeps earlier banners out of the state.
        auto state = net.State()["banners"].back();
        EXPECT_EQ(state["rect"]["x"].get<float>(), c.x) << AdPositionName(c.position);
        EXPECT_EQ(state["rect"]["y"].get<float>(), c.y) << AdPositionName(c.position);
        view->Destroy();
    }
    auto box = net.CreateBannerView(Id(AdFormat::Banner), AdSize::MediumRectangle, AdPosition::BottomLeft);
    EXPECT_EQ(box->GetWidthInPixels(), 900);
    EXPECT_EQ(box->GetHeightInPixels(), 750);
}

// A banner needs no Show call after loading: it appears with the load answer, and Hide and Show
// then toggle it without a new load. The recorded lines at the end list what the test called, in
// order; the load answer adds no line, because it is an event and not a call.
TEST_F(PrimaryNetwork, ABannerIsDisplayedOnceLoadedUnlessHidden) {
    auto view = net.CreateBannerView(Id(AdFormat::Banner), AdSize::Banner, AdPosition::Bottom);
    view->LoadAd({});
    EXPECT_FALSE(view->isVisible());
    Advance(0.5);
    EXPECT_TRUE(view->isVisible());
    view->Hide();
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(net.State()["banners"][0]["visible"].get<bool>());
    view->Show();
    EXPECT_TRUE(view->isVisible());
    view->Destroy();
    EXPECT_TRUE(net.banners().empty());
    EXPECT_EQ(calls.Lines(),
              (std::vector<std::string>{
                  "primary banner.create " + Id(AdFormat::Banner),
                  "primary banner.load " + Id(AdFormat::Banner),
                  "primary banner.hide " + Id(AdFormat::Banner),
                  "primary banner.show " + Id(AdFormat::Banner),
                  "primary banner.destroy " + Id(AdFormat::Banner),
              }));
}

// A banner's timeline starts at its load answer, so loadedAt is taken in the loaded listener and
// not at a Show call. With a duration of 2 s it opens at frame 120 and closes one second later, at
// 180. Advancing 6 s leaves room for a second opening, which the exact list would reject.
TEST_F(PrimaryNetwork, ABannerSetToClosedIsOpenedAndClosedOnce) {
    sim().primary[AdFormat::Banner].show = AdShowOutcome::Closed;
    sim().primary[AdFormat::Banner].duration = 2;
    auto view = net.CreateBannerView(Id(AdFormat::Banner), AdSize::Banner, AdPosition::Bottom);
    std::vector<std::pair<std::string, int>> seen;
    double loadedAt = 0;
    view->loaded.AddListener([&](BannerView&, const AdEventArgs&) { loadedAt = RunTime(); });
    view->opening.AddListener(
        [&](BannerView&, const AdEventArgs&) { seen.emplace_back("opening", FramesSince(loadedAt, RunTime())); });
    view->closed.AddListener(
        [&](BannerView&, const AdEventArgs&) { seen.emplace_back("closed", FramesSince(loadedAt, RunTime())); });
    view->LoadAd({});
    Advance(6);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"opening", 120}, {"closed", 180}}));
}

TEST_F(PrimaryNetwork, ARewardedInterstitialExistsOnceLoadedAndRewardsThroughItsShowCallback) {
    sim().primary[AdFormat::RewardedInterstitial].duration = 1;
    std::shared_ptr<RewardedInterstitialAd> ad;
    net.LoadRewardedInterstitialAd(Id(AdFormat::RewardedInterstitial), {},
                                   [&](std::shared_ptr<RewardedInterstitialAd> a, const std::optional<AdError>& e) {
                                       EXPECT_FALSE(e);
                                       ad = a;
                                   });
    Advance(0.5);
    ASSERT_TRUE(ad);
    std::vector<std::string> seen;
    // The listeners are attached after Show and still hear presented, because Show sends no events
    // itself; they come with the frames that Advance runs. Code that relies on this order must not
    // let a frame pass between the two.
    ad->Show([&](const Reward&) { seen.push_back("reward"); });
    ad->presented.AddListener([&](RewardedInterstitialAd&, const AdEventArgs&) { seen.push_back("presented"); });
    ad->paid.AddListener([&](RewardedInterstitialAd&, const AdValue&) { seen.push_back("paid"); });
    ad->dismissed.AddListener([&](RewardedInterstitialAd&, const AdEventArgs&) { seen.push_back("dismissed"); });
    Advance(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"presented", "paid", "reward", "dismissed"}));

    // Second half: with no fill the callback still runs, carrying an error and a null ad. empty
    // starts out false so that a callback that never came would fail the test too.
    sim().primary[AdFormat::RewardedInterstitial].fill = 0;
    std::optional<AdError> error;
    bool empty = false;
    net.LoadRewardedInterstitialAd(Id(AdFormat::RewardedInterstitial), {},
                                   [&](std::shared_ptr<RewardedInterstitialAd> a, const std::optional<AdError>& e) {
                                       error = e;
                                       empty = !a;
                                   });
    Advance(0.5);
    EXPECT_TRUE(error);
    EXPECT_TRUE(empty);
}

// The second Show comes after the dismissal, so it is refused and adds "failed" as the last entry.
// The orientation has no visible effect here and is checked through the detail of the recorded
// load call.
TEST_F(PrimaryNetwork, AnAppOpenAdPresentsAndIsDismissed) {
    sim().primary[AdFormat::AppOpen].duration = 1;
    std::shared_ptr<AppOpenAd> ad;
    net.LoadAppOpenAd(Id(AdFormat::AppOpen), ScreenOrientation::LandscapeLeft, {},
                      [&](std::shared_ptr<AppOpenAd> a, const std::optional<AdError>&) { ad = a; });
    Advance(0.5);
    ASSERT_TRUE(ad);
    EXPECT_EQ(calls.Of(Primary, "app_open.load").front().detail, "LandscapeLeft");
    std::vector<std::string> seen;
    ad->presented.AddListener([&](AppOpenAd&, const AdEventArgs&) { seen.push_back("presented"); });
    ad->impressionRecorded.AddListener([&](AppOpenAd&, const AdEventArgs&) { seen.push_back("impression"); });
    ad->paid.AddListener([&](AppOpenAd&, const AdValue&) { seen.push_back("paid"); });
    ad->dismissed.AddListener([&](AppOpenAd&, const AdEventArgs&) { seen.push_back("dismissed"); });
    ad->failedToPresent.AddListener([&](AppOpenAd&, const AdError&) { seen.push_back("failed"); });
    ad->Show();
    Advance(2);
    ad->Show();
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"presented", "impression", "paid", "dismissed", "failed"}));
}

TEST_F(PrimaryNetwork, TheSameSeedGivesTheSameDrawsAndAnotherSeedOthers) {
    auto draws = [&](std::uint64_t seed) {
        // A separate simulator for each call, so every string starts at the beginning of its
        // seed's sequence and the fixture's own simulator is left alone. With 64 draws at even
        // odds, two different seeds giving the same string by chance is practically impossible.
        AdSimulator s(engine, {}, seed);
        std::string out;
        for (int i = 0; i < 64; ++i) out += s.Chance(0.5) ? '1' : '0';
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

}  // namespace
}  // namespace vorn

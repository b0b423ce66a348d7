/*
 * Exercises the simulated secondary ad network, which works with a game id and named placements
 * and answers through listener interfaces instead of per-ad events. One recording listener turns
 * the answers into text, and the tests compare that list, so they check content and order
 * together. The usual path is Initialize, Load, Show, with simulated time advanced after each step
 * so that its answers can arrive. Several tests leave a step out or let one fail to see which
 * error comes back.
 */
#include <gtest/gtest.h>

#include "support/AdsFixture.h"

namespace vorn {
namespace {

// Writes down every answer it hears, as text.
struct Listener : SecondaryInitializationListener, SecondaryLoadListener, SecondaryShowListener {
    // One list for the three interfaces, so the order between initialisation, load and show
    // answers is kept as well.
    std::vector<std::string> heard;
    void OnInitializationComplete() override { heard.push_back("init complete"); }
    void OnInitializationFailed(SecondaryInitError e, const std::string& m) override {
        heard.push_back("init failed " + std::string(SecondaryInitErrorName(e)) + " " + m);
    }
    void OnSecondaryAdsAdLoaded(const std::string& id) override { heard.push_back("loaded " + id); }
    // The message is left out here and in the show failure below, so expectations depend on the
    // error name alone; initialisation failures do include theirs.
    void OnSecondaryAdsFailedToLoad(const std::string& id, SecondaryLoadError e, const std::string&) override {
        heard.push_back("load failed " + id + " " + std::string(SecondaryLoadErrorName(e)));
    }
    void OnSecondaryAdsShowFailure(const std::string& id, SecondaryShowError e, const std::string&) override {
        heard.push_back("show failed " + id + " " + std::string(SecondaryShowErrorName(e)));
    }
    void OnSecondaryAdsShowStart(const std::string& id) override { heard.push_back("start " + id); }
    void OnSecondaryAdsShowClick(const std::string& id) override { heard.push_back("click " + id); }
    void OnSecondaryAdsShowComplete(const std::string& id, ShowCompletionState s) override {
        heard.push_back("complete " + id + " " + std::string(ShowCompletionStateName(s)));
    }
};

class SecondaryNetwork : public test::AdsFixture {
protected:
    // net and listener are declared further down, yet net can be used here: member initialisers
    // run before the constructor body. The game and its two placements have to be registered
    // before Initialise, since an unknown game id is refused.
    SecondaryNetwork() {
        net.AddGame("5731942", {{"Interstitial_Vorn", AdFormat::Interstitial}, {"Rewarded_Vorn", AdFormat::Rewarded}});
    }
    // Half a second is enough for the default latency, so the answer, good or bad, is in the
    // listener's list on return. Tests that compare the whole list must count that entry or clear
    // it.
    void Initialise(const std::string& game = "5731942") {
        net.Initialize(game, false, &listener);
        Advance(0.5);
    }
    SimSecondaryAdNetwork& net = ads.secondary();
    Listener listener;
};

TEST_F(SecondaryNetwork, InitialisesAKnownGameAfterItsLatency) {
    // 0.3 s is 18 frames, so the answer is absent after 17 and present after one more.
    sim().secondary.initLatency = 0.3;
    net.Initialize("5731942", true, &listener);
    Frames(17);
    EXPECT_TRUE(listener.heard.empty());
    Frame();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"init complete"}));
    EXPECT_TRUE(net.isInitialized());
    EXPECT_TRUE(net.testMode());
    EXPECT_EQ(calls.Of(Secondary, "initialize").front().detail, "test mode");
}

// The id 42 was never registered, so it fails with InvalidArgument. The second attempt uses the
// known game and fails just because of the initFails knob, with a different error, which also
// shows that a failed attempt does not block another.
TEST_F(SecondaryNetwork, InitialisationFailsForAnUnknownGameOrWhenTold) {
    Initialise("42");
    sim().secondary.initFails = true;
    Initialise();
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"init failed InvalidArgument unknown game id '42'",
                                        "init failed InternalError initialisation failed"}));
    EXPECT_FALSE(net.isInitialized());
}

// In both rounds the show failure is heard before the load failure although Load was called first:
// a refused show answers sooner than a load. The first round must run to its end before
// Initialise, or its answers would mix with "init complete". In the second round the placement is
// known but its earlier load failed, so the show reports NotReady, not NotInitialized.
TEST_F(SecondaryNetwork, LoadsAndShowsNeedAnInitialisedNetworkAndAKnownLoadedPlacement) {
    net.Load("Interstitial_Vorn", &listener);
    net.Show("Interstitial_Vorn", &listener);
    Advance(0.6);
    Initialise();
    net.Load("Nowhere", &listener);
    net.Show("Interstitial_Vorn", &listener);
    Advance(0.6);
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{
                  "show failed Interstitial_Vorn NotInitialized", "load failed Interstitial_Vorn InitializeFailed",
                  "init complete", "show failed Interstitial_Vorn NotReady", "load failed Nowhere InvalidArgument"}));
}

// A show outcome, the text of the final answer it must lead to, and the frame on which that answer
// arrives.
struct CompletionCase {
    const char* name;
    AdShowOutcome outcome;
    const char* last;
    int frames;  // from the show to the last answer
};

class SecondaryShows : public SecondaryNetwork, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(SecondaryShows, EndWithTheCompletionStateOfTheOutcome) {
    sim().secondary[AdFormat::Rewarded].duration = 2;
    sim().secondary[AdFormat::Rewarded].show = GetParam().outcome;
    Initialise();
    net.Load("Rewarded_Vorn", &listener);
    Advance(0.5);
    // Drops "init complete" and the load answer, so the list holds answers to the show alone.
    listener.heard.clear();
    double shownAt = RunTime();
    double lastAt = 0;
    net.Show("Rewarded_Vorn", &listener);
    // Steps frame by frame to find when the list last grew, because the listener records no times.
    // 200 frames go well past the latest expected answer, at frame 150.
    for (int i = 0; i < 200; ++i) {
        auto before = listener.heard.size();
        Frame();
        if (listener.heard.size() != before) lastAt = RunTime();
    }
    ASSERT_FALSE(listener.heard.empty());
    EXPECT_EQ(listener.heard.back(), GetParam().last);
    EXPECT_EQ(std::lround((lastAt - shownAt) * 60), GetParam().frames);
    // A show uses the placement up.
    net.Show("Rewarded_Vorn", &listener);
    Frame();
    EXPECT_EQ(listener.heard.back(), "show failed Rewarded_Vorn NotReady");
}

// For a duration of 2 s, completion is answered at 120 + 30 = frame 150, half a second after the
// video ends. Skipped and closed end halfway, at frame 60, and differ in the state alone: Skipped
// against Unknown. A player error comes as a show failure on the first frame.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SecondaryShows,
    ::testing::Values(CompletionCase{"completed", AdShowOutcome::Completed, "complete Rewarded_Vorn Completed", 150},
                      CompletionCase{"skipped", AdShowOutcome::Skipped, "complete Rewarded_Vorn Skipped", 60},
                      CompletionCase{"closed", AdShowOutcome::Closed, "complete Rewarded_Vorn Unknown", 60},
                      CompletionCase{"failed", AdShowOutcome::Failed, "show failed Rewarded_Vorn VideoPlayerError", 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SecondaryNetwork, AForgottenListenerHearsNothingMore) {
    Initialise();
    net.Load("Interstitial_Vorn", &listener);
    // Called while the load is still pending. The listener must hear nothing from then on, but the
    // request itself is not cancelled, as the placement state below shows.
    net.ForgetListener(&listener);
    Advance(1);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"init complete"}));
    // The load still happened on the network's side.
    EXPECT_EQ(net.State()["placements"]["Interstitial_Vorn"]["state"], "loaded");
}

// Two shows of one placement overlap in their answers: the first is off the screen while its own
// answers may still be up to 30 s away. Those must not be taken for answers to the second show,
// which uses the same id and listener.
TEST_F(SecondaryNetwork, LateAnswersNeverCrossIntoTheNextShowOfThePlacement) {
    auto& fs = sim().secondary[AdFormat::Interstitial];
    fs.latency = 0;
    fs.duration = 1;
    fs.late = 1;
    fs.lateBy = 30;  // far beyond the next show
    Initialise();
    net.Load("Interstitial_Vorn", &listener);
    // The load answer may also be up to 30 s late, so 31 s guarantee that the placement is ready.
    Advance(31);
    net.Show("Interstitial_Vorn", &listener);
    Advance(2);  // off the screen, its answers still on the way
    // From here new answers come on time, while those of the first show keep the delay they were
    // given.
    fs.late = 0;
    net.Load("Interstitial_Vorn", &listener);
    Advance(0.1);
    listener.heard.clear();
    net.Show("Interstitial_Vorn", &listener);
    // 40 s outlast the 30 s limit, so a stray answer from the first show would have landed in the
    // list by now.
    Advance(40);
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"start Interstitial_Vorn", "complete Interstitial_Vorn Completed"}));
}

TEST_F(SecondaryNetwork, StateListsPlacementsAndTheAdOnScreen) {
    Initialise();
    net.Load("Rewarded_Vorn", &listener);
    Advance(0.5);
    auto s = net.State();
    EXPECT_EQ(s["gameId"], "5731942");
    EXPECT_EQ(s["loaded"][0]["placementId"], "Rewarded_Vorn");
    net.Show("Rewarded_Vorn", &listener);
    Frame();
    EXPECT_EQ(net.State()["showing"]["unitId"], "Rewarded_Vorn");
    // Three matches the calls made so far: Initialize, Load and Show.
    EXPECT_EQ(net.State()["requests"].size(), 3u);
}

}  // namespace
}  // namespace vorn

// A whole headless run per memory tier: the ad requests of the start-up timetable appear in the
// log and in the `ads` part of the state, from the command line's --memory-mb, --ads-sim, --offline.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/App.h"
#include "app/Options.h"
#include "game/screens/Vorn_ConsentScript.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

// Runs the whole app headless and compares the ad requests it makes with a timetable for each
// memory tier. HeadlessAds builds the options from a TierRun, steps the app frame by frame, then
// reads the requests back from the state's JSON and counts them again in the log. Expected times
// are relative to the primary network's initialisation, so the lists don't depend on when start-up
// reaches that point. Two further tests cover a start without consent and the parsing of the
// simulation settings.
struct Request {
    std::string what;
    double after;  // seconds after the primary network was asked to initialise (it answers 0.3 s later)
};

struct TierRun {
    const char* name;
    std::vector<std::string> args;
    const char* tier;
    std::vector<Request> primary;
    std::vector<Request> secondary;
};

class HeadlessAds : public ::testing::TestWithParam<TierRun> {
protected:
    test::TempFolder folder;

    // A parse error is only an EXPECT here, because gtest's ASSERT macros return without a value
    // and can't be used in a function that returns one.
    AppOptions Options() {
        std::vector<std::string> args = {"--headless", "--fast",      "--script",  "-",
                                         "--data-dir", folder.path(), "--ads-sim", "fill=1,latency=0.5"};
        args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
        ParseResult r = ParseOptions(args);
        EXPECT_EQ(r.error, "");
        return r.options;
    }

    // "2.717 banner.load <id>" → the call and its time.
    static std::pair<double, std::string> Split(const std::string& line) {
        // Extraction stops at white space, so the id after the call's name is dropped and the
        // lists can name the calls alone.
        std::istringstream in(line);
        double t = 0;
        std::string what;
        in >> t >> what;
        return {t, what};
    }
};

TEST_P(HeadlessAds, ShowsTheTimetableOfTheTierInTheStateAndTheLog) {
    const TierRun& c = GetParam();
    App app(Options());
    // Has to be stored before Start(): without it the run would wait at the consent dialog and ask
    // nothing of the networks.
    app.engine().prefs.SetInt(Vorn_ConsentScript::kConsentKey, 1);  // a returning player
    ASSERT_TRUE(app.Start());
    // These 540 frames must carry the run past the latest entry of the lists, 5.9 s after the
    // primary network's initialisation.
    for (int i = 0; i < 9 * 60; ++i) app.Frame();
    nlohmann::ordered_json ads = app.State()["ads"];
    ASSERT_TRUE(ads["manager"].is_object());
    EXPECT_EQ(ads["manager"]["tier"], c.tier);

    // Offsets from the primary network's initialisation request, the first request of a run.
    const auto& primaryRequests = ads["primary"]["requests"];
    // With no request at all the origin falls back to 0. That happens in the offline run, whose
    // secondary list is empty too, so no time is compared with it.
    double origin = primaryRequests.empty() ? 0 : Split(primaryRequests[0].get<std::string>()).first;
    // Compares in order, entry by entry, after leaving out the first `skip` requests. The size is
    // asserted first because the loop indexes both lists. A failed ASSERT leaves only this lambda,
    // so the checks after the call still run.
    auto check = [&](const nlohmann::ordered_json& requests, std::size_t skip, const std::vector<Request>& expected,
                     const char* network) {
        ASSERT_EQ(requests.size(), expected.size() + skip) << network << " " << requests.dump();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            auto [t, what] = Split(requests[i + skip].get<std::string>());
            EXPECT_EQ(what, expected[i].what) << network << " #" << i;
            // Both times are on the run's clock: with an origin of 2.2, a request at 2.7 counts as
            // 0.5.
            EXPECT_NEAR(t - origin, expected[i].after, 1e-3) << network << " " << what;
        }
    };
    if (c.primary.empty()) {
        EXPECT_TRUE(primaryRequests.empty()) << primaryRequests.dump();
    } else {
        ASSERT_FALSE(primaryRequests.empty());
        EXPECT_EQ(Split(primaryRequests[0].get<std::string>()).second, "initialize");
        // Skips the initialisation just checked, which the primary lists leave out. The secondary
        // list names its own, so nothing is skipped there.
        check(primaryRequests, 1, c.primary, "primary");
    }
    check(ads["secondary"]["requests"], 0, c.secondary, "secondary");

    // The same requests are in the log, with their ids.
    Log& log = app.engine().log;
    std::size_t logged = 0;
    for (auto& l : log.lines())
        if (l.text.rfind("ads: ", 0) == 0) ++logged;
    // The extra 1 is the primary network's initialisation. The top tier gives 9 + 3 + 1 = 13
    // lines, the low one 4 + 0 + 1 = 5, and offline none.
    std::size_t expected = c.primary.size() + c.secondary.size() + (c.primary.empty() ? 0 : 1);
    EXPECT_EQ(logged, expected);
    EXPECT_EQ(log.Contains("Initialized"), !c.primary.empty());
    if (!c.primary.empty()) {
        std::string banner = ads["manager"]["ids"]["banner"];
        EXPECT_TRUE(log.Contains("ads: primary banner.load " + banner + " (320x50 at Top)"));
        ASSERT_EQ(ads["banners"].size(), 1u);
        EXPECT_TRUE(ads["banners"][0]["visible"].get<bool>());
        EXPECT_EQ(ads["banners"][0]["position"], "Top");
    }
}

// The first request comes 0.5 s after the origin, which is 0.2 s after the network's answer.
const std::vector<Request> kLow = {
    {"banner.create", 0.5}, {"banner.load", 0.5}, {"interstitial.create", 1.3}, {"interstitial.load", 1.3}};
const std::vector<Request> kMiddle = {
    {"app_open.load", 0.5},       {"rewarded_interstitial.load", 1.7}, {"banner.create", 2.3}, {"banner.load", 2.3},
    {"interstitial.create", 3.1}, {"interstitial.load", 3.1},          {"app_open.show", 4.7}};
// The middle tier's timetable with the rewarded pair put in at 4.3, which moves the app-open ad's
// showing back by 1.2 s, from 4.7 to 5.9.
const std::vector<Request> kTop = {
    {"app_open.load", 0.5},       {"rewarded_interstitial.load", 1.7}, {"banner.create", 2.3},   {"banner.load", 2.3},
    {"interstitial.create", 3.1}, {"interstitial.load", 3.1},          {"rewarded.create", 4.3}, {"rewarded.load", 4.3},
    {"app_open.show", 5.9}};
// Timed from the primary network's initialisation as well: this network is first asked 0.4 s after
// the rewarded load at 4.3.
const std::vector<Request> kTopSecondary = {{"initialize", 4.7}, {"load", 5.2}, {"load", 5.8}};

// The offline run has the top tier's memory and still reports that tier, as the tier follows from
// memory and not from the connection; only its requests are gone.
INSTANTIATE_TEST_SUITE_P(Tiers, HeadlessAds,
                         ::testing::Values(TierRun{"low", {"--memory-mb", "2048"}, "low", kLow, {}},
                                           TierRun{"middle", {"--memory-mb", "3000"}, "middle", kMiddle, {}},
                                           TierRun{"top", {"--memory-mb", "4096"}, "top", kTop, kTopSecondary},
                                           TierRun{"offline", {"--memory-mb", "4096", "--offline"}, "top", {}, {}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AdsConsent, AFirstStartAsksNothingOfTheNetworksUntilThePlayerAgrees) {
    test::TempFolder folder;
    ParseResult r = ParseOptions({"--headless", "--fast", "--script", "-", "--data-dir", folder.path(), "--memory-mb",
                                  "4096", "--ads-sim", "fill=1,latency=0.5"});
    ASSERT_EQ(r.error, "");
    App app(r.options);
    ASSERT_TRUE(app.Start());
    // A lambda, so that each call takes a new state; a copy kept from before the consent would
    // stay empty.
    auto requests = [&] { return app.State()["ads"]["primary"]["requests"]; };
    // Long past the app-open ad's usual moment, the dialog still waiting.
    for (int i = 0; i < 20 * 60; ++i) app.Frame();
    EXPECT_EQ(app.State()["scene"], "MyConsentScreen");
    EXPECT_TRUE(requests().empty()) << requests().dump();
    EXPECT_TRUE(app.State()["ads"]["banners"].empty());
    // Agreed: the networks start 2 s later, and the app-open ad and the banner follow.
    app.engine().prefs.SetInt(Vorn_ConsentScript::kConsentKey, 1);
    // The consent was written straight into the preferences of the running app, with no click on
    // the dialog, so the app has to notice it by itself within these 600 frames.
    for (int i = 0; i < 10 * 60; ++i) app.Frame();
    // Searches the dumped text, so this proves that the calls were made, not their order or times.
    std::string all = requests().dump();
    EXPECT_NE(all.find("initialize"), std::string::npos) << all;
    EXPECT_NE(all.find("app_open.show"), std::string::npos) << all;
    EXPECT_NE(all.find("banner.load"), std::string::npos) << all;
}

TEST(AdsOptions, ABadSimulationSettingIsACommandLineError) {
    // The first two cases pin the exact wording of a bad value and of an unknown name; the last
    // shows that a setting for one network's format is accepted along with a seed.
    EXPECT_EQ(ParseOptions({"--ads-sim", "latency=soon"}).error,
              "--ads-sim: 'latency' needs a number of seconds, not 'soon'");
    EXPECT_EQ(ParseOptions({"--ads-sim", "colour=blue"}).error, "--ads-sim: unknown setting 'colour'");
    EXPECT_EQ(ParseOptions({"--ads-sim", "fill=0.5,secondary.rewarded=skipped", "--seed", "9"}).error, "");
}

}  // namespace
}  // namespace vorn

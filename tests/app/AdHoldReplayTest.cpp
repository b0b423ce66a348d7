// A full-screen ad in the middle of a recorded run: the game stands under it, so the run records
// the time it records without the ad, and its replay (which shows no ad) stands where it stood.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/Options.h"
#include "app/ReplayRunner.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/GameManager.h"
#include "game/core/ReplayFile.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/StartupObjects.h"
#include "game/screens/Vorn_ConsentScript.h"
#include "services/ads/SimulatedAdNetworks.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

AppOptions AdHoldOptions(const std::string& folder) {
    // Interstitials play 20 s; the simulated player closes each half a second after that.
    ParseResult r = ParseOptions({"--headless", "--fast", "--data-dir", folder, "--seed", "11", "--memory-mb", "4096",
                                  "--ads-sim", "fill=1,latency=0.5,app_open.fill=0,interstitial.duration=20"});
    EXPECT_EQ(r.error, "");
    return r.options;
}

struct AdHoldPlay {
    std::optional<ReplayRun> run;
    double hudSeconds = 0;
    bool adShown = false;
    bool adStillShown = false;
    float movedUnderAd = 0;  // metres
};

// The autopilot's win of GT level 1; with `ad`, an interstitial asked for three seconds after
// the hand-over.
AdHoldPlay PlayWithAd(bool ad, const std::string& folder) {
    AppOptions o = AdHoldOptions(folder);
    o.startScene = "MyGamePlayGT";
    App app(o);
    app.engine().prefs.SetInt(Vorn_ConsentScript::kConsentKey, 1);  // a returning player
    GameManager& gm = GameManager::Instance();
    gm.currentMode = 0;
    gm.selectedLevel = 0;
    gm.Initialized = true;
    SaveData::instance = std::make_shared<SaveData>();
    AdHoldPlay out;
    if (!app.Start()) return out;
    // A level started on its own has no ad layer: the first scene's objects, made here.
    StartupObjects::Add(Vorn_ConsentScript::kConsentKey);
    auto* gc = FindObjectOfType<Vorn_GameController>();
    for (int i = 0; i < 200 && gc && !gc->activeCar; ++i) app.Frame();
    if (!gc || !gc->activeCar || !gc->replay) return out;
    Ref<ReplayRecorder> recorder = gc->replay;
    if (GameObject* b = GameObject::Find("StartPlaying"))
        if (Button* button = b->GetComponent<Button>(); button && button->isActiveAndEnabled()) button->Click();
    gc->activeCar->AddComponent<Autopilot>();
    auto handedOver = [&] {
        auto* vc = gc->activeCar ? gc->activeCar->GetComponent<VehicleController>() : nullptr;
        return vc && vc->canControl;
    };
    for (int i = 0; i < 600 && !handedOver(); ++i) app.Frame();
    for (int i = 0; i < 180; ++i) app.Frame();
    if (ad) {
        MyAdsManager* ads = MyAdsManager::Instance();
        if (!ads) return out;
        // Driving on until the interstitial has loaded: frames of play either way.
        for (int i = 0; i < 600 && !ads->isInterstitialAdsLoaded(); ++i) app.Frame();
        if (!ads->isInterstitialAdsLoaded()) return out;
        ads->ShowInterstitialAds();
        for (int i = 0; i < 60 && !app.ads().simulator().showing(); ++i) app.Frame();
        out.adShown = app.ads().simulator().showing() != nullptr;
        // Ten seconds under the ad: the car stands where the ad found it.
        const glm::vec3 at = gc->activeCar->transform().position();
        for (int i = 0; i < 600; ++i) app.Frame();
        out.adStillShown = app.ads().simulator().showing() != nullptr;
        out.movedUnderAd = glm::length(gc->activeCar->transform().position() - at);
    }
    for (int i = 0; i < 300 * 60 && recorder && !recorder->finished(); ++i) app.Frame();
    if (!recorder || !recorder->finished()) return out;
    out.run = recorder->run();
    out.hudSeconds = gc->ElapsedSeconds();
    return out;
}

TEST(AdHoldReplay, AnAdMidRunLeavesTheRecordedTimeAsWithoutItAndTheReplayGivesItBack) {
    test::TempFolder plain, withAd;
    AdHoldPlay a = PlayWithAd(false, plain.path());
    AdHoldPlay b = PlayWithAd(true, withAd.path());
    ASSERT_TRUE(a.run && b.run);
    ASSERT_TRUE(b.adShown);
    ASSERT_TRUE(b.adStillShown);
    EXPECT_EQ(b.movedUnderAd, 0.0f);
    ASSERT_EQ(a.run->result, "won");
    ASSERT_EQ(b.run->result, "won");
    EXPECT_NEAR(b.run->seconds, a.run->seconds, 0.05);
    EXPECT_NEAR(b.hudSeconds, a.hudSeconds, 0.05);
    // The ad's frames are in the run as a hold put on and taken off.
    int on = 0, off = 0;
    for (const ReplayEvent& e : b.run->events)
        if (e.kind == ReplayEvent::Kind::Hold) (e.value ? on : off) += 1;
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 1);
    // Written and read back, the run replays to its outcome, the ad's hold where it was.
    auto decoded = ReplayFile::Decode(ReplayFile::Encode(*b.run), nullptr);
    ASSERT_TRUE(decoded);
    std::string problem;
    auto line = Resimulate(*decoded, AdHoldOptions(withAd.path()), &problem);
    ASSERT_TRUE(line) << problem;
    EXPECT_EQ((*line)["result"], "won");
    EXPECT_EQ((*line)["hash"], b.run->hash);
    EXPECT_EQ((*line)["matchesRecording"], true);
}

}  // namespace
}  // namespace vorn

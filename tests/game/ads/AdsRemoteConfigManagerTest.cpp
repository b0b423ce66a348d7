// The remote ad switches through the three phases of a run, against a loopback HTTP server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "services/remoteconfig/HttpRemoteConfigService.h"
#include "support/LoopbackServer.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

using M = AdsRemoteConfigManager;

// Frames of 1/60 s: Start runs in frame 1, the fetch 1.2 s later (frame 73), the reload from
// storage 0.4 s after that (frame 97).
constexpr int kFetchFrame = 73;
// Frame 1 plus 72 frames (1.2 s at 1/60 s) gives the fetch at 73, and 24 more (0.4 s) give 97. A
// changed wait in the start-up means changing these constants too, since the tests stop exactly
// one frame before each step.
constexpr int kReloadFrame = 97;

// The designer values of the test scene: every switch the opposite of its storage default, so
// each phase can be told apart.
void SetDesignerValues(M& m) {
    // Pointers to members let one loop reach the 19 switches whose storage default is on.
    // HideAllAds is set apart because its default is off. A switch left out of this list would
    // keep its own initial value, and the phases could no longer be told apart by it.
    for (bool M::*f :
         {&M::BannerShow, &M::MainMenu, &M::ModeSelection, &M::LevelSelection, &M::PlayerSelection, &M::TrackSelection,
          &M::LoadingScreen1, &M::LoadingScreen2, &M::Gameplay, &M::OnPause, &M::OnComplete, &M::OnFailed, &M::onReward,
          &M::Native, &M::MidScene1, &M::MidScene2, &M::Adaptive, &M::ApOpen, &M::IsSecondaryAdPeriority})
        m.*f = false;
    m.HideAllAds = true;
}

// Three entries test the parsing: MainMenu is a string, MidScene1 is a number and ModeSelection is
// absent, so the three must end up off. TrackSelection, IsSecondaryAdPeriority and HideAllAds
// carry a real false. OnFailed, LoadingScreen2, onReward and Native are present as true although
// the manager does not take them from here.
const char* kRemote = R"({
  "BannerShow": true, "HideAllAds": false, "MainMenu": "yes", "LevelSelection": true,
  "PlayerSelection": true, "TrackSelection": false, "LoadingScreen1": true, "Gameplay": true,
  "OnPause": true, "OnComplete": true, "MidScene1": 1, "MidScene2": true,
  "IsSecondaryAdPeriority": false, "Adaptive": true, "ApOpen": true,
  "OnFailed": true, "LoadingScreen2": true, "onReward": true, "Native": true
})";

// One run of the game: an engine on the manual clock, the data folder, the remote service.
struct GameRun {
    // Declared before the service, so it is destroyed after it: the service is given this engine's
    // dispatcher and must not outlive it.
    test::EngineHarness harness;
    std::unique_ptr<HttpRemoteConfigService> service;
    M* manager = nullptr;

    GameRun(const std::string& folder, HttpRemoteConfigSettings settings, bool designer = true) {
        // The folder is chosen before the scene is built, so the manager starts on that folder's
        // storage. Two runs given the same folder therefore share their stored switches.
        harness.engine.UseDataFolder(folder);
        service = std::make_unique<HttpRemoteConfigService>(settings, harness.engine.dispatcher);
        RemoteConfigService::Install(service.get());
        harness.Build("Start", [&] {
            manager = GameObject::Create("AdsRemoteConfigManager").AddComponent<M>();
            // Set while the scene is being built, before Start runs in frame 1, as values saved in
            // a scene would be.
            if (designer) SetDesignerValues(*manager);
        });
    }
    // The engine goes down while the service still exists, and the service goes next, before the
    // harness that holds its dispatcher.
    ~GameRun() {
        harness.engine.Shutdown();
        service.reset();
    }
    // Runs to the end of frame n of the run.
    void ToFrame(int n) {
        while (harness.engine.time.FrameCount() < static_cast<std::uint64_t>(n)) harness.Frame();
    }
    // The fallback of -1 separates a key that was never written from one stored as 0, which a
    // fallback of 0 would hide.
    int Stored(const char* key) const { return harness.engine.prefs.GetInt(key, -1); }
};

class RemoteSwitches : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        ASSERT_TRUE(server.ok());
        server.Serve("/switches", 200, kRemote);
    }
    // The second value is the offline flag: the tests that pass true expect no fetch even though
    // the address is valid.
    HttpRemoteConfigSettings Online() const { return {server.Url("/switches"), false, 5}; }

    // GoogleTest builds a new fixture for each test, so each one begins with empty storage. The
    // checks of first-run defaults depend on that.
    test::TempFolder folder;
    test::LoopbackServer server;
};

TEST_F(RemoteSwitches, ThreePhasesDesignerThenStoredThenFetched) {
    // Holding the answer keeps the fetch open past frame 97. Without it the fetched values could
    // arrive before the reload, and phase 2 could not be seen on its own.
    server.Hold();
    GameRun run(folder.path(), Online());
    M& m = *run.manager;

    // Phase 1: the designer values, and no fetch before 1.2 s.
    run.ToFrame(kFetchFrame - 1);
    EXPECT_EQ(run.service->fetchesStarted(), 0);
    run.ToFrame(kFetchFrame);
    EXPECT_EQ(run.service->fetchesStarted(), 1);
    run.ToFrame(kReloadFrame - 1);
    EXPECT_TRUE(m.HideAllAds);
    EXPECT_FALSE(m.BannerShow);
    EXPECT_FALSE(m.CanShowInterstitialAd(PlaceholderName::MainMenu));

    // Phase 2: at 1.6 s the storage defaults of a first run: all on except HideAllAds.
    run.ToFrame(kReloadFrame);
    auto switches = m.ToJson();
    for (auto& [name, value] : switches.items()) EXPECT_EQ(value.get<bool>(), name != "HideAllAds") << name;

    // Phase 3: the fetch completes on the main thread with the next frame after it arrived.
    server.Release();
    run.service->WaitIdle();
    // MainMenu is the telling half: storage turned it on and the fetched string turns it off, so
    // it would already be false had the answer been applied on arrival. MidScene2 is on both
    // before and after.
    EXPECT_TRUE(m.MidScene2 && m.MainMenu);  // nothing applied off the main thread
    run.harness.Frame();
    EXPECT_FALSE(m.MainMenu) << "a value that is not a boolean counts as missing";
    EXPECT_FALSE(m.ModeSelection) << "a missing key turns the switch off";
    EXPECT_FALSE(m.MidScene1);
    EXPECT_FALSE(m.TrackSelection);
    EXPECT_FALSE(m.IsSecondaryAdPeriority);
    EXPECT_TRUE(m.BannerShow && m.LevelSelection && m.MidScene2 && m.ApOpen && m.Adaptive);
    EXPECT_FALSE(m.HideAllAds);
    // Written through at once, the off ones as 0.
    EXPECT_EQ(run.Stored("MainMenu"), 0);
    EXPECT_EQ(run.Stored("ModeSelection"), 0);
    EXPECT_EQ(run.Stored("BannerShow"), 1);
    EXPECT_EQ(run.Stored("HideAllAds"), 0);
}

TEST_F(RemoteSwitches, UnfetchedSwitchesKeepTheirStoredValueWhateverTheRemoteSays) {
    // The remote configuration says false for the four unfetched switches.
    server.Serve("/switches", 200,
                 R"({"OnFailed": false, "LoadingScreen2": false, "onReward": false, "Native": false})");
    server.Hold();  // completes after the reload from storage
    GameRun run(folder.path(), Online());
    run.ToFrame(kReloadFrame);
    server.Release();
    run.service->WaitIdle();
    run.harness.Frame();
    M& m = *run.manager;
    // The reload turned these four on from their storage defaults, and the fetch that follows
    // neither changes them nor skips them when saving: they are written as 1 beside the fetched
    // ones.
    EXPECT_TRUE(m.OnFailed && m.LoadingScreen2 && m.onReward && m.Native);
    EXPECT_TRUE(m.CanShowInterstitialAd(PlaceholderName::OnFailed));
    for (const char* key : {"OnFailed", "LoadingScreen2", "onReward", "Native"}) EXPECT_EQ(run.Stored(key), 1) << key;
    EXPECT_FALSE(m.BannerShow) << "every fetched key is missing here";
}

// Here the answer is not held, so it is applied at frame 74, well ahead of the reload at 97. The
// four unfetched switches still have their designer value of off at that moment, and that is what
// gets saved.
TEST_F(RemoteSwitches, FetchBeforeTheReloadWritesTheDesignerValuesOfTheUnfetchedFour) {
    GameRun run(folder.path(), Online());
    run.ToFrame(kFetchFrame);
    run.service->WaitIdle();
    run.harness.Frame();  // applied at 1.2 s + one frame
    M& m = *run.manager;
    EXPECT_FALSE(m.MainMenu);
    EXPECT_TRUE(m.BannerShow);
    // The payload says true for OnFailed, so a stored 0 can only come from the value the manager
    // held.
    EXPECT_EQ(run.Stored("OnFailed"), 0) << "the designer value, written with the fetched ones";
    run.ToFrame(kReloadFrame);
    EXPECT_TRUE(m.BannerShow);
    // This shows that the reload reads what the fetch wrote: with no stored key, MainMenu would
    // have gone back to its default of on.
    EXPECT_FALSE(m.MainMenu);
    EXPECT_FALSE(m.OnFailed) << "reloaded from storage";
}

TEST_F(RemoteSwitches, OfflineFirstStartHasEverythingOnExceptHideAllAds) {
    GameRun run(folder.path(), {server.Url("/switches"), true, 5});
    run.ToFrame(kReloadFrame + 60);
    run.service->WaitIdle();
    run.harness.Frame();
    EXPECT_EQ(run.service->fetchesStarted(), 0);
    EXPECT_EQ(server.ReceivedCount(), 0u);
    M& m = *run.manager;
    EXPECT_FALSE(m.IsHideAd());
    EXPECT_TRUE(m.CanShowBannerAd());
    EXPECT_TRUE(m.IsShowAdaptive());
    // The loop covers 19 numbers while the table in the last test lists 17 placements, so at least
    // two of them lie outside that table. They must be allowed as well.
    for (int p = -1; p <= 17; ++p)
        EXPECT_TRUE(m.CanShowInterstitialAd(static_cast<PlaceholderName>(p))) << "placement " << p;
}

TEST_F(RemoteSwitches, NoAddressMeansNoFetchAndTheStoredValues) {
    GameRun run(folder.path(), {"", false, 5});
    run.ToFrame(kReloadFrame + 30);
    EXPECT_EQ(run.service->fetchesStarted(), 0);
    // The designer value was off, so true here proves that the reload from storage still runs when
    // there is nothing to fetch.
    EXPECT_TRUE(run.manager->MainMenu);
    // A missing address is a normal setup: it must not leave a line about it in the log.
    for (auto& line : run.harness.engine.log.lines())
        EXPECT_EQ(line.text.find("remote config"), std::string::npos) << line.text;
}

TEST_F(RemoteSwitches, HideAllAdsFetchedOncePersistsOfflineOnTheNextRun) {
    server.Serve("/switches", 200, R"({"HideAllAds": true, "BannerShow": true})");
    {
        // The inner block ends the first run, shutting its engine down before the second run opens
        // the same folder.
        GameRun first(folder.path(), Online());
        first.ToFrame(kReloadFrame);
        // The answer may be applied before or after the reload at frame 97. HideAllAds ends up on
        // in both orders, because a value applied earlier is saved and then read back.
        first.service->WaitIdle();
        first.harness.Frame();
        EXPECT_TRUE(first.manager->IsHideAd());
    }
    GameRun second(folder.path(), {server.Url("/switches"), true, 5});
    second.ToFrame(kReloadFrame - 1);
    EXPECT_TRUE(second.manager->HideAllAds);  // the designer value, still
    second.ToFrame(kReloadFrame);
    EXPECT_TRUE(second.manager->IsHideAd());
    // CanShowBannerAd does not take HideAllAds into account, so a caller has to ask IsHideAd
    // separately.
    EXPECT_TRUE(second.manager->CanShowBannerAd());
    // MainMenu was missing from the fetched payload, so the first run stored it as off.
    EXPECT_FALSE(second.manager->CanShowInterstitialAd(PlaceholderName::MainMenu));
}

TEST_F(RemoteSwitches, AFailedFetchKeepsTheStoredValues) {
    server.Serve("/switches", 500, "oops");
    GameRun run(folder.path(), Online());
    run.ToFrame(kFetchFrame);
    run.service->WaitIdle();
    run.ToFrame(kReloadFrame + 1);
    // True is the storage default, applied by the reload at frame 97 after the failed answer.
    EXPECT_TRUE(run.manager->MainMenu);
    // The reload only reads: falling back to a default must not create the key.
    EXPECT_FALSE(run.harness.engine.prefs.HasKey("MainMenu")) << "nothing written without a completed fetch";
}

TEST_F(RemoteSwitches, ASecondManagerDestroysItsOwnObject) {
    GameRun run(folder.path(), {"", true, 5});
    M* second = nullptr;
    run.harness.Build("Later", [&] { second = GameObject::Create("AdsRemoteConfigManager 2").AddComponent<M>(); });
    // A Ref is taken before the frame because the raw pointer dangles once the object is
    // destroyed, while the Ref then tests false.
    Ref<GameObject> secondObject(&second->gameObject());
    run.harness.Frame();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(M::Instance.get(), run.manager);
    // After a single frame the first manager's start-up is still waiting for its 1.2 s. A second
    // start-up would make the count 2.
    EXPECT_EQ(run.harness.engine.scheduler.Count(), 1u) << "only the first manager runs the start-up";
}

// Which switch each placement consults (MidScene2 is 13, MidScene1 is 14).
struct PlacementCase {
    PlaceholderName placement;
    bool M::*field;
};

TEST(PlaceholderNames, EachPlacementConsultsItsOwnSwitch) {
    const PlacementCase cases[] = {
        {PlaceholderName::MainMenu, &M::MainMenu},
        {PlaceholderName::ModeSelection, &M::ModeSelection},
        {PlaceholderName::LevelSelection, &M::LevelSelection},
        {PlaceholderName::TrackSelection, &M::TrackSelection},
        {PlaceholderName::PlayerSelection, &M::PlayerSelection},
        {PlaceholderName::LoadingScreen1, &M::LoadingScreen1},
        {PlaceholderName::LoadingScreen2, &M::LoadingScreen2},
        {PlaceholderName::Gameplay, &M::Gameplay},
        {PlaceholderName::OnPause, &M::OnPause},
        {PlaceholderName::OnComplete, &M::OnComplete},
        {PlaceholderName::OnFailed, &M::OnFailed},
        {PlaceholderName::onReward, &M::onReward},
        {PlaceholderName::Native, &M::Native},
        {PlaceholderName::MidScene2, &M::MidScene2},
        {PlaceholderName::MidScene1, &M::MidScene1},
        {PlaceholderName::Adaptive, &M::Adaptive},
        {PlaceholderName::ApOpen, &M::ApOpen},
    };
    EXPECT_EQ(static_cast<int>(PlaceholderName::MidScene2), 13);
    EXPECT_EQ(static_cast<int>(PlaceholderName::MidScene1), 14);
    EXPECT_EQ(static_cast<int>(PlaceholderName::TrackSelection), 3);
    // The engine is needed to create the object, but no frame is run, so Start cannot replace the
    // values set below.
    test::EngineHarness h;
    M* m = GameObject::Create("m").AddComponent<M>();
    for (const PlacementCase& c : cases) {
        // This clears the placement left on by the previous case, but it also turns HideAllAds on,
        // hence the next line.
        SetDesignerValues(*m);
        m->HideAllAds = false;
        m->*c.field = true;
        // Checking 17 by 17 pairs catches two placements with swapped switches, such as 13 and 14,
        // which a test with everything on would let through.
        for (const PlacementCase& other : cases)
            EXPECT_EQ(m->CanShowInterstitialAd(other.placement), other.placement == c.placement)
                << static_cast<int>(other.placement) << " while " << static_cast<int>(c.placement) << " is on";
    }
    h.engine.Shutdown();
}

}  // namespace
}  // namespace vorn

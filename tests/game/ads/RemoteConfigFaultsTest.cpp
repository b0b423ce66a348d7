// The remote ad switches against a server that misbehaves every way it can: broken or wrongly
// shaped JSON, a huge or too deeply nested body, HTTP errors, an answer that never comes. The
// switches keep the values stored by the last good fetch, the store is not rewritten, and the
// frames go on while the fetch is out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "services/remoteconfig/HttpRemoteConfigService.h"
#include "support/LoopbackServer.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

using M = AdsRemoteConfigManager;

// Start runs in frame 1; the fetch at 1.2 s (frame 73), the reload from storage at 1.6 s (frame 97).
constexpr int kRemoteConfigFaultsFetchFrame = 73;
constexpr int kRemoteConfigFaultsReloadFrame = 97;
// Real time a loopback answer may take on a loaded machine; only waited for, never asserted.
constexpr double kSocketPatience = 20;

struct SwitchRun {
    test::EngineHarness harness;
    std::unique_ptr<HttpRemoteConfigService> service;
    M* manager = nullptr;

    SwitchRun(const std::string& folder, HttpRemoteConfigSettings settings) {
        harness.engine.UseDataFolder(folder);
        service = std::make_unique<HttpRemoteConfigService>(settings, harness.engine.dispatcher);
        RemoteConfigService::Install(service.get());
        harness.Build("Start", [&] { manager = GameObject::Create("AdsRemoteConfigManager").AddComponent<M>(); });
    }
    ~SwitchRun() {
        harness.engine.Shutdown();
        service.reset();
    }
    void ToFrame(int n) {
        while (harness.engine.time.FrameCount() < static_cast<std::uint64_t>(n)) harness.Frame();
    }
    bool LogHas(const std::string& part) const {
        for (auto& l : harness.engine.log.lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

struct Fault {
    const char* name;
    int status;
    std::string body;
    std::string said;  // part of the log line
};

class StoredSwitches : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        ASSERT_TRUE(server.ok());
        // A first run fetched a configuration that hides ads and turns the main menu off.
        server.Serve("/good", 200, R"({"HideAllAds": true, "BannerShow": true, "MainMenu": false, "Gameplay": true})");
        SwitchRun first(folder.path(), {server.Url("/good")});
        first.ToFrame(kRemoteConfigFaultsFetchFrame);
        ASSERT_TRUE(first.service->WaitIdleFor(kSocketPatience));
        first.ToFrame(kRemoteConfigFaultsReloadFrame + 1);
        ASSERT_TRUE(first.manager->HideAllAds);
        stored = ReadFile(folder / "prefs.json").value_or("");
        ASSERT_FALSE(stored.empty());
    }
    void ExpectStoredValues(const M& m) const {
        EXPECT_TRUE(m.HideAllAds);
        EXPECT_TRUE(m.BannerShow);
        EXPECT_FALSE(m.CanShowInterstitialAd(PlaceholderName::MainMenu));
        EXPECT_TRUE(m.CanShowInterstitialAd(PlaceholderName::Gameplay));
        EXPECT_FALSE(m.CanShowInterstitialAd(PlaceholderName::ModeSelection)) << "missing from the good fetch: off";
        EXPECT_EQ(ReadFile(folder / "prefs.json").value_or(""), stored) << "the store is not rewritten";
    }

    test::TempFolder folder;
    test::LoopbackServer server;
    std::string stored;
};

class RemoteConfigFaults : public StoredSwitches, public ::testing::WithParamInterface<Fault> {};

TEST_P(RemoteConfigFaults, KeepTheStoredSwitches) {
    const Fault& f = GetParam();
    server.Serve("/bad", f.status, f.body);
    SwitchRun run(folder.path(), {server.Url("/bad")});
    run.ToFrame(kRemoteConfigFaultsFetchFrame);
    ASSERT_TRUE(run.service->WaitIdleFor(kSocketPatience));
    run.ToFrame(kRemoteConfigFaultsReloadFrame + 30);
    ExpectStoredValues(*run.manager);
    EXPECT_TRUE(run.LogHas("remote config: no configuration from " + server.Url("/bad") + " (" + f.said))
        << "the reason is logged";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfigFaults,
    ::testing::Values(Fault{"malformed", 200, R"({"HideAllAds": false,, "MainMenu": true})",
                            "the answer is not valid JSON"},
                      Fault{"truncated", 200, R"({"HideAllAds": fal)", "the answer is not valid JSON"},
                      Fault{"array", 200, R"([{"HideAllAds": false}])", "the answer is not a JSON object"},
                      Fault{"string", 200, R"("HideAllAds=false")", "the answer is not a JSON object"},
                      Fault{"number", 200, "0", "the answer is not a JSON object"},
                      Fault{"huge", 200, "{\"HideAllAds\": false, \"pad\": \"" + std::string(1 << 20, 'x') + "\"}",
                            "the answer is larger than"},
                      Fault{"too_deep", 200,
                            "{\"HideAllAds\": false, \"x\": " + std::string(5000, '[') + std::string(5000, ']') + "}",
                            "the answer is nested deeper than"},
                      Fault{"server_error", 500, R"({"HideAllAds": false})", "the server answered 500"},
                      Fault{"unavailable", 503, "", "the server answered 503"},
                      Fault{"not_found", 404, "", "the server answered 404"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(StoredSwitches, AServerThatHangsPastTheTimeOutBlocksNothing) {
    server.Serve("/slow", 200, R"({"HideAllAds": false, "MainMenu": true})");
    server.Hold();
    HttpRemoteConfigSettings settings{server.Url("/slow")};
    settings.timeoutSeconds = 0.3;
    SwitchRun run(folder.path(), settings);
    run.ToFrame(kRemoteConfigFaultsFetchFrame);
    // The request is out and unanswered, and the frames go on past the reload from storage.
    for (int i = 0; server.ReceivedCount() == 0 && i < 2000; ++i) run.service->WaitIdleFor(0.01);
    ASSERT_EQ(server.ReceivedCount(), 1u);
    run.ToFrame(kRemoteConfigFaultsReloadFrame + 60);
    EXPECT_EQ(run.harness.engine.time.FrameCount(), static_cast<std::uint64_t>(kRemoteConfigFaultsReloadFrame + 60));
    ExpectStoredValues(*run.manager);
    // The fetch gives up by its own time-out, with the server still holding the answer.
    ASSERT_TRUE(run.service->WaitIdleFor(kSocketPatience));
    run.ToFrame(kRemoteConfigFaultsReloadFrame + 61);
    ExpectStoredValues(*run.manager);
    EXPECT_TRUE(run.LogHas("remote config: no configuration from " + server.Url("/slow")));
    // A late answer changes nothing either.
    server.Release();
    run.ToFrame(kRemoteConfigFaultsReloadFrame + 120);
    ExpectStoredValues(*run.manager);
}

TEST_F(StoredSwitches, AGoodAnswerAfterAllOfThatStillApplies) {
    // The same path that failed above works once the server is well again: nothing stuck.
    server.Serve("/good", 200, R"({"HideAllAds": false, "MainMenu": true})");
    SwitchRun run(folder.path(), {server.Url("/good")});
    run.ToFrame(kRemoteConfigFaultsReloadFrame);
    ASSERT_TRUE(run.service->WaitIdleFor(kSocketPatience));
    run.ToFrame(kRemoteConfigFaultsReloadFrame + 1);
    EXPECT_FALSE(run.manager->HideAllAds);
    EXPECT_TRUE(run.manager->MainMenu);
    EXPECT_EQ(run.harness.engine.prefs.GetInt("HideAllAds", -1), 0);
}

}  // namespace
}  // namespace vorn

// The HTTP remote configuration service against a loopback server: what completes, where, and what
// does not.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "services/remoteconfig/HttpRemoteConfigService.h"
#include "support/LoopbackServer.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

// Make hooks every service to the same result fields, so completions adds up over all the services
// one test creates. The tests keep their services in locals, which are destroyed before the
// fixture whose address the listener holds.
class RemoteConfigFetch : public test::SceneFixture {
protected:
    void SetUp() override { ASSERT_TRUE(server.ok()); }

    std::unique_ptr<HttpRemoteConfigService> Make(HttpRemoteConfigSettings s) {
        auto service = std::make_unique<HttpRemoteConfigService>(std::move(s), engine.dispatcher);
        service->fetchCompleted.AddListener([this](const ConfigResponse& r) {
            ++completions;
            completedOn = std::this_thread::get_id();
            lastStatus = r.requestStatus;
        });
        return service;
    }
    // Fetches, waits for the worker, runs one frame to deliver.
    void FetchAndDeliver(HttpRemoteConfigService& s, const nlohmann::json& user = nlohmann::json::object()) {
        s.FetchConfigs(user, nlohmann::json::object());
        // The worker has to be done before the frame: a frame run earlier would find no answer to
        // deliver, and the counters would be read too soon.
        s.WaitIdle();
        Frame();
    }

    test::LoopbackServer server;
    int completions = 0;
    std::thread::id completedOn;
    ConfigRequestStatus lastStatus = ConfigRequestStatus::None;
};

TEST_F(RemoteConfigFetch, ACompletedFetchIsDeliveredOnTheMainThreadWithTheNextFrame) {
    server.Serve("/cfg", 200, R"({"On": true, "Off": false, "Number": 1, "Text": "true", "Null": null})");
    auto s = Make({server.Url("/cfg")});
    s->FetchConfigs(nlohmann::json::object(), nlohmann::json::object());
    s->WaitIdle();
    EXPECT_EQ(completions, 0) << "nothing is delivered off the main thread";
    // The served document says true and the default is false, so false here means the answer has
    // not been applied yet.
    EXPECT_TRUE(s->GetBool("On", false) == false) << "the configuration changes only on delivery";
    Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_EQ(lastStatus, ConfigRequestStatus::Success);
    EXPECT_TRUE(s->GetBool("On", false));
    EXPECT_FALSE(s->GetBool("Off", true));
    // Not a boolean, or absent: the default.
    for (const char* key : {"Number", "Text", "Null", "Absent"}) {
        // Asking with both defaults shows that the stored value plays no part: a 1 or the text
        // "true" read as a boolean would fail the first check.
        EXPECT_FALSE(s->GetBool(key, false)) << key;
        EXPECT_TRUE(s->GetBool(key, true)) << key;
    }
}

TEST_F(RemoteConfigFetch, NoAddressOrOfflineMakesNoRequestAndCompletesNothing) {
    server.Serve("/cfg", 200, R"({"On": true})");
    auto none = Make({""});
    // The address is one that would answer, so the second setting is what keeps this service from
    // asking.
    auto offline = Make({server.Url("/cfg"), true});
    FetchAndDeliver(*none);
    FetchAndDeliver(*offline);
    Frames(5);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(server.ReceivedCount(), 0u);
    EXPECT_EQ(none->fetchesStarted() + offline->fetchesStarted(), 0);
}

struct BadAnswer {
    const char* name;
    int status;
    std::string body;
};

class RemoteConfigBadAnswers : public RemoteConfigFetch, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(RemoteConfigBadAnswers, CompleteNothingKeepTheLastConfigurationAndSaySo) {
    server.Serve("/good", 200, R"({"On": true})");
    server.Serve("/bad", GetParam().status, GetParam().body);
    // A good fetch first proves that the server and the listener work; its count of 1 is the mark
    // the bad answer must not move.
    auto good = Make({server.Url("/good")});
    FetchAndDeliver(*good);
    ASSERT_EQ(completions, 1);

    HttpRemoteConfigSettings settings{server.Url("/bad")};
    // The too_large body, with its 4096 bytes of padding, exceeds this, while the other bodies
    // stay far below it.
    settings.maxBodyBytes = 1024;
    auto bad = Make(settings);
    FetchAndDeliver(*bad);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(bad->GetBool("On", false));
    EXPECT_TRUE(bad->appConfig().empty());
    bool said = false;
    for (auto& l : engine.log.lines())
        said |= l.text.starts_with("remote config: no configuration from " + server.Url("/bad"));
    EXPECT_TRUE(said);
}

// server_error and too_large carry a valid object with On set to true, so the status or the size
// must be the ground for refusing them. The names become test name suffixes, which gtest wants
// unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfigBadAnswers,
    ::testing::Values(BadAnswer{"server_error", 500, R"({"On": true})"}, BadAnswer{"not_found", 404, ""},
                      BadAnswer{"not_json", 200, "On=true"}, BadAnswer{"array", 200, R"([true])"},
                      BadAnswer{"truncated", 200, R"({"On": tr)"},
                      BadAnswer{"too_large", 200, "{\"On\": true, \"pad\": \"" + std::string(4096, 'x') + "\"}"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RemoteConfigFetch, ASilentServerTimesOut) {
    server.Serve("/cfg", 200, R"({"On": true})");
    server.Hold();
    HttpRemoteConfigSettings settings{server.Url("/cfg")};
    // The answer is released only after the fetch has ended, so this time-out is what lets
    // WaitIdle return.
    settings.timeoutSeconds = 0.2;
    auto s = Make(settings);
    FetchAndDeliver(*s);
    EXPECT_EQ(completions, 0);
    server.Release();
}

TEST_F(RemoteConfigFetch, AttributesGoAlongOnlyWhenThereAreAny) {
    server.Serve("/cfg", 200, R"({})");
    auto s = Make({server.Url("/cfg")});
    FetchAndDeliver(*s);
    FetchAndDeliver(*s, nlohmann::json{{"level", 3}});
    auto got = server.Received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].query, "");
    // The user object goes out as compact JSON under its own key; the second object, empty in both
    // fetches, adds nothing to the query.
    EXPECT_EQ(got[1].query, R"(user={"level":3})");
    EXPECT_EQ(completions, 2);
}

TEST_F(RemoteConfigFetch, GoingAwayWithAFetchInFlightCancelsItAndDeliversNothing) {
    server.Serve("/cfg", 200, R"({"On": true})");
    server.Hold();
    {
        auto s = Make({server.Url("/cfg")});
        // The loop below waits until the request has arrived, so the service is destroyed with its
        // fetch in flight rather than not yet begun.
        s->FetchConfigs(nlohmann::json::object(), nlohmann::json::object());
        while (server.ReceivedCount() == 0) std::this_thread::yield();
    }  // the destructor stops the client and joins
    // A delivery left behind in the dispatcher would run in these frames.
    Frames(3);
    EXPECT_EQ(completions, 0);
    server.Release();
}

}  // namespace
}  // namespace vorn

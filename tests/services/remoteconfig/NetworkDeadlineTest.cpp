// Servers that never finish: one that sends a header line every so often (each read is quick, so
// per-read time-outs never fire) and one that redirects to another host. The fetch ends by its
// one deadline, a redirect elsewhere is not followed, and going away does not wait for the server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "services/analytics/LocalAnalyticsService.h"
#include "services/remoteconfig/HttpRemoteConfigService.h"
#include "support/LoopbackServer.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

// Answers every connection with a status line, then one header line every 200 ms for up to 30 s.
class DrippingServer {
public:
    // Port 0 in the zeroed address lets the system choose a free port, and getsockname reads it
    // back. port_ is set only after all the calls worked, so after a failure ok() is false and no
    // thread was started.
    DrippingServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 4) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // stop_ is set first so that the drip loop ends after its current sleep, and the shutdown
    // wakes a thread still blocked in accept. The join comes last because the thread uses the
    // members.
    ~DrippingServer() {
        stop_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        if (thread_.joinable()) thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/cfg"; }
    bool ok() const { return port_ > 0; }
    // True from the first receive until the drip loop ends. A closed connection is noticed only at
    // a send, so this can stay true for a moment after the client has gone.
    bool dripping() const { return dripping_; }

private:
    // Takes a single connection and then returns, so one server serves one fetch.
    void Serve() {
        int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0) return;
        char buffer[4096];
        (void)::recv(fd, buffer, sizeof buffer, 0);
        // Set only after a receive has returned, so a test that waits for it knows that the client
        // has connected.
        dripping_ = true;
        std::string status = "HTTP/1.1 200 OK\r\n";
        // Without MSG_NOSIGNAL, sending to a client that hung up would raise SIGPIPE and end the
        // test program.
        bool open = ::send(fd, status.data(), status.size(), MSG_NOSIGNAL) > 0;
        // 150 lines at 200 ms each make the 30 s. The blank line that would end the headers is
        // never sent.
        for (int i = 0; open && !stop_ && i < 150; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::string header = "X-Drip-" + std::to_string(i) + ": 1\r\n";
            open = ::send(fd, header.data(), header.size(), MSG_NOSIGNAL) > 0;
        }
        dripping_ = false;
        ::close(fd);
    }
    int listen_ = -1;
    int port_ = 0;
    // Written by one thread and read by another while both run, hence atomic.
    std::atomic<bool> stop_{false}, dripping_{false};
    std::thread thread_;
};

class NetworkDeadline : public test::SceneFixture {};

TEST_F(NetworkDeadline, AFetchWhoseHeadersNeverEndStopsAtItsDeadline) {
    DrippingServer server;
    ASSERT_TRUE(server.ok());
    HttpRemoteConfigSettings s;
    s.url = server.Url();
    // About five header lines arrive within this second, each long before a one-second read
    // time-out, so only a limit on the whole fetch can end it.
    s.timeoutSeconds = 1;
    HttpRemoteConfigService service(s, engine.dispatcher);
    int completions = 0;
    service.fetchCompleted.AddListener([&](const ConfigResponse&) { ++completions; });
    service.FetchConfigs(nlohmann::json::object(), nlohmann::json::object());
    // Far more than the deadline, far less than the server's 30 s of dripping.
    ASSERT_TRUE(service.WaitIdleFor(15));
    // Still dripping means that the client gave up and not that the server ran out of lines.
    EXPECT_TRUE(server.dripping());
    Frame();
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(engine.log.Contains("remote config: no configuration from " + server.Url() +
                                    " (the answer took longer than the time-out); the stored ad switches stay"));
}

TEST_F(NetworkDeadline, QuittingDoesNotWaitForAServerThatNeverFinishes) {
    DrippingServer server;
    ASSERT_TRUE(server.ok());
    {
        HttpRemoteConfigSettings s;
        s.url = server.Url();
        // Longer than the server's 30 s, so the time-out cannot be what ends the fetch. A
        // destructor that waited for the server would return after the drip loop had ended, and
        // the last check would find dripping() false.
        s.timeoutSeconds = 60;
        HttpRemoteConfigService service(s, engine.dispatcher);
        service.FetchConfigs(nlohmann::json::object(), nlohmann::json::object());
        while (!server.dripping()) std::this_thread::yield();
    }
    // The service is gone while the server would still be sending headers.
    EXPECT_TRUE(server.dripping());
}

TEST_F(NetworkDeadline, ACollectorWhoseHeadersNeverEndDoesNotHoldTheQuit) {
    DrippingServer server;
    ASSERT_TRUE(server.ok());
    {
        LocalAnalyticsSettings s;
        s.collectorUrl = server.Url();
        // As in the quitting test above, 60 s outlasts the dripping, so leaving the scope early
        // has to come from the destructor cutting the upload off.
        s.timeoutSeconds = 60;
        s.dispatcher = &engine.dispatcher;
        LocalAnalyticsService service(s);
        // Comes before LogEvent, since the test needs that event to set off the upload the loop
        // below waits for.
        service.SetAnalyticsCollectionEnabled(true);
        service.LogEvent("main_menu_completed", "value", "1");
        while (!server.dripping()) std::this_thread::yield();
    }
    EXPECT_TRUE(server.dripping());
}

TEST_F(NetworkDeadline, ARedirectToAnotherHostIsNotFollowed) {
    test::LoopbackServer elsewhere, server;
    ASSERT_TRUE(elsewhere.ok() && server.ok());
    // A valid configuration waits here, so a redirect wrongly followed would complete the fetch
    // and be counted.
    elsewhere.Serve("/cfg", 200, R"({"On": true})");
    server.ServeRedirect("/same", "/cfg");
    server.Serve("/cfg", 200, R"({"On": true})");
    server.ServeRedirect("/away", elsewhere.Url("/cfg"));
    struct Case {
        std::string path;
        int completions;
    };
    // The /same case shows that redirects are followed at all; without it, a client that ignores
    // every redirect would pass too.
    for (const Case& c : {Case{"/same", 1}, Case{"/away", 0}}) {
        HttpRemoteConfigSettings s;
        s.url = server.Url(c.path);
        HttpRemoteConfigService service(s, engine.dispatcher);
        int completions = 0;
        service.fetchCompleted.AddListener([&](const ConfigResponse&) { ++completions; });
        service.FetchConfigs(nlohmann::json::object(), nlohmann::json::object());
        service.WaitIdle();
        Frame();
        EXPECT_EQ(completions, c.completions) << c.path;
    }
    // Checks more than the missing completion: not even a request may reach the other server.
    EXPECT_EQ(elsewhere.ReceivedCount(), 0u);
}

}  // namespace
}  // namespace vorn

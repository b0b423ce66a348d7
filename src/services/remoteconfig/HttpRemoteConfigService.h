#pragma once
// The remote configuration service over HTTP: a GET of a JSON object from a configured address.
//
// Each fetch runs on a worker thread of its own, bounded by one deadline for connect, headers and
// body together, and by a size limit. Redirects are followed to the same host only. Its result is posted to the engine's dispatcher,
// so the configuration is replaced and fetchCompleted raised on the main thread. A fetch that
// fails (no answer, a status other than 200, not a JSON object, too large or too deeply nested)
// completes nothing and
// leaves one info line. Without an address, or offline, no fetch is made at all.
//
// Ownership: the composition root (or a test) owns the service and must keep it alive while the
// engine whose dispatcher it posts to runs frames. The destructor cancels fetches in flight and
// waits for their threads at most kQuitWaitSeconds; results still waiting in the dispatcher are
// then dropped.
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <thread>
#include <vector>

#include "engine/routines/Dispatcher.h"
#include "services/http/HttpAddress.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace vorn {

struct HttpRemoteConfigSettings {
    std::string url;  // empty: no address, no fetch
    bool offline = false;
    double timeoutSeconds = 5;
    std::size_t maxBodyBytes = 256 * 1024;
    int maxJsonDepth = 16;  // switches are one flat object; deeper answers are refused unparsed
};

class HttpRemoteConfigService final : public RemoteConfigService {
public:
    // The longest the destructor (a quit) waits for a fetch in flight; with the analytics
    // service's own wait, a quit waits for the network at most 2 s.
    static constexpr double kQuitWaitSeconds = 0.5;

    HttpRemoteConfigService(HttpRemoteConfigSettings settings, Dispatcher& dispatcher);
    ~HttpRemoteConfigService() override;

    void FetchConfigs(const nlohmann::json& userAttributes, const nlohmann::json& appAttributes) override;
    bool GetBool(std::string_view key, bool defaultValue) const override;

    // The last fetched configuration; an empty object before the first success.
    const nlohmann::json& appConfig() const { return config_; }
    const HttpRemoteConfigSettings& settings() const { return settings_; }
    int fetchesStarted() const { return started_; }

    // The configuration in an answer's body, or empty (with the reason) when the body is too large,
    // not JSON, nested past the limit or not an object. Pure: the fetch threads and the fuzzer use it.
    static std::optional<nlohmann::json> ReadAnswer(std::string_view body, const HttpRemoteConfigSettings& settings,
                                                    std::string* failure);
    // The boolean under key in a configuration; defaultValue when it holds none or another type.
    static bool BoolIn(const nlohmann::json& config, std::string_view key, bool defaultValue);

    // Blocks the caller until every fetch started so far has finished and posted its result.
    // Tests use it to line the worker up with the manual clock.
    void WaitIdle();
    // The same, for at most `seconds` of real time; false when a fetch is still running then.
    bool WaitIdleFor(double seconds);

private:
    struct Shared;
    static void Run(std::shared_ptr<Shared> shared, HttpAddress address, std::string path,
                    HttpRemoteConfigSettings settings, Dispatcher* dispatcher);
    void Apply(nlohmann::json config);

    HttpRemoteConfigSettings settings_;
    Dispatcher& dispatcher_;
    std::shared_ptr<Shared> shared_;
    std::vector<std::thread> workers_;
    nlohmann::json config_ = nlohmann::json::object();
    int started_ = 0;
};

}  // namespace vorn

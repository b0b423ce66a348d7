#pragma once
// The remote configuration service the game's operators switch ad placements with.
//
// A fetch is asked for on the main thread; when it succeeds, fetchCompleted is raised on the main
// thread and the fetched app configuration (a JSON object) can be read by key. Without an address,
// offline, or when the fetch fails, nothing completes and the last configuration stays. A value of
// another type than the one asked for counts as missing.
//
// Game code reaches the installed service through Current(); the composition root installs one
// for the run and tests install their own. Main thread only, except where an implementation says.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/objects/Event.h"

namespace vorn {

enum class ConfigRequestStatus { None, Pending, Success, Failed };
enum class ConfigOrigin { Default, Cached, Remote };

// What a completed fetch reports; the configuration itself is read from the service.
struct ConfigResponse {
    ConfigRequestStatus requestStatus = ConfigRequestStatus::Success;
    ConfigOrigin requestOrigin = ConfigOrigin::Remote;
};

class RemoteConfigService {
public:
    RemoteConfigService() = default;
    virtual ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    Event<const ConfigResponse&> fetchCompleted;

    // Starts a fetch; the attributes describe the player and the app to the service.
    virtual void FetchConfigs(const nlohmann::json& userAttributes, const nlohmann::json& appAttributes) = 0;
    // The fetched app configuration's boolean under key, or defaultValue when it holds none.
    virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;

    static RemoteConfigService* Current();
    // The service game code uses from now on (null: none). A service uninstalls itself when it goes.
    static void Install(RemoteConfigService* service);
};

}  // namespace vorn

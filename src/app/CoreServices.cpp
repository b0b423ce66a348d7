#include "app/CoreServices.h"

#include "engine/Engine.h"
#include "engine/storage/BoundedJson.h"
#include "engine/storage/Files.h"
#include "services/http/HttpAddress.h"

namespace vorn {

FileSettings CoreServices::ReadSettings(const std::string& dataFolder) {
    FileSettings out;
    if (dataFolder.empty()) return out;
    std::string path = JoinPath(dataFolder, kSettingsFile);
    if (!PathExists(path)) return out;
    std::string reason;
    auto text = ReadFile(path, &reason, std::size_t{1} << 20);
    std::optional<nlohmann::json> parsed = text ? BoundedJson::Parse(*text) : std::nullopt;
    nlohmann::json j = parsed ? std::move(*parsed) : nlohmann::json();
    if (!text || !parsed || !j.is_object()) {
        Log::warning("settings: " + (text ? path + " is not a JSON object" : reason) + "; it is ignored");
        return out;
    }
    auto read = [&](const char* key, std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_string())
            field = it->get<std::string>();
        else
            Log::warning("settings: \"" + std::string(key) + "\" in " + path + " is not a text; it is ignored");
    };
    // A bad address is the file's mistake, not the run's: it is logged and left out.
    auto address = [&](const char* key, std::string& field) {
        read(key, field);
        std::string why;
        if (field.empty() || HttpAddress::Parse(field, &why)) return;
        Log::warning("settings: \"" + std::string(key) + "\" in " + path + " is not a usable address (" + why +
                     "); it is ignored");
        field.clear();
    };
    address("remote-config-url", out.remoteConfigUrl);
    address("analytics-url", out.analyticsUrl);
    return out;
}

CoreServices::CoreServices(Engine& engine, const AppOptions& options) {
    FileSettings file = ReadSettings(engine.dataFolder);

    LocalAnalyticsSettings a;
    a.folder = engine.dataFolder;
    // The option wins whenever it was given, even as an empty text, so an empty --analytics-url
    // overrides the file's address.
    a.collectorUrl = options.analyticsUrl.value_or(file.analyticsUrl);
    a.offline = options.offline;
    a.dispatcher = &engine.dispatcher;
    analytics_ = std::make_unique<LocalAnalyticsService>(std::move(a));

    HttpRemoteConfigSettings r;
    r.url = options.remoteConfigUrl.value_or(file.remoteConfigUrl);
    r.offline = options.offline;
    remoteConfig_ = std::make_unique<HttpRemoteConfigService>(std::move(r), engine.dispatcher);

    AnalyticsService::Install(analytics_.get());
    RemoteConfigService::Install(remoteConfig_.get());
}

CoreServices::~CoreServices() {
    // Uninstalled by their destructors; the remote service goes first, the analytics one writes
    // what is still queued on its way out.
    remoteConfig_.reset();
    analytics_.reset();
}

void CoreServices::Settle() {
    // Bounded: a server that never finishes its answer slows the frames of a fast run, never stops them.
    remoteConfig_->WaitIdleFor(kSettleSeconds);
    analytics_->WaitIdleFor(kSettleSeconds);
}

nlohmann::ordered_json CoreServices::EventsState() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const AnalyticsEvent& e : analytics_->sent()) out.push_back(e.ToJson());
    return out;
}

}  // namespace vorn

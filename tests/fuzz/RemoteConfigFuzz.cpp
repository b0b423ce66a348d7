// The remote configuration's answer body: any bytes are either refused with a reason or give an
// object whose switches read as booleans.
#include "fuzz/FuzzSupport.h"
#include "services/remoteconfig/HttpRemoteConfigService.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HttpRemoteConfigSettings settings;
    settings.maxBodyBytes = 64 * 1024;
    std::string failure;
    auto config = HttpRemoteConfigService::ReadAnswer(fuzz::Text(data, size), settings, &failure);
    if (!config) {
        fuzz::Check(!failure.empty(), "a refused answer says why");
        return 0;
    }
    fuzz::Check(config->is_object(), "a configuration is an object");
    for (const char* key : {"BannerShow", "HideAllAds", "MainMenu", "ApOpen", "IsSecondaryAdPeriority"}) {
        bool off = HttpRemoteConfigService::BoolIn(*config, key, false);
        bool on = HttpRemoteConfigService::BoolIn(*config, key, true);
        auto it = config->find(key);
        bool isBool = it != config->end() && it->is_boolean();
        fuzz::Check(isBool ? off == on : (!off && on), "a switch that is not a boolean reads as the default");
    }
    // What is accepted can be written out and read again (the state dump does it).
    std::string text = config->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    fuzz::Check(HttpRemoteConfigService::ReadAnswer(text, HttpRemoteConfigSettings{}, &failure).has_value(),
                "an accepted configuration survives a round trip");
    return 0;
}

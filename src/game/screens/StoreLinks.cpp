#include "game/screens/StoreLinks.h"

#include "engine/Engine.h"
#include "engine/device/Device.h"
#include "game/scenes/Content.h"
#include "game/screens/Toast.h"

namespace vorn {

const StoreLinks& StoreLinks::Get() {
    static const StoreLinks links = [] {
        StoreLinks l;
        constexpr const char* kFile = "store_links.json";
        if (auto json = Content::ReadJson(kFile); json && json->is_object()) {
            l.storeDetailsPrefix = Content::Text(*json, "storeDetailsPrefix", kFile);
            l.gamePackageId = Content::Text(*json, "gamePackageId", kFile);
            l.rateUsPackageId = Content::Text(*json, "rateUsPackageId", kFile);
            l.developerPage = Content::Text(*json, "developerPage", kFile);
            l.privacyPolicy = Content::Text(*json, "privacyPolicy", kFile);
            l.developerPagePrefix = Content::Text(*json, "developerPagePrefix", kFile);
        }
        return l;
    }();
    return links;
}

std::string StoreLinks::StorePage(const std::string& packageId) {
    const StoreLinks& l = Get();
    if (l.storeDetailsPrefix.empty() || packageId.empty()) return {};
    return l.storeDetailsPrefix + packageId;
}

std::string StoreLinks::DeveloperPage(std::string_view account) {
    const StoreLinks& l = Get();
    if (l.developerPagePrefix.empty() || account.empty()) return {};
    return l.developerPagePrefix + std::string(account);
}

void StoreLinks::Open(const std::string& url, const char* what) {
    if (url.empty()) {
        Engine::Current().log.Warning(std::string("No address for ") + what + "; nothing is opened");
        Toast::Show("This page is not available");
        return;
    }
    // The player is told when the page cannot open, not only the log; a launch that fails later
    // is caught by the toast's watch.
    if (!Application::OpenURL(url)) Toast::Show(Toast::kNoBrowser);
    else Toast::Get();
}

}  // namespace vorn

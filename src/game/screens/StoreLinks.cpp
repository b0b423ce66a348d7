/*
 * Loads the store addresses once and turns any address a menu wants to open into a plain web
 * address. Open is the way in: it calls WebAddress, which passes web addresses through and
 * rebuilds store-app ones with StorePage or DeveloperPage from the loaded prefixes. An empty
 * string means "no page" throughout, so a missing prefix, id or query value travels up to Open,
 * which logs it and shows a toast.
 */
#include "game/screens/StoreLinks.h"

#include <cctype>
#include <string_view>

#include "engine/Engine.h"
#include "engine/device/Device.h"
#include "game/scenes/Content.h"
#include "game/screens/Toast.h"

namespace vorn {

const StoreLinks& StoreLinks::Get() {
    // A function-local static is filled on the first call, and later calls return the same object,
    // so edits to the content file need a restart.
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
    // A prefix without an id, or an id without a prefix, would be a broken address, so either gap
    // gives empty.
    if (l.storeDetailsPrefix.empty() || packageId.empty()) return {};
    return l.storeDetailsPrefix + packageId;
}

std::string StoreLinks::DeveloperPage(std::string_view account) {
    const StoreLinks& l = Get();
    if (l.developerPagePrefix.empty() || account.empty()) return {};
    return l.developerPagePrefix + std::string(account);
}

namespace {

std::string LowerScheme(const std::string& url) {
    std::string out = url.substr(0, url.find("://") == std::string::npos ? 0 : url.find("://") + 3);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The value of one query parameter, up to the next '&' or '#'.
std::string QueryValue(std::string_view query, std::string_view name) {
    // The bound includes the size itself because a trailing '&' leaves the position there, where
    // substr still gives a valid empty piece.
    for (std::size_t at = 0; at <= query.size();) {
        std::size_t end = query.find_first_of("&#", at);
        std::string_view pair = query.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // Requiring '=' right after the name keeps "id" from matching "idx=5". In "a=1&id=P#top"
        // the second pair matches and gives "P", without percent-decoding.
        if (pair.starts_with(name) && pair.size() > name.size() && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        if (end == std::string_view::npos || query[end] == '#') break;
        at = end + 1;
    }
    return {};
}

}  // namespace

std::string StoreLinks::WebAddress(const std::string& url) {
    std::string scheme = LowerScheme(url);
    // Only the copied scheme was lowered; the url goes back untouched, since paths and ids can
    // depend on case.
    if (scheme == "http://" || scheme == "https://") return url;
    if (scheme != "market://") return {};
    std::string_view rest = std::string_view(url).substr(scheme.size());
    auto question = rest.find('?');
    if (question == std::string_view::npos) return {};
    std::string_view page = rest.substr(0, question), query = rest.substr(question + 1);
    if (page == "details") return StorePage(QueryValue(query, "id"));
    if (page == "dev") return DeveloperPage(QueryValue(query, "id"));
    if (page == "search") {
        std::string q = QueryValue(query, "q");
        // "pub:D" gives account D; any other search falls through to empty.
        if (q.starts_with("pub:")) return DeveloperPage(q.substr(4));
    }
    return {};
}

// The text in what only names the requesting control in the log and must not be null.
void StoreLinks::Open(const std::string& url, const char* what) {
    if (url.empty()) {
        Engine::Current().log.Warning(std::string("No address for ") + what + "; nothing is opened");
        Toast::Show("This page is not available");
        return;
    }
    std::string web = WebAddress(url);
    if (web.empty()) {
        // The opener would refuse it anyway; say which control asked for it.
        Engine::Current().log.Warning(std::string("The address for ") + what +
                                      " is not a web or store page the game can open; nothing is opened");
        Toast::Show("This page is not available");
        return;
    }
    // The player is told when the page cannot open, not only the log; a launch that fails later
    // is caught by the toast's watch.
    if (!Application::OpenURL(web))
        Toast::Show(Toast::kNoBrowser);
    else
        Toast::Get();
}

}  // namespace vorn

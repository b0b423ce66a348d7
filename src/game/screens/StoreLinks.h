#pragma once
// The store, developer-page and policy addresses of the menus, from content/store_links.json
// (read once per process). A missing file or entry leaves that address empty, and opening an
// empty address only logs.
#include <string>
#include <string_view>

namespace vorn {

struct StoreLinks {
    std::string storeDetailsPrefix;  // app-details page; a package id follows (ends in "?id=")
    std::string gamePackageId;  // this game
    std::string rateUsPackageId;  // the maker's other game that RateUs opens
    std::string developerPage;
    std::string privacyPolicy;
    std::string developerPagePrefix;  // a store developer page; the account name follows

    static const StoreLinks& Get();
    // The app-details page of a package.
    static std::string StorePage(const std::string& packageId);
    // The store page of a developer account (of the cross-promotion).
    static std::string DeveloperPage(std::string_view account);
    // The web page of a store address in the store app's own scheme ("market://details?id=P" is
    // the details page of P, "market://dev?id=D" and "market://search?q=pub:D" the developer page
    // of D); an http or https address as it is; empty for anything else.
    static std::string WebAddress(const std::string& url);
    // Opens an address with the engine's URL opener (which takes web addresses only), store
    // addresses turned into their web pages first; an empty or unusable address logs and opens nothing.
    static void Open(const std::string& url, const char* what);
};

}  // namespace vorn

#pragma once
// The store, developer-page and policy addresses of the menus, from content/store_links.json
// (read once per process). A missing file or entry leaves that address empty, and opening an
// empty address only logs.
#include <string>
#include <string_view>

namespace vorn {

struct StoreLinks {
    std::string storeDetailsPrefix;  // app-details page; a package id follows (ends in "?id=")
    std::string gamePackageId;       // this game
    std::string rateUsPackageId;     // the maker's other game that RateUs opens
    std::string developerPage;
    std::string privacyPolicy;
    std::string developerPagePrefix;  // a store developer page; the account name follows

    static const StoreLinks& Get();
    // The app-details page of a package.
    static std::string StorePage(const std::string& packageId);
    // The store page of a developer account (of the cross-promotion).
    static std::string DeveloperPage(std::string_view account);
    // Opens an address with the engine's URL opener; an empty address logs and opens nothing.
    static void Open(const std::string& url, const char* what);
};

}  // namespace vorn

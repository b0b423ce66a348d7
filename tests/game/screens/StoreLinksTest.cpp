// Store addresses in the store app's scheme become their web pages; nothing else leaves the game
// but web addresses.
#include <gtest/gtest.h>

#include "game/screens/StoreLinks.h"

namespace vorn {
namespace {

TEST(StoreLinks, StoreSchemeAddressesBecomeTheirWebPages) {
    const StoreLinks& l = StoreLinks::Get();
    ASSERT_FALSE(l.storeDetailsPrefix.empty());
    struct Case {
        std::string url, web;
    };
    std::vector<Case> cases = {
        {"market://details?id=com.vorn.hillrally", l.storeDetailsPrefix + "com.vorn.hillrally"},
        {"MARKET://details?id=com.vorn.x&referrer=menu", l.storeDetailsPrefix + "com.vorn.x"},
        {"market://dev?id=Vorn+Games", l.developerPagePrefix + "Vorn+Games"},
        {"market://search?q=pub:Vorn+Games", l.developerPagePrefix + "Vorn+Games"},
        {"https://vorn.example/a", "https://vorn.example/a"},
        {"market://details", ""},
        {"market://details?id=", ""},
        {"market://search?q=cars", ""},
        {"intent://details?id=x", ""},
        {"file:///etc/passwd", ""},
    };
    for (auto& c : cases) EXPECT_EQ(StoreLinks::WebAddress(c.url), c.web) << c.url;
}

}  // namespace
}  // namespace vorn

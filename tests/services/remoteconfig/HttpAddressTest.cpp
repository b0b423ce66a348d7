/*
 * Runs a table of addresses through HttpAddress::Parse and checks for each whether it is accepted.
 * Accepted ones must split into the expected origin and path, where a missing path becomes "/" and
 * a fragment is dropped; refused ones must come with a reason.
 */
#include <gtest/gtest.h>

#include "services/http/HttpAddress.h"

namespace vorn {
namespace {

struct AddressCase {
    const char* url;
    bool ok;
    const char* origin;
    const char* path;
};

TEST(HttpAddress, SplitsOriginAndPathAndRefusesTheRest) {
    const AddressCase cases[] = {
        {"http://127.0.0.1:8080/switches.json", true, "http://127.0.0.1:8080", "/switches.json"},
        {"https://config.example.org", true, "https://config.example.org", "/"},
        {"http://host?env=prod", true, "http://host", "/?env=prod"},
        {"http://host/a/b?x=1#frag", true, "http://host", "/a/b?x=1"},
        {"ftp://host/x", false, "", ""},
        {"host/x", false, "", ""},
        {"http://", false, "", ""},
        {"http:///path", false, "", ""},
        {"http://:80/x", false, "", ""},
        {"http://user@host/", false, "", ""},
        {"http://host/a b", false, "", ""},
        {"", false, "", ""},
    };
    for (const AddressCase& c : cases) {
        std::string reason;
        auto a = HttpAddress::Parse(c.url, &reason);
        EXPECT_EQ(a.has_value(), c.ok) << c.url;
        // Refused cases carry empty strings for origin and path, so the parts are compared only
        // when acceptance was both expected and given.
        if (a && c.ok) {
            EXPECT_EQ(a->origin, c.origin) << c.url;
            EXPECT_EQ(a->path, c.path) << c.url;
        }
        if (!c.ok) {
            EXPECT_FALSE(reason.empty()) << c.url;
        }
    }
}

}  // namespace
}  // namespace vorn

#pragma once
// An http or https address split the way the HTTP client wants it: "scheme://host[:port]" and the
// path with its query. Addresses come from the command line and settings files, so anything else
// (no scheme, another scheme, no host, spaces or control characters, longer than kMaxLength) is
// refused with a reason.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct HttpAddress {
    // Longer addresses are refused unread: the HTTP library's address parsing recurses per character.
    static constexpr std::size_t kMaxLength = 2048;

    std::string origin;  // "http://127.0.0.1:8080"
    std::string path;  // "/config.json?x=1"; "/" when the address has none

    static std::optional<HttpAddress> Parse(std::string_view url, std::string* reason = nullptr);
    // The address as a log line may show it: clipped, control characters as '?'.
    static std::string Printable(std::string_view url);
};

}  // namespace vorn

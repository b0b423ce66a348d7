/*
 * Splits an http or https URL into an origin (scheme, host and port) for connecting and a path for
 * the request. Parse checks length and characters first, then cuts at the first slash, question
 * mark or hash; Printable prepares an address, even a refused one, for a log line.
 */
#include "services/http/HttpAddress.h"

namespace vorn {

namespace {
bool Refuse(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}
}  // namespace

std::optional<HttpAddress> HttpAddress::Parse(std::string_view url, std::string* reason) {
    if (url.size() > kMaxLength) {
        Refuse(reason, "the address is longer than " + std::to_string(kMaxLength) + " characters");
        return std::nullopt;
    }
    // Read as unsigned, so bytes above 0x7f pass; as negative chars they would compare below the
    // space and be refused.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) {
            Refuse(reason, "the address holds a space or a control character");
            return std::nullopt;
        }
    std::string_view scheme;
    if (url.starts_with("http://")) {
        scheme = "http://";
    } else if (url.starts_with("https://")) {
        scheme = "https://";
    } else {
        Refuse(reason, "the address must start with http:// or https://");
        return std::nullopt;
    }
    std::string_view rest = url.substr(scheme.size());
    auto slash = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, slash);
    // Refuses a port without a host, and user details before an @.
    if (host.empty() || host.front() == ':' || host.find('@') != std::string_view::npos) {
        Refuse(reason, "the address has no usable host");
        return std::nullopt;
    }
    HttpAddress out;
    out.origin.assign(scheme);
    out.origin.append(host);
    std::string_view path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    if (auto hash = path.find('#'); hash != std::string_view::npos) path = path.substr(0, hash);
    // A request path must start with a slash: a host followed by "?a=1#b" gives "/?a=1", and a
    // bare host gives "/".
    if (path.empty() || path.front() != '/') out.path.push_back('/');
    out.path.append(path);
    return out;
}

std::string HttpAddress::Printable(std::string_view url) {
    constexpr std::size_t kShown = 200;
    std::string out;
    for (char c : url.substr(0, kShown)) {
        auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    // A 250-byte address shows its first 200 bytes and then its full length.
    if (url.size() > kShown) out += "... (" + std::to_string(url.size()) + " characters)";
    return out;
}

}  // namespace vorn

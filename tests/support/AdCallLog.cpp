/*
 * Filters and formats what the ad simulator has recorded, reading its two lists afresh on each
 * call and keeping no copy. Calls made by the game and events delivered back are separate lists.
 * Times and First are built on Of, which keeps the recorded order, so the first match is the
 * earliest call.
 */
#include "support/AdCallLog.h"

namespace vorn::test {

namespace {
std::string LineOf(const AdCall& c) {
    std::string line = std::string(AdNetworkName(c.network)) + " " + c.what;
    // Calls without an id end after the name, with no trailing space, so expected lines can be
    // written exactly.
    if (!c.id.empty()) line += " " + c.id;
    return line;
}
}  // namespace

std::vector<AdCall> AdCallLog::Of(AdNetworkId network, std::string_view what) const {
    std::vector<AdCall> out;
    for (const AdCall& c : sim_.calls())
        if (c.network == network && c.what == what) out.push_back(c);
    return out;
}

std::vector<double> AdCallLog::Times(AdNetworkId network, std::string_view what) const {
    std::vector<double> out;
    for (const AdCall& c : Of(network, what)) out.push_back(c.time);
    return out;
}

std::optional<double> AdCallLog::First(AdNetworkId network, std::string_view what) const {
    auto all = Of(network, what);
    if (all.empty()) return std::nullopt;
    return all.front().time;
}

std::vector<std::string> AdCallLog::Lines() const {
    std::vector<std::string> out;
    for (const AdCall& c : sim_.calls()) out.push_back(LineOf(c));
    return out;
}

std::vector<std::string> AdCallLog::EventLines() const {
    std::vector<std::string> out;
    for (const AdCall& c : sim_.events()) out.push_back(LineOf(c));
    return out;
}

// Looks through the events, not the calls that Of searches.
std::size_t AdCallLog::EventCount(AdNetworkId network, std::string_view what) const {
    std::size_t n = 0;
    for (const AdCall& c : sim_.events())
        if (c.network == network && c.what == what) ++n;
    return n;
}

}  // namespace vorn::test

#pragma once
// Reads what the game asked of the simulated ad networks, for assertions:
//   calls.Count(Primary, "banner.load"), calls.Times(Secondary, "show"), calls.Lines()
// Times are the engine's real time of the frame in which the call was made.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ads/AdSimulator.h"

namespace vorn::test {

class AdCallLog {
public:
    explicit AdCallLog(const AdSimulator& simulator) : sim_(simulator) {}

    const std::vector<AdCall>& All() const { return sim_.calls(); }
    std::vector<AdCall> Of(AdNetworkId network, std::string_view what) const;
    std::size_t Count(AdNetworkId network, std::string_view what) const { return Of(network, what).size(); }
    std::vector<double> Times(AdNetworkId network, std::string_view what) const;
    std::optional<double> First(AdNetworkId network, std::string_view what) const;
    // Every call as "primary banner.load <id>", in order.
    std::vector<std::string> Lines() const;
    // The events delivered back, as "primary rewarded.closed <id>".
    std::vector<std::string> EventLines() const;
    std::size_t EventCount(AdNetworkId network, std::string_view what) const;

private:
    const AdSimulator& sim_;
};

}  // namespace vorn::test

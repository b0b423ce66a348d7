/*
 * Builds one simulator, gives it to both networks and installs them last, an order set by the
 * member declarations.
 */
#include "services/ads/SimulatedAdNetworks.h"

namespace vorn {

SimulatedAdNetworks::SimulatedAdNetworks(Engine& engine, AdSimSettings settings, std::uint64_t seed)
    : simulator_(std::make_shared<AdSimulator>(engine, std::move(settings), seed)),
      primary_(simulator_),
      secondary_(simulator_),
      installed_(&primary_, &secondary_) {}

}  // namespace vorn

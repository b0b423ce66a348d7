#pragma once
// Makes the run's ad networks: the simulated primary and secondary networks, set from --ads-sim
// (validated when the command line is read) and seeded from --seed, with the game's secondary
// placements set up on the network's side from the designer data. The device's --memory-mb and
// --offline are applied before, so the networks see them.
#include <memory>

#include "app/Options.h"
#include "services/ads/SimulatedAdNetworks.h"

namespace vorn {

std::unique_ptr<SimulatedAdNetworks> MakeAdNetworks(Engine& engine, const AppOptions& options);

}  // namespace vorn

#pragma once
// Both simulated ad networks of a run, sharing one simulator, installed in AdServices for as long
// as this object lives. The composition root makes one from --ads-sim and --seed; tests make one
// on their engine and steer `simulator().settings` directly.
#include <cstdint>
#include <memory>

#include "services/ads/AdServices.h"
#include "services/ads/AdSimulator.h"
#include "services/ads/SimPrimaryAdNetwork.h"
#include "services/ads/SimSecondaryAdNetwork.h"

namespace vorn {

class SimulatedAdNetworks {
public:
    SimulatedAdNetworks(Engine& engine, AdSimSettings settings = {}, std::uint64_t seed = 0);
    SimulatedAdNetworks(const SimulatedAdNetworks&) = delete;
    SimulatedAdNetworks& operator=(const SimulatedAdNetworks&) = delete;

    AdSimulator& simulator() { return *simulator_; }
    const AdSimulator& simulator() const { return *simulator_; }
    SimPrimaryAdNetwork& primary() { return primary_; }
    const SimPrimaryAdNetwork& primary() const { return primary_; }
    SimSecondaryAdNetwork& secondary() { return secondary_; }

private:
    std::shared_ptr<AdSimulator> simulator_;
    SimPrimaryAdNetwork primary_;
    SimSecondaryAdNetwork secondary_;
    AdServices::Scope installed_;
};

}  // namespace vorn

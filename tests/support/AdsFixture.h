#pragma once
// A scene fixture with both simulated ad networks installed on its engine. The device starts
// online with 4096 MB; tests change the simulation through `sim()` and read the calls through
// `calls`.
#include "services/ads/SimulatedAdNetworks.h"
#include "support/AdCallLog.h"
#include "support/SceneFixture.h"

namespace vorn::test {

class AdsFixture : public SceneFixture {
protected:
    static constexpr AdNetworkId Primary = AdNetworkId::Primary;
    static constexpr AdNetworkId Secondary = AdNetworkId::Secondary;

    AdsFixture() {
        SetOnline(true);
        engine.device.OverrideSystemMemory(4096);
    }

    void SetOnline(bool online) {
        engine.device.OverrideReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : NetworkReachability::NotReachable);
    }
    AdSimSettings& sim() { return ads.simulator().settings; }
    // Seconds since the start of the run, as the ad calls are timed.
    double RunTime() const { return engine.time.FrameRealtime(); }

    SimulatedAdNetworks ads{engine};
    AdCallLog calls{ads.simulator()};
};

}  // namespace vorn::test

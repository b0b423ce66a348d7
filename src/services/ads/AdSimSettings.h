#pragma once
// How the simulated ad networks behave, per network and per format.
//
// Set from the command line (--ads-sim) or directly by tests. The text is a comma-separated list
// of KEY=VALUE:
//   SETTING=VALUE                      every format of both networks
//   [NETWORK.][FORMAT.]SETTING=VALUE   one network and/or one format
//   [NETWORK.]FORMAT=OUTCOME           shorthand for FORMAT.show=OUTCOME
// NETWORK is primary or secondary; FORMAT is banner, interstitial, rewarded, rewarded_interstitial
// or app_open (the secondary network has interstitial and rewarded placements only). Settings:
//   fill=P        chance (0..1) that a load succeeds
//   latency=S     seconds of real time until a load answers
//   error=E       how a failed load fails: nofill, network, internal, invalid, timeout
//   show=O        how a show ends: completed, skipped, closed (without reward), failed (to show);
//                 banners take completed (just displayed) or closed (opened and closed once)
//   duration=S    seconds a full-screen ad plays before its close control appears
//   reward_at=S   seconds after the show at which a completed rewarded ad reports the reward
//                 (default: when the countdown ends); past the close it comes after the close
//   duplicate=P   chance each event is delivered twice
//   reorder=P     chance a show's reward comes after its close instead of before
//   late=P        chance an event is held back by up to late_by seconds
//   late_by=S     see late
// and, for a network (or both): init_latency=S, init=ok|failed (the secondary network only).
// Example: fill=1,latency=0.5,rewarded=completed,secondary.interstitial.fill=0
#include <array>
#include <string>
#include <string_view>

#include "services/ads/AdFormat.h"

namespace vorn {

enum class AdShowOutcome { Completed, Skipped, Closed, Failed };

std::string_view AdShowOutcomeName(AdShowOutcome o);

enum class AdLoadFailure { NoFill, Network, Internal, Invalid, Timeout };

std::string_view AdLoadFailureName(AdLoadFailure f);

enum class AdNetworkId { Primary, Secondary };

std::string_view AdNetworkName(AdNetworkId n);

struct AdFormatSim {
    double fill = 1;
    double latency = 0.5;
    AdLoadFailure error = AdLoadFailure::NoFill;
    AdShowOutcome show = AdShowOutcome::Completed;
    double duration = 5;
    double rewardAt = -1;  // below 0: at the end of the countdown
    double duplicate = 0;
    double reorder = 0;
    double late = 0;
    double lateBy = 1;
};

struct AdNetworkSim {
    double initLatency = 0.3;
    bool initFails = false;
    std::array<AdFormatSim, kAdFormatCount> formats{};
    AdFormatSim& operator[](AdFormat f) { return formats[IndexOf(f)]; }
    const AdFormatSim& operator[](AdFormat f) const { return formats[IndexOf(f)]; }
};

struct AdSimSettings {
    AdNetworkSim primary;
    AdNetworkSim secondary;

    AdNetworkSim& Of(AdNetworkId n) { return n == AdNetworkId::Primary ? primary : secondary; }
    const AdNetworkSim& Of(AdNetworkId n) const { return n == AdNetworkId::Primary ? primary : secondary; }
    AdFormatSim& Of(AdNetworkId n, AdFormat f) { return Of(n)[f]; }
    const AdFormatSim& Of(AdNetworkId n, AdFormat f) const { return Of(n)[f]; }

    // Applies the settings of `text` over these. Returns an empty string on success; otherwise a
    // sentence naming the bad entry, and nothing is changed.
    std::string Apply(std::string_view text);

    static bool SecondaryHas(AdFormat f) { return f == AdFormat::Interstitial || f == AdFormat::Rewarded; }
};

}  // namespace vorn

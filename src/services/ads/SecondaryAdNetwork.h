#pragma once
// The secondary ad network: initialised once with a game id, then placements (an interstitial
// and a rewarded one, set up for the game on the network's side) are loaded and shown, each
// answer going to the listener given with the call.
//
// Listeners are not owned. An object that listens and goes away must be forgotten first
// (ForgetListener with the object itself, e.g. `this` of the listening class); answers still on
// their way to any of its listener interfaces are then dropped. Answers reach the game on the main thread, on a
// later frame than the call. A show's answers never arrive after the next show of the same
// placement has been asked for.
#include <string>

#include <nlohmann/json.hpp>

#include "services/ads/AdFormat.h"
#include "services/ads/SecondaryInitializationListener.h"
#include "services/ads/SecondaryLoadListener.h"
#include "services/ads/SecondaryShowListener.h"

namespace vorn {

class SecondaryAdNetwork {
public:
    virtual ~SecondaryAdNetwork() = default;

    virtual void Initialize(const std::string& gameId, bool testMode, SecondaryInitializationListener* listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void Load(const std::string& placementId, SecondaryLoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, SecondaryShowListener* listener) = 0;
    virtual void ForgetListener(const void* listener) = 0;

    // The published test game and its placement of a format (interstitial or rewarded).
    virtual std::string TestGameId() const = 0;
    virtual std::string TestPlacementId(AdFormat format) const = 0;

    virtual nlohmann::ordered_json State() const = 0;
};

}  // namespace vorn

#pragma once
// A full-screen interstitial of the primary network. Shown at most once; a show that cannot be
// played is reported as closed at once (nothing was displayed), so the holder always hears the end.
#include <string>

#include "engine/objects/Event.h"
#include "services/ads/AdError.h"
#include "services/ads/AdEventArgs.h"
#include "services/ads/AdRequest.h"

namespace vorn {

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual const std::string& unitId() const = 0;

    Event<InterstitialAd&, const AdEventArgs&> loaded;
    Event<InterstitialAd&, const AdError&> failedToLoad;
    Event<InterstitialAd&, const AdEventArgs&> closed;
};

}  // namespace vorn

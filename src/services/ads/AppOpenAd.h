#pragma once
// An app-open ad of the primary network: a full-screen ad for the start of a run. It exists only
// once loaded (the load callback hands it over).
#include <string>

#include "engine/objects/Event.h"
#include "services/ads/AdError.h"
#include "services/ads/AdEventArgs.h"
#include "services/ads/AdValue.h"

namespace vorn {

class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;

    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual const std::string& unitId() const = 0;

    Event<AppOpenAd&, const AdEventArgs&> dismissed;
    Event<AppOpenAd&, const AdError&> failedToPresent;
    Event<AppOpenAd&, const AdEventArgs&> presented;
    Event<AppOpenAd&, const AdEventArgs&> impressionRecorded;
    Event<AppOpenAd&, const AdValue&> paid;
};

}  // namespace vorn

#pragma once
// A banner view of the primary network: a strip (or box) at a fixed screen position.
//
// Made by PrimaryAdNetwork::CreateBannerView and owned by whoever holds the shared pointer; the
// network keeps only a weak one, so a view nobody holds is gone. Once loaded it is displayed
// unless hidden. Events come on the main thread; after Destroy none come any more.
#include <memory>
#include <string>

#include "engine/objects/Event.h"
#include "services/ads/AdError.h"
#include "services/ads/AdEventArgs.h"
#include "services/ads/AdPosition.h"
#include "services/ads/AdRequest.h"
#include "services/ads/AdSize.h"

namespace vorn {

class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    virtual float GetHeightInPixels() const = 0;
    virtual float GetWidthInPixels() const = 0;

    virtual const std::string& unitId() const = 0;
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;
    virtual bool isLoaded() const = 0;
    virtual bool isVisible() const = 0;  // loaded, not hidden, not destroyed
    virtual bool isDestroyed() const = 0;

    Event<BannerView&, const AdEventArgs&> loaded;
    Event<BannerView&, const AdError&> failedToLoad;
    Event<BannerView&, const AdEventArgs&> opening;  // the player opened the ad from the banner
    Event<BannerView&, const AdEventArgs&> closed;  // ... and came back
};

}  // namespace vorn

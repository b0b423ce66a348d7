#pragma once
// What a window shows of the simulated ads at this moment, worked out from the simulator alone (so
// tests read it on the manual clock): the full-screen panel of the ad on screen, and the banner
// strips. AdOverlay draws it and turns the player's presses into the simulator's Close and Skip.
#include <cstdint>
#include <string>
#include <vector>

#include "services/ads/AdSimulator.h"
#include "services/ads/SimPrimaryAdNetwork.h"
#include "services/ads/SimulatedAdNetworks.h"

#include <glm/glm.hpp>

namespace vorn {

// The full-screen panel; `visible` false when no ad is on screen.
struct AdPanelView {
    bool visible = false;
    std::uint64_t presentation = 0;
    std::string network;  // "PRIMARY NETWORK", "SECONDARY NETWORK"
    std::string format;  // "INTERSTITIAL", "REWARDED VIDEO", ...
    std::string unitId;
    bool test = false;  // the TEST badge
    std::string countdown;  // "Close in 3", "Reward in 3"; after it, "Reward ready" or empty
    bool closeVisible = false;
    bool skipVisible = false;
};

class AdOverlayModel {
public:
    static AdPanelView Panel(const AdSimulator& sim);
    // The visible banners, each labelled "AD" and with its unit id when drawn.
    static std::vector<ShownBanner> Banners(const SimPrimaryAdNetwork& primary) { return primary.VisibleBanners(); }
    // Where the visible banners are in a window of that size: window points, origin top left, in
    // the order of Banners.
    static std::vector<Rect> BannerRects(const SimulatedAdNetworks& ads, glm::vec2 windowSize);
    static std::string FormatTitle(AdFormat format);
};

}  // namespace vorn

#pragma once
// What a window shows of the simulated ads at this moment, worked out from the simulator alone (so
// tests read it on the manual clock): the full-screen panel of the ad on screen, and the banner
// strips. AdOverlay draws it and turns the player's presses into the simulator's Close and Skip.
#include <cstdint>
#include <functional>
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

// A banner strip's label as laid out: the "AD" tag and, beside it, the unit id, in window points.
// The id is made smaller and then cut with "..." so that everything stays inside the strip.
struct BannerLabel {
    Rect tag;  // the tag's box
    glm::vec2 tagTextAt{0};  // where "AD" is drawn (top left)
    float size = 0;  // the tag's text size, pixels
    std::string text;  // the unit id as drawn; empty when no letter fits
    glm::vec2 textAt{0};
    float textSize = 0;
};

class AdOverlayModel {
public:
    // Width and height of a text at a size in pixels, bold or not, in the font it is drawn with.
    using TextMeasure = std::function<glm::vec2(float size, bool bold, const std::string& text)>;
    // The smallest label text worth drawing.
    static constexpr float kMinLabel = 8;
    static BannerLabel LayoutBannerLabel(const Rect& strip, const std::string& text, const TextMeasure& measure);
    // The text a banner's label shows: its unit id, marked when it is a test id.
    static std::string BannerText(const ShownBanner& banner) { return banner.unitId + (banner.test ? "  (test)" : ""); }

    static AdPanelView Panel(const AdSimulator& sim);
    // The visible banners, each labelled "AD" and with its unit id when drawn.
    static std::vector<ShownBanner> Banners(const SimPrimaryAdNetwork& primary) { return primary.VisibleBanners(); }
    // Where the visible banners are in a window of that size: window points, origin top left, in
    // the order of Banners.
    static std::vector<Rect> BannerRects(const SimulatedAdNetworks& ads, glm::vec2 windowSize);
    static std::string FormatTitle(AdFormat format);
};

}  // namespace vorn

/*
 * Turns the state of the simulated ads into what a window can draw: places and labels for banner
 * strips, and the texts and flags of the full-screen panel. Nothing is kept between calls, so a
 * result holds only for the moment and window size it was asked for. Banner places go from device
 * pixels to window points first, and a strip made that way can then be laid out with a text
 * measure that the caller supplies.
 */
#include "app/AdOverlayModel.h"

#include <algorithm>
#include <cmath>

namespace vorn {

std::string AdOverlayModel::FormatTitle(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Interstitial: return "INTERSTITIAL";
        case AdFormat::Rewarded: return "REWARDED VIDEO";
        case AdFormat::RewardedInterstitial: return "REWARDED INTERSTITIAL";
        case AdFormat::AppOpen: return "APP OPEN";
    }
    // Reached only by a value outside the cases above.
    return "AD";
}

std::vector<Rect> AdOverlayModel::BannerRects(const SimulatedAdNetworks& ads, glm::vec2 windowSize) {
    std::vector<Rect> out;
    const Device& device = ads.simulator().engine().device;
    float pxW = static_cast<float>(device.screenWidth()), pxH = static_cast<float>(device.screenHeight());
    // A screen without a size would divide by zero below. The list is then empty even if banners
    // are visible, so check its length before pairing it with Banners.
    if (pxW <= 0 || pxH <= 0) return out;
    glm::vec2 scale = windowSize / glm::vec2(pxW, pxH);  // pixels to window points
    // On a screen 1920 pixels high, a banner at y 0 and 150 high has its top at 1770; in a window
    // 960 points high that becomes 885.
    for (const ShownBanner& b : Banners(ads.primary())) {
        // The banner's rectangle has its origin at the bottom left; the window's at the top left.
        out.push_back(Rect{b.rect.x * scale.x, (pxH - b.rect.y - b.rect.height) * scale.y, b.rect.width * scale.x,
                           b.rect.height * scale.y});
    }
    return out;
}

BannerLabel AdOverlayModel::LayoutBannerLabel(const Rect& strip, const std::string& text, const TextMeasure& measure) {
    BannerLabel out;
    const float h = strip.height;
    // The tag: sized by the strip's height, never taller than the strip.
    float size = std::clamp(h * 0.42f, kMinLabel, 22.0f);
    glm::vec2 ad = measure(size, true, "AD");
    // The 4 is the tag's padding, 2 above and 2 below. With h 12 and a text 10 high at size 8, 14
    // does not fit, so the size becomes 8 * 8 / 10 = 6.4.
    if (ad.y + 4 > h && ad.y > 0) {
        size = std::max(1.0f, size * (h - 4) / ad.y);
        ad = measure(size, true, "AD");
    }
    out.size = size;
    const float padX = std::min(6.0f, strip.width * 0.02f);
    out.tag = Rect{strip.x + padX, strip.y + (h - ad.y - 4) / 2, ad.x + 8, ad.y + 4};
    out.tagTextAt = {out.tag.x + 4, out.tag.y + 2};

    // The id beside it, in what is left of the strip: smaller first, then cut short.
    const float left = out.tag.x + out.tag.width + 8;
    const float room = strip.x + strip.width - padX - left;
    float textSize = size;
    glm::vec2 m = measure(textSize, false, text);
    // The last step lands exactly on kMinLabel, as in 9.2, 8.7, 8.2, 8, which ends the loop. A tag
    // already shrunk below that goes straight to the cut.
    while (m.x > room && textSize > kMinLabel) {
        textSize = std::max(kMinLabel, textSize - 0.5f);
        m = measure(textSize, false, text);
    }
    std::string shown = text;
    if (m.x > room) {
        // Cut at a character boundary (never inside a UTF-8 sequence) with "..." after it.
        std::string cut = text;
        shown.clear();
        while (!cut.empty()) {
            cut.pop_back();
            while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
            std::string candidate = cut;
            while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
            candidate += "...";
            // An id cut down to nothing is not accepted, so `shown` stays empty instead of a lone
            // "...".
            if (!cut.empty() && measure(textSize, false, candidate).x <= room) {
                shown = candidate;
                break;
            }
        }
        m = measure(textSize, false, shown);
    }
    out.text = room > 0 ? shown : std::string();
    out.textSize = textSize;
    out.textAt = {left, strip.y + (h - m.y) / 2};
    return out;
}

AdPanelView AdOverlayModel::Panel(const AdSimulator& sim) {
    AdPanelView v;
    const AdPresentation* p = sim.showing();
    if (!p) return v;
    v.visible = true;
    v.presentation = p->id;
    v.network = p->network == AdNetworkId::Primary ? "PRIMARY NETWORK" : "SECONDARY NETWORK";
    v.format = FormatTitle(p->format);
    v.unitId = p->unitId;
    v.test = p->test;
    bool rewarded = AdSimulator::Skippable(p->format);
    double left = p->countdown - (sim.Now() - p->shownAt);
    // The small tolerance keeps rounding noise from adding a second: 2.6 left shows 3, and a hair
    // over 3 still shows 3, not 4.
    if (left > 1e-9) {
        // Whole seconds, rounded up: "Close in 1" until the very end.
        int seconds = static_cast<int>(std::ceil(left - 1e-9));
        v.countdown = std::string(rewarded ? "Reward in " : "Close in ") + std::to_string(seconds);
    } else if (rewarded) {
        v.countdown = "Reward ready";
    }
    // Both controls follow the simulator's own rules, not the `left` worked out above.
    v.closeVisible = sim.CanClose(*p);
    v.skipVisible = sim.CanSkip(*p);
    return v;
}

}  // namespace vorn

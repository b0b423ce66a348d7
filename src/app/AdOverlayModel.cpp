#include "app/AdOverlayModel.h"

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
    return "AD";
}

std::vector<Rect> AdOverlayModel::BannerRects(const SimulatedAdNetworks& ads, glm::vec2 windowSize) {
    std::vector<Rect> out;
    const Device& device = ads.simulator().engine().device;
    float pxW = static_cast<float>(device.screenWidth()), pxH = static_cast<float>(device.screenHeight());
    if (pxW <= 0 || pxH <= 0) return out;
    glm::vec2 scale = windowSize / glm::vec2(pxW, pxH);  // pixels to window points
    for (const ShownBanner& b : Banners(ads.primary())) {
        // The banner's rectangle has its origin at the bottom left; the window's at the top left.
        out.push_back(Rect{b.rect.x * scale.x, (pxH - b.rect.y - b.rect.height) * scale.y, b.rect.width * scale.x,
                           b.rect.height * scale.y});
    }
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
    if (left > 1e-9) {
        // Whole seconds, rounded up: "Close in 1" until the very end.
        int seconds = static_cast<int>(std::ceil(left - 1e-9));
        v.countdown = std::string(rewarded ? "Reward in " : "Close in ") + std::to_string(seconds);
    } else if (rewarded) {
        v.countdown = "Reward ready";
    }
    v.closeVisible = sim.CanClose(*p);
    v.skipVisible = sim.CanSkip(*p);
    return v;
}

}  // namespace vorn

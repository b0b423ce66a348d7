/*
 * Turns the simulator's current presentation into the plain values a panel is drawn from. Panel
 * reads them afresh on each call and keeps no state, so the countdown follows the simulator's
 * clock and the two controls follow its CanClose and CanSkip.
 */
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
    // The small tolerance absorbs floating-point error in the subtraction: 2.0000000001 left shows
    // 2 rather than 3, and a remainder at or below 1e-9 counts as finished.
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

#pragma once
// The simulated ads as a player sees them in a window: a full-screen panel over everything while a
// full-screen ad is on screen (network, format, unit id, a TEST badge, the countdown, then an X to
// close; a skip control on rewarded formats while the countdown runs), and the visible banners as
// strips at their places. The real player's presses close the ad, so the runner turns the
// simulator's autoClose off while one is set on the window.
#include <glm/glm.hpp>

#include "app/AdOverlayModel.h"
#include "engine/window/WindowOverlay.h"
#include "services/ads/SimulatedAdNetworks.h"

namespace vorn {

class AdOverlay final : public WindowOverlay {
public:
    explicit AdOverlay(SimulatedAdNetworks& ads) : ads_(ads) {}

    bool Modal() const override { return ads_.simulator().showing() != nullptr; }
    // A banner takes the presses on it: nothing under it hears them.
    bool Covers(glm::vec2 point) const override;
    void Draw(glm::vec2 windowSize, const UiRenderer& ui) override;
    void Click(glm::vec2 point) override;
    // Escape closes once the close control is there; it never skips.
    void Back() override;

private:
    struct Box {
        glm::vec2 min{0}, max{0};
        bool shown = false;
        bool Contains(glm::vec2 p) const {
            return shown && p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
        }
    };
    void DrawBanners(glm::vec2 windowSize, const UiRenderer& ui);
    void DrawPanel(const AdPanelView& v, glm::vec2 windowSize, const UiRenderer& ui);

    SimulatedAdNetworks& ads_;
    Box close_, skip_;  // where the controls were drawn last, window points
    glm::vec2 windowSize_{0};  // the window size at the last draw, for the banners' places
};

}  // namespace vorn

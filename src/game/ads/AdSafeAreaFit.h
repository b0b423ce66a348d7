#pragma once
// Fits a UI layout into the rectangle of its parent, which AdSafeArea or AdBoxSafeArea keeps clear
// of the banners. The layout keeps the size it was made for (`designSize`; when that is zero the
// canvas, but never less than `minimumSize`, so a large UI scale does not squeeze a full-screen
// layout) centred on its parent. When it does not fit, it is scaled down by the largest
// factor that keeps it inside; with `scroll`, by the factor it would have at a UI scale of 100 %,
// so the player's scale still shows, and scrolled where it then does not fit (a UiScroll added
// here, the parent being its viewport). Its children keep their anchors to its edges. Applied when
// enabled and after every frame, so a resized window, a new UI scale or a box that came up is
// followed at once.
#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace vorn {

class AdSafeAreaFit final : public Behaviour {
public:
    glm::vec2 designSize{0, 0};  // canvas units; zero: the canvas, as a full-screen layout is made
    // With no designSize, the least room the layout needs; a large UI scale that leaves less scales
    // it down (or scrolls it). The reference screen unless a layout holds in less.
    glm::vec2 minimumSize{1280, 720};
    bool scroll = false;  // too big: scroll instead of scaling down

    // The scale applied last (1 when it fits as made).
    float scale() const { return scale_; }
    void Fit();

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

    // The canvas size the UI is laid out in on the current screen, as UiLayout computes it.
    static glm::vec2 CanvasSize();

private:
    float scale_ = 1;
};

}  // namespace vorn

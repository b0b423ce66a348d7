#pragma once
// Scales a UI layout down so that it fits the rectangle of its parent, which AdSafeArea or
// AdBoxSafeArea keeps clear of the banners. The layout keeps the size it was made for
// (`designSize`, or the whole canvas when that is zero) centred on its parent, scaled by the largest
// factor up to 1 that keeps it inside; its children keep their anchors to its edges. Applied when
// enabled and after every frame, so a resized window or a box that came up is followed at once.
#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace vorn {

class AdSafeAreaFit final : public Behaviour {
public:
    glm::vec2 designSize{0, 0};  // canvas units; zero: the canvas, as a full-screen layout is made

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

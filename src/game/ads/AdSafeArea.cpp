/*
 * Fits a UI panel to a pixel rectangle by setting its anchors. Awake fetches the panel, OnEnable
 * and Start call Refresh, and Refresh hands the rectangle from GetSafeArea to ApplySafeArea only
 * when it or the screen size has changed. The simulated ad space is one static choice shared by
 * the panels, so a change of it reaches a panel at its next Refresh.
 */
#include "game/ads/AdSafeArea.h"

#include "engine/Engine.h"
#include "game/ads/AdsText.h"

namespace vorn {

void AdSafeArea::Awake() { Panel = GetComponent<RectTransform>(); }
void AdSafeArea::OnEnable() { Refresh(); }
void AdSafeArea::Start() { Refresh(); }

void AdSafeArea::Refresh() {
    Rect r = GetSafeArea();
    glm::ivec2 screen{Screen::width(), Screen::height()};
    if (r != LastSafeArea || screen != LastScreenSize) {
        LastScreenSize = screen;
        ApplySafeArea(r);
    }
}

Rect AdSafeArea::GetSafeArea() {
    Rect r = Screen::safeArea();
    if (Sim != SimDevice::None) {
        float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
        // A portrait screen keeps all of itself; the ad space is laid out for landscape.
        Rect n{0, 0, 1, 1};
        if (H <= W) {
            const std::vector<Rect>& rects = Sim == SimDevice::AdSpace_Bottom ? NSA_AdSpace_Bottom : NSA_AdSpace_Top;
            if (!rects.empty()) n = rects[0];
        }
        // On a screen 1080 pixels high the bottom ad space starts at y = 150 and is 930 high.
        r = Rect{W * n.x, H * n.y, W * n.width, H * n.height};
    }
    safeArea = r;
    return r;
}

void AdSafeArea::ApplySafeArea(Rect r) {
    // Stored before the Conform overrides below, so that Refresh compares one unaltered rectangle
    // with another.
    LastSafeArea = r;
    float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    if (!ConformX) {
        r.x = 0;
        r.width = W;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = H;
    }
    if (W > 0 && H > 0) {
        glm::vec2 min{r.x / W, r.y / H};
        glm::vec2 max{(r.x + r.width) / W, (r.y + r.height) / H};
        // A negative anchor would push the panel off the screen; such a rectangle is not applied.
        if (min.x >= 0 && min.y >= 0 && max.x >= 0 && max.y >= 0 && Panel) {
            Panel->anchorMin = min;
            Panel->anchorMax = max;
        }
    }
    if (Logging)
        Log::info("New safe area applied to " + gameObject().name + ": x=" + AdsNumber(r.x) + ", y=" + AdsNumber(r.y) +
                  ", w=" + AdsNumber(r.width) + ", h=" + AdsNumber(r.height) + " on full extents w=" + AdsNumber(W) +
                  ", h=" + AdsNumber(H));
}

}  // namespace vorn

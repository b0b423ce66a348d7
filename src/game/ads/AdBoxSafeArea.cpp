/*
 * Works out which part of the canvas the ads leave free and pins the object's RectTransform to it.
 * StripRect and BoxRect each give an obstacle in canvas units, or an empty rectangle for none;
 * FreeRect takes them away from the canvas, and Apply turns the result into anchors. Nothing is
 * kept between calls: the ad managers and the screen are asked again each time, so a change shows
 * at the next Apply.
 */
#include "game/ads/AdBoxSafeArea.h"

#include <algorithm>
#include <array>

#include "engine/Engine.h"
#include "engine/ui/UiLayout.h"
#include "game/ads/AdSafeArea.h"
#include "game/ads/AdSafeAreaFit.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/MyAdsManager.h"

namespace vorn {

namespace {
constexpr float kUnitsPerScreenHeight = 360;  // the landscape screen banners are sized for
constexpr float kStripShare = 5.0f / 36.0f;  // the ad space: a 50-unit strip

// An empty rectangle overlaps nothing, and touching edges do not count, so a box that just borders
// the room takes nothing from it.
bool Overlap(const UiRect& a, const UiRect& b) {
    return a.size.x > 0 && a.size.y > 0 && b.size.x > 0 && b.size.y > 0 && a.min.x < b.max().x && b.min.x < a.max().x &&
        a.min.y < b.max().y && b.min.y < a.max().y;
}
}  // namespace

UiRect AdBoxSafeArea::StripRect(glm::vec2 canvas) {
    // As AdSafeArea lays out: a landscape screen gives up the strip on the side of the ad space.
    if (canvas.y > canvas.x) return {};
    // On a canvas 720 units high the strip is 720 * 5 / 36 = 100 units.
    float h = canvas.y * kStripShare;
    switch (AdSafeArea::Sim) {
        case AdSafeArea::SimDevice::AdSpace_Top: return {{0, canvas.y - h}, {canvas.x, h}};
        case AdSafeArea::SimDevice::AdSpace_Bottom: return {{0, 0}, {canvas.x, h}};
        default: return {};
    }
}

UiRect AdBoxSafeArea::BoxRect(glm::vec2 canvas) {
    MyAdsManager* ads = MyAdsManager::instance.get();
    if (!ads || !ads->initialised() || !ads->isInternetAvailble() || !ads->ConsentGiven() || !ads->AdaptiveBannerFits())
        return {};
    // Without a remote config there is no objection, and the box is kept clear.
    if (AdsRemoteConfigManager* remote = AdsRemoteConfigManager::Instance.get())
        if (!remote->Adaptive || remote->HideAllAds) return {};
    glm::vec2 units = ads->_BannerType == adaptiveBanner::Banner ? glm::vec2(320, 50) : glm::vec2(300, 250);
    glm::vec2 px(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (px.x <= 0 || px.y <= 0) return {};
    // From banner units to pixels, then to canvas units. At 1920 x 1080 a unit is 3 pixels, so 320
    // x 50 becomes 960 x 150 pixels before the division by the canvas scale.
    glm::vec2 size = units * (px.y / kUnitsPerScreenHeight) / UiLayout::ScaleFor(px);
    float left = 0, middle = (canvas.x - size.x) / 2, right = canvas.x - size.x;
    float bottom = 0, centre = (canvas.y - size.y) / 2, top = canvas.y - size.y;
    glm::vec2 at{middle, bottom};
    switch (ads->adaptiveBannerPosition) {
        case AdPosition::Top: at = {middle, top}; break;
        case AdPosition::Bottom: at = {middle, bottom}; break;
        case AdPosition::TopLeft: at = {left, top}; break;
        case AdPosition::TopRight: at = {right, top}; break;
        case AdPosition::BottomLeft: at = {left, bottom}; break;
        case AdPosition::BottomRight: at = {right, bottom}; break;
        case AdPosition::Center: at = {middle, centre}; break;
    }
    return {at, size};
}

UiRect AdBoxSafeArea::FreeRect(glm::vec2 canvas, UiRect strip, UiRect box, glm::vec2 content) {
    // The screen less the strip: the strip lies along the top or the bottom edge.
    UiRect room{{0, 0}, canvas};
    // With a 100-unit strip at the bottom of a 720-unit canvas, the room starts at 100 and is 620
    // high; with it at the top, the room starts at 0.
    if (strip.size.y > 0) {
        if (strip.min.y <= 0)
            room = {{0, strip.max().y}, {canvas.x, canvas.y - strip.max().y}};
        else
            room = {{0, 0}, {canvas.x, strip.min.y}};
    }
    if (!Overlap(room, box)) return room;
    // The four parts of the room beside the box; the one the content fits best.
    float x0 = room.min.x, y0 = room.min.y, x1 = room.max().x, y1 = room.max().y;
    // The parts share corners, as each runs the full height or width of the room. A box reaching
    // past an edge gives a size of 0, not a negative one.
    std::array<UiRect, 4> parts = {{
        {{x0, y0}, {std::max(0.0f, box.min.x - x0), room.size.y}},  // left
        {{box.max().x, y0}, {std::max(0.0f, x1 - box.max().x), room.size.y}},  // right
        {{x0, y0}, {room.size.x, std::max(0.0f, box.min.y - y0)}},  // below
        {{x0, box.max().y}, {room.size.x, std::max(0.0f, y1 - box.max().y)}},  // above
    }};
    UiRect best{};
    float bestScale = -1, bestArea = -1;
    for (const UiRect& p : parts) {
        // Content of 700 x 560 fits a part of 680 x 720 at 0.97 but one of 1280 x 220 only at
        // 0.39. The scale stops at 1, so parts that hold the content whole tie and the larger area
        // wins.
        float s = std::min(p.size.x / std::max(content.x, 1.0f), p.size.y / std::max(content.y, 1.0f));
        s = std::min(s, 1.0f);
        float area = p.size.x * p.size.y;
        if (s > bestScale + 1e-6f || (s > bestScale - 1e-6f && area > bestArea)) {
            best = p;
            bestScale = s;
            bestArea = area;
        }
    }
    return best;
}

void AdBoxSafeArea::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    glm::vec2 canvas = AdSafeAreaFit::CanvasSize();
    UiRect box = avoidBox ? BoxRect(canvas) : UiRect{};
    UiRect free = FreeRect(canvas, StripRect(canvas), box, contentSize);
    // With no room left the panel keeps its last place.
    if (free.size.x <= 0 || free.size.y <= 0) return;
    // Its parent is the whole canvas: the anchors are fractions of it.
    rt->anchorMin = free.min / canvas;
    rt->anchorMax = free.max() / canvas;
    // With both at zero the rectangle is exactly what the anchors span.
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
}

}  // namespace vorn

/*
 * Computes a uniform scale and a rectangle for a UI layout each time Fit is called. CanvasSize
 * turns screen pixels into canvas units, and Fit measures the parent's rectangle in them. The
 * result is written to the RectTransform or handed to a UiScroll.
 */
#include "game/ads/AdSafeAreaFit.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiScroll.h"

namespace vorn {

glm::vec2 AdSafeAreaFit::CanvasSize() {
    glm::vec2 px(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // A window reported as 0 x 0 counts as one pixel, so no division below starts from zero.
    px = glm::max(px, glm::vec2(1));
    return px / UiLayout::ScaleFor(px);
}

void AdSafeAreaFit::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    glm::vec2 canvas = CanvasSize();
    glm::vec2 design = designSize.x > 0 && designSize.y > 0 ? designSize : glm::max(canvas, minimumSize);
    glm::vec2 room = canvas;
    if (Transform* parent = transform().parent())
        if (auto* prt = parent->gameObject().GetComponent<RectTransform>()) room = prt->ScreenRect(canvas).size;
    auto* scroller = GetComponent<UiScroll>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    if (scroll) {
        // Shrunk as it would be at 100 %, so the player's scale makes it bigger than that, and
        // scrolled where it then no longer fits.
        float user = static_cast<float>(UiLayout::UserScalePercent()) / 100.0f;
        glm::vec2 design100 = designSize.x > 0 && designSize.y > 0 ? designSize : glm::max(canvas * user, minimumSize);
        // At a user scale of 150 % a room 800 wide becomes 1200 here; a design 1280 wide gets
        // 0.9375 and still overflows the real 800, so it scrolls.
        glm::vec2 room100 = room * user;
        scale_ = std::clamp(std::min(room100.x / design100.x, room100.y / design100.y), 0.0f, 1.0f);
        if (!scroller) scroller = gameObject().AddComponent<UiScroll>();
        transform().SetLocalScale({scale_, scale_, 1});
        scroller->Place(design, room, scale_);
        return;
    }
    if (scroller) scroller->Place(design, design);  // nothing to scroll
    scale_ = std::clamp(std::min(room.x / design.x, room.y / design.y), 0.0f, 1.0f);
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = design;
    transform().SetLocalScale({scale_, scale_, 1});
}

}  // namespace vorn

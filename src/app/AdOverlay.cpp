/*
 * Draws simulated ads over the game and turns input into requests to the ad simulator. Each Draw
 * stores the window size, paints the banners, then a full-window panel if the model reports one
 * visible. While painting the panel it records where the X and the skip button landed; Click tests
 * those same boxes, and Covers works from the stored size. Input is therefore judged against the
 * latest frame drawn, so Draw has to run before Click or Covers can give a useful answer.
 */
#include "app/AdOverlay.h"

#include <imgui/imgui.h>

#include <algorithm>
#include <string>

#include "engine/window/UiRenderer.h"

namespace vorn {

namespace {

ImVec2 V(glm::vec2 p) { return ImVec2(p.x, p.y); }

// Text of `size` pixels centred on x at top y; its width.
float CentredText(ImDrawList* dl, ImFont* f, float size, float x, float y, ImU32 col, const std::string& text) {
    // FLT_MAX with a wrap width of 0 keeps the text on one line, so ts.x is its full width: a text
    // 100 pixels wide centred on x = 480 starts at 430.
    ImVec2 ts = f->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    dl->AddText(f, size, ImVec2(x - ts.x / 2, y), col, text.c_str());
    return ts.x;
}

}  // namespace

bool AdOverlay::Covers(glm::vec2 point) const {
    if (Modal()) return true;
    // The rectangles are worked out afresh from the size of the last Draw. Points on an edge count
    // as inside.
    for (const Rect& r : AdOverlayModel::BannerRects(ads_, windowSize_))
        if (point.x >= r.x && point.y >= r.y && point.x <= r.x + r.width && point.y <= r.y + r.height) return true;
    return false;
}

void AdOverlay::Draw(glm::vec2 windowSize, const UiRenderer& ui) {
    windowSize_ = windowSize;
    DrawBanners(windowSize, ui);
    AdPanelView v = AdOverlayModel::Panel(ads_.simulator());
    // Cleared even when no panel follows, and before DrawPanel, which marks a box as shown only if
    // it draws that button. Otherwise a button of an earlier frame would stay marked.
    close_.shown = skip_.shown = false;
    if (v.visible) DrawPanel(v, windowSize, ui);
}

void AdOverlay::DrawBanners(glm::vec2 windowSize, const UiRenderer& ui) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    std::vector<ShownBanner> banners = AdOverlayModel::Banners(ads_.primary());
    std::vector<Rect> rects = AdOverlayModel::BannerRects(ads_, windowSize);
    // Banners and rectangles come from two separate calls and are paired by index, so the loop
    // stops at the shorter list.
    for (std::size_t i = 0; i < banners.size() && i < rects.size(); ++i) {
        const ShownBanner& b = banners[i];
        glm::vec2 min(rects[i].x, rects[i].y);
        glm::vec2 max = min + glm::vec2(rects[i].width, rects[i].height);
        float h = max.y - min.y;
        if (h < 1 || max.x - min.x < 1) continue;
        dl->AddRectFilled(V(min), V(max), IM_COL32(236, 238, 242, 255));
        dl->AddRect(V(min), V(max), IM_COL32(120, 126, 140, 255), 0, 0, 1.5f);
        // The model does the layout but measures through this callback, with the fonts used for
        // drawing below, so that the places it returns fit the text.
        BannerLabel label = AdOverlayModel::LayoutBannerLabel(
            rects[i], AdOverlayModel::BannerText(b), [&ui](float size, bool bold, const std::string& text) {
                ImVec2 s = ui.Font(size, bold)->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
                return glm::vec2(s.x, s.y);
            });
        const Rect& tag = label.tag;
        dl->AddRectFilled(ImVec2(tag.x, tag.y), ImVec2(tag.x + tag.width, tag.y + tag.height),
                          IM_COL32(250, 196, 40, 255), 3);
        dl->AddText(ui.Font(label.size, true), label.size, V(label.tagTextAt), IM_COL32(30, 30, 30, 255), "AD");
        if (!label.text.empty()) {
            // Text wider than the banner is cut at its edge. The pop below must match this push,
            // or later drawing on the shared foreground list would be clipped too.
            dl->PushClipRect(V(min), V(max), true);
            dl->AddText(ui.Font(label.textSize, false), label.textSize, V(label.textAt), IM_COL32(60, 64, 76, 255),
                        label.text.c_str());
            dl->PopClipRect();
        }
    }
}

void AdOverlay::DrawPanel(const AdPanelView& v, glm::vec2 size, const UiRenderer& ui) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    // The tighter side decides: 1920x1080 gives min(120, 120) / 60 = 2, and 1280x540 gives min(80,
    // 60) / 60 = 1. The floor of 1 before the division keeps font sizes above zero in an empty
    // window.
    float unit = std::max(1.0f, std::min(size.x / 16, size.y / 9)) / 60;  // 1 at 960x540
    // Opaque at all four corners, and added after the banners to the same list, so it hides them.
    dl->AddRectFilledMultiColor(ImVec2(0, 0), V(size), IM_COL32(22, 30, 64, 255), IM_COL32(54, 28, 84, 255),
                                IM_COL32(18, 16, 40, 255), IM_COL32(12, 22, 44, 255));

    // Top left: the network, and a TEST badge for test ids.
    float small = 18 * unit;
    glm::vec2 at(24 * unit, 22 * unit);
    ImFont* bold = ui.Font(small, true);
    dl->AddText(bold, small, V(at), IM_COL32(190, 200, 230, 255), v.network.c_str());
    if (v.test) {
        // The badge starts after the measured name: at unit 1, a name 80 pixels wide puts it at 24
        // + 80 + 14 = 118.
        float x = at.x + bold->CalcTextSizeA(small, FLT_MAX, 0, v.network.c_str()).x + 14 * unit;
        ImVec2 ts = bold->CalcTextSizeA(small, FLT_MAX, 0, "TEST");
        dl->AddRectFilled(ImVec2(x, at.y - 3 * unit), ImVec2(x + ts.x + 14 * unit, at.y + ts.y + 3 * unit),
                          IM_COL32(250, 196, 40, 255), 4 * unit);
        dl->AddText(bold, small, ImVec2(x + 7 * unit, at.y), IM_COL32(30, 26, 10, 255), "TEST");
    }

    // The middle: what kind of ad this is, and the unit id small under it.
    float title = 64 * unit;
    float cy = size.y * 0.36f;
    CentredText(dl, ui.Font(title, true), title, size.x / 2, cy, IM_COL32(255, 255, 255, 255), v.format);
    CentredText(dl, ui.Font(small, false), small, size.x / 2, cy + title * 1.25f, IM_COL32(170, 178, 205, 255),
                v.unitId);

    // The countdown, in a pill near the bottom.
    if (!v.countdown.empty()) {
        float big = 28 * unit;
        ImFont* f = ui.Font(big, true);
        ImVec2 ts = f->CalcTextSizeA(big, FLT_MAX, 0, v.countdown.c_str());
        glm::vec2 c(size.x / 2, size.y * 0.74f);
        // The corner radius is half the pill's height, which makes its ends round.
        dl->AddRectFilled(ImVec2(c.x - ts.x / 2 - 22 * unit, c.y - 10 * unit),
                          ImVec2(c.x + ts.x / 2 + 22 * unit, c.y + ts.y + 10 * unit), IM_COL32(255, 255, 255, 40),
                          (ts.y + 20 * unit) / 2);
        dl->AddText(f, big, ImVec2(c.x - ts.x / 2, c.y), IM_COL32(255, 255, 255, 255), v.countdown.c_str());
    }

    // Top right: the X, once the countdown is over.
    ImVec2 mouse = ImGui::GetIO().MousePos;
    auto hover = [&](const Box& b) { return b.Contains(glm::vec2(mouse.x, mouse.y)); };
    if (v.closeVisible) {
        float r = 22 * unit;
        glm::vec2 c(size.x - 24 * unit - r, 24 * unit + r);
        // Set before the circle is drawn because hover reads it. The box is the square around the
        // circle: at 960x540 it runs from (892, 24) to (936, 68).
        close_ = Box{c - glm::vec2(r), c + glm::vec2(r), true};
        dl->AddCircleFilled(V(c), r, hover(close_) ? IM_COL32(255, 255, 255, 255) : IM_COL32(225, 228, 238, 255), 32);
        float a = r * 0.42f;
        ImU32 ink = IM_COL32(30, 34, 52, 255);
        dl->AddLine(ImVec2(c.x - a, c.y - a), ImVec2(c.x + a, c.y + a), ink, 3.5f * unit);
        dl->AddLine(ImVec2(c.x - a, c.y + a), ImVec2(c.x + a, c.y - a), ink, 3.5f * unit);
    }
    // Bottom right: skip, on rewarded formats while the countdown runs.
    if (v.skipVisible) {
        const char* text = "Skip (no reward)";
        ImFont* f = ui.Font(small, true);
        ImVec2 ts = f->CalcTextSizeA(small, FLT_MAX, 0, text);
        glm::vec2 max(size.x - 24 * unit, size.y - 24 * unit);
        // Built back from the bottom right corner, so a longer text grows the button to the left;
        // the padding is 14 units a side across and 9 down.
        glm::vec2 min = max - glm::vec2(ts.x + 28 * unit, ts.y + 18 * unit);
        skip_ = Box{min, max, true};
        dl->AddRectFilled(V(min), V(max), hover(skip_) ? IM_COL32(255, 255, 255, 70) : IM_COL32(255, 255, 255, 36),
                          6 * unit);
        dl->AddRect(V(min), V(max), IM_COL32(255, 255, 255, 140), 6 * unit, 0, 1.5f);
        dl->AddText(f, small, ImVec2(min.x + 14 * unit, min.y + 9 * unit), IM_COL32(255, 255, 255, 230), text);
    }
}

void AdOverlay::Click(glm::vec2 point) {
    AdSimulator& sim = ads_.simulator();
    const AdPresentation* p = sim.showing();
    if (!p) return;
    // At most one request goes out per click, the X being tested first; a click elsewhere on the
    // panel does nothing.
    if (close_.Contains(point))
        sim.Close(p->id);
    else if (skip_.Contains(point))
        sim.Skip(p->id);
}

void AdOverlay::Back() {
    // Requests the close without consulting the countdown or the X's box, unlike Click; with no ad
    // showing it does nothing.
    if (const AdPresentation* p = ads_.simulator().showing()) ads_.simulator().Close(p->id);
}

}  // namespace vorn

/*
 * Steps the graphics settings through their choices and shows each value on its label. The
 * controls for GraphicsSettings end in Changed, which stores and saves the preferences and
 * refreshes the labels, while the palette and the menu size go through their own classes and then
 * call Refresh. A new menu size shifts the layout under the pointer, so CycleUiScale also scrolls
 * or moves the page to bring the pressed control back to its place. OnDisable undoes that move.
 */
#include "game/screens/GraphicsPage.h"

#include <algorithm>
#include <iterator>

#include "engine/Engine.h"
#include "engine/render/CuePalette.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiScroll.h"
#include "game/ads/AdSafeAreaFit.h"
#include "game/presentation/UiScaleSetting.h"

namespace vorn {

namespace {

// The next allowed value after v (the first after the last, or after a value not in the list).
template <class T, std::size_t N, class Same>
std::size_t NextIndex(const T (&values)[N], Same same) {
    for (std::size_t i = 0; i < N; ++i)
        if (same(values[i])) return (i + 1) % N;
    return 0;
}

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

// An upright box in the layout's window coordinates, with lo the smaller and hi the larger value
// on each axis.
struct PageBox {
    glm::vec2 lo{0}, hi{0};
    glm::vec2 centre() const { return (lo + hi) * 0.5f; }
};

// Where `object` was drawn on the window, if it was.
bool LaidBoxOf(const UiLayout& layout, const GameObject& object, PageBox* out) {
    const UiElement* e = layout.Find(object);
    if (!e) return false;
    // Starts from a real corner, not from zero, which would stretch the box to the window's
    // origin. Taking the extremes of the corners also covers a rotated element.
    out->lo = out->hi = e->corners[0];
    for (const glm::vec2& c : e->corners) {
        out->lo = glm::min(out->lo, c);
        out->hi = glm::max(out->hi, c);
    }
    return true;
}

// Builds the layout afresh on each call, so callers ask again after every scroll or change of
// size.
UiLayout LayoutNow() {
    Engine& e = Engine::Current();
    UiLayout layout;
    layout.Build(e.world, {static_cast<float>(e.device.screenWidth()), static_cast<float>(e.device.screenHeight())});
    return layout;
}

}  // namespace

// The part names are the ones Refresh passes; an unknown one gives an empty text. A shadow size or
// frame cap of 0 or less reads as OFF or UNCAPPED.
std::string GraphicsPage::ValueText(const GraphicsSettings& g, const std::string& part) {
    if (part == "preset") return GraphicsSettings::PresetName(g.preset());
    if (part == "renderScale") return std::to_string(g.renderScale) + "%";
    if (part == "shadows") return g.shadowMapSize > 0 ? std::to_string(g.shadowMapSize) : "OFF";
    if (part == "outlines") return OnOff(g.outlines);
    if (part == "screenEffects") return OnOff(g.screenEffects);
    if (part == "particles") return std::to_string(g.particles) + "%";
    if (part == "vsync") return OnOff(g.vsync);
    if (part == "frameCap") return g.frameCap > 0 ? std::to_string(g.frameCap) : "UNCAPPED";
    if (part == "windowMode") return GraphicsSettings::WindowModeName(g.windowMode);
    if (part == "windowSize") return std::to_string(g.windowWidth) + "x" + std::to_string(g.windowHeight);
    return "";
}

void GraphicsPage::SetGraphicsPreset(int preset) {
    // Checked before the cast, which would accept a number that names no preset. A refused number
    // changes and saves nothing.
    if (preset < 0 || preset > 2) {
        Engine::Current().log.Warning("graphics: no preset " + std::to_string(preset));
        return;
    }
    Engine::Current().graphics.ApplyPreset(static_cast<GraphicsPreset>(preset));
    Changed();
}

void GraphicsPage::CycleRenderScale() {
    GraphicsSettings& g = Engine::Current().graphics;
    g.renderScale = kRenderScales[NextIndex(kRenderScales, [&](int v) { return v == g.renderScale; })];
    Changed();
}

void GraphicsPage::CycleShadows() {
    GraphicsSettings& g = Engine::Current().graphics;
    g.shadowMapSize = GraphicsSettings::kShadowSizes[NextIndex(GraphicsSettings::kShadowSizes,
                                                               [&](int v) { return v == g.shadowMapSize; })];
    Changed();
}

void GraphicsPage::ToggleOutlines() {
    Engine::Current().graphics.outlines = !Engine::Current().graphics.outlines;
    Changed();
}

void GraphicsPage::ToggleScreenEffects() {
    Engine::Current().graphics.screenEffects = !Engine::Current().graphics.screenEffects;
    Changed();
}

void GraphicsPage::CycleParticles() {
    GraphicsSettings& g = Engine::Current().graphics;
    g.particles = kParticleAmounts[NextIndex(kParticleAmounts, [&](int v) { return v == g.particles; })];
    Changed();
}

void GraphicsPage::ToggleVsync() {
    Engine::Current().graphics.vsync = !Engine::Current().graphics.vsync;
    Changed();
}

void GraphicsPage::CycleFrameCap() {
    GraphicsSettings& g = Engine::Current().graphics;
    g.frameCap =
        GraphicsSettings::kFrameCaps[NextIndex(GraphicsSettings::kFrameCaps, [&](int v) { return v == g.frameCap; })];
    Changed();
}

void GraphicsPage::CycleWindowMode() {
    GraphicsSettings& g = Engine::Current().graphics;
    // The modes are taken as 0 to 2, so 2 goes to (2 + 1) % 3 = 0. A further mode needs the 3
    // raised, or the cycle would not reach it.
    g.windowMode = static_cast<WindowMode>((static_cast<int>(g.windowMode) + 1) % 3);
    Changed();
}

void GraphicsPage::CycleWindowSize() {
    GraphicsSettings& g = Engine::Current().graphics;
    const Device& device = Engine::Current().device;
    // Only the sizes the display has room for: a larger window runs off the screen, its picture
    // cut. When the display is unknown, or has room for none, every size is offered.
    auto fits = [&](const GraphicsSettings::Size& v) {
        return device.displayWidth() <= 0 || device.displayHeight() <= 0 ||
            (v.width <= device.displayWidth() && v.height <= device.displayHeight());
    };
    const std::size_t count = std::size(GraphicsSettings::kWindowSizes);
    std::size_t at = NextIndex(GraphicsSettings::kWindowSizes, [&](const GraphicsSettings::Size& v) {
        return v.width == g.windowWidth && v.height == g.windowHeight;
    });
    // tried limits the search to one round. When no size fits, at comes back to where it started
    // and that size is taken.
    for (std::size_t tried = 0; tried < count && !fits(GraphicsSettings::kWindowSizes[at]); ++tried)
        at = (at + 1) % count;
    const auto& s = GraphicsSettings::kWindowSizes[at];
    g.windowWidth = s.width;
    g.windowHeight = s.height;
    Changed();
}

void GraphicsPage::CycleUiScale() {
    // The pressed control: the one whose label this is (found before the layout changes).
    GameObject* control = nullptr;
    if (Text* label = uiScaleLabel.get())
        if (Transform* parent = label->transform().parent()) control = &parent->gameObject();
    PageBox before;
    // Measured before UiScaleSetting::Next, because this is the place to return to. A control that
    // was not laid out has no such place, and the page is then left where it is.
    const bool placed = control && LaidBoxOf(LayoutNow(), *control, &before);
    UiScaleSetting::Next();
    Refresh();
    if (placed) KeepInPlace(*control, before.centre());
}

// Puts the page back at its own position, so that a move made for one press does not carry over to
// the next opening.
void GraphicsPage::OnDisable() {
    if (!moved_) return;
    if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition = home_;
    moved_ = false;
}

// Brings the control's centre back to before in two steps: the scroll view takes what it can, then
// the page itself moves by the rest. Distances of half a pixel or less are left alone, and it
// gives up quietly when something it needs is not laid out.
void GraphicsPage::KeepInPlace(GameObject& control, glm::vec2 before) {
    // The menu takes its new size now rather than at the end of the frame, so that what is laid out
    // here is what the player sees next.
    if (auto* fit = GetComponentInParent<AdSafeAreaFit>()) fit->Fit();
    UiLayout layout = LayoutNow();
    PageBox now;
    if (!LaidBoxOf(layout, control, &now) || layout.scale() <= 0) return;
    glm::vec2 off = now.centre() - before;
    if (auto* scroll = GetComponentInParent<UiScroll>(); scroll && glm::length(off) > 0.5f) {
        // The distance is in window pixels and is divided by the layout's scale: at scale 2, 30
        // pixels become 15 units.
        scroll->ScrollBy(off / layout.scale());
        // The scroll may cover only part of the distance, so the rest is measured again, not
        // assumed to be zero.
        layout = LayoutNow();
        if (!LaidBoxOf(layout, control, &now)) return;
        off = now.centre() - before;
    }
    if (glm::length(off) <= 0.5f) return;
    // What scrolling could not make up, the page makes up by moving, as far as it stays whole in the
    // room the menu has (the scroll view's, else the window).
    auto* rt = GetComponent<RectTransform>();
    // The room starts as the whole window and stays so if the viewport was not laid out, since
    // LaidBoxOf writes nothing when it fails.
    PageBox page, room{{0, 0}, layout.windowSize()};
    if (!rt || !LaidBoxOf(layout, gameObject(), &page) || rt->sizeDelta.x <= 0) return;
    if (auto* scroll = GetComponentInParent<UiScroll>())
        if (Transform* viewport = scroll->transform().parent()) LaidBoxOf(layout, viewport->gameObject(), &room);
    glm::vec2 move = -off;
    for (int axis = 0; axis < 2; ++axis) {
        // A page already past the room's edge is not pushed further past it.
        const float lo = std::min(0.0f, room.lo[axis] - page.lo[axis]);
        const float hi = std::max(0.0f, room.hi[axis] - page.hi[axis]);
        // With a room from 0 to 1000 and a page from 100 to 900, lo is -100 and hi is 100, so a
        // move of -150 becomes -100. For a page from -50 to 900, lo is 0 and it can only move
        // right. The zeros in both limits also keep lo from exceeding hi, which std::clamp
        // requires.
        move[axis] = std::clamp(move[axis], lo, hi);
    }
    // A page 800 pixels wide with a sizeDelta.x of 400 gives 2, so a move of 100 pixels is 50
    // units. The width was checked to be above zero before this division.
    const float pixelsPerUnit = (page.hi.x - page.lo.x) / rt->sizeDelta.x;
    if (pixelsPerUnit <= 0) return;
    // Only the first move records the home position. Recording it again on a second press would
    // make OnDisable return the page to an already shifted place.
    if (!moved_) home_ = rt->anchoredPosition;
    moved_ = true;
    // Window y runs down, the page's anchored position up.
    rt->anchoredPosition += glm::vec2(move.x, -move.y) / pixelsPerUnit;
}

void GraphicsPage::TogglePalette() {
    CuePalette::Choose(!CuePalette::SafeChosen());
    Refresh();
}

// A control that changes GraphicsSettings has to end here, or its change is not stored by this
// page and the labels keep the old value.
void GraphicsPage::Changed() {
    Engine& e = Engine::Current();
    e.graphics.Store(e.prefs);
    e.prefs.Save();
    Refresh();
}

void GraphicsPage::Refresh() {
    const GraphicsSettings& g = Engine::Current().graphics;
    // A label that is not set is skipped, so a page can leave out controls. A shadow size of 0
    // gives "SHADOWS  OFF".
    auto put = [&](Ref<Text>& label, const char* name, const char* part) {
        if (label) label->text = std::string(name) + "  " + ValueText(g, part);
    };
    put(presetLabel, "PRESET", "preset");
    put(renderScaleLabel, "RENDER SCALE", "renderScale");
    put(shadowsLabel, "SHADOWS", "shadows");
    put(outlinesLabel, "OUTLINES", "outlines");
    put(screenEffectsLabel, "SCREEN EFFECTS", "screenEffects");
    put(particlesLabel, "PARTICLES", "particles");
    put(vsyncLabel, "VSYNC", "vsync");
    put(frameCapLabel, "FRAME CAP", "frameCap");
    put(windowModeLabel, "WINDOW", "windowMode");
    put(windowSizeLabel, "WINDOW SIZE", "windowSize");
    if (uiScaleLabel) uiScaleLabel->text = UiScaleSetting::LabelText();
    if (paletteLabel) paletteLabel->text = CuePalette::SafeChosen() ? "COLOUR-BLIND SAFE" : "STANDARD COLOURS";
}

}  // namespace vorn

#include "game/screens/GraphicsPage.h"

#include <algorithm>
#include <iterator>

#include "engine/Engine.h"
#include "engine/render/CuePalette.h"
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

}  // namespace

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
    for (std::size_t tried = 0; tried < count && !fits(GraphicsSettings::kWindowSizes[at]); ++tried)
        at = (at + 1) % count;
    const auto& s = GraphicsSettings::kWindowSizes[at];
    g.windowWidth = s.width;
    g.windowHeight = s.height;
    Changed();
}

void GraphicsPage::CycleUiScale() {
    UiScaleSetting::Next();
    Refresh();
}

void GraphicsPage::TogglePalette() {
    CuePalette::Choose(!CuePalette::SafeChosen());
    Refresh();
}

void GraphicsPage::Changed() {
    Engine& e = Engine::Current();
    e.graphics.Store(e.prefs);
    e.prefs.Save();
    Refresh();
}

void GraphicsPage::Refresh() {
    const GraphicsSettings& g = Engine::Current().graphics;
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

#pragma once
// The GRAPHICS page of the main menu's settings: a preset (LOW, MEDIUM, HIGH) and each of its
// parts, stepped through by buttons. Every change goes into the engine's graphics settings at once
// (the window applies it on its next frame) and into the per-user store, never into the save.
//
// The labels are designer-set and each may be absent; a button's label reads "NAME  VALUE".
//
// A new UI scale grows or shrinks the whole layout at once, which would carry the UI SCALE button
// away from the pointer that pressed it: the page scrolls the menu (and, where the menu fits and
// cannot scroll, moves itself, staying whole in the menu's room) so that the button's centre stays
// where it was, and a player pressing again presses it again. Closing the page puts it back.
#include <string>

#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/ui/Text.h"

namespace vorn {

class GraphicsPage final : public Behaviour {
public:
    Ref<Text> presetLabel, renderScaleLabel, shadowsLabel, outlinesLabel, screenEffectsLabel, particlesLabel,
        vsyncLabel, frameCapLabel, windowModeLabel, windowSizeLabel;
    // The UI scale and the cue colours (per-user store too; see UiScaleSetting, CuePalette).
    Ref<Text> uiScaleLabel, paletteLabel;

    // 0 LOW, 1 MEDIUM, 2 HIGH; others are logged and ignored.
    void SetGraphicsPreset(int preset);
    void CycleRenderScale();
    void CycleShadows();
    void ToggleOutlines();
    void ToggleScreenEffects();
    void CycleParticles();
    void ToggleVsync();
    void CycleFrameCap();
    void CycleWindowMode();
    void CycleWindowSize();
    void CycleUiScale();
    void TogglePalette();

    void OnEnable() override { Refresh(); }
    void OnDisable() override;
    // Writes every label from the settings as they are now.
    void Refresh();

    // The steps of the parts that have more than the allowed values' list.
    static constexpr int kRenderScales[] = {50, 67, 75, 85, 100};
    static constexpr int kParticleAmounts[] = {25, 50, 75, 100};

    static std::string ValueText(const GraphicsSettings& g, const std::string& part);

private:
    void Changed();
    // Scrolls or moves the page so that `control`, centred at `before` (window pixels) before the
    // UI scale changed, is centred there again.
    void KeepInPlace(GameObject& control, glm::vec2 before);

    bool moved_ = false;
    glm::vec2 home_{0};  // where the designer put the page
};

}  // namespace vorn

#pragma once
// The window's part in the frame loop (an EngineSystem): it turns SDL events into input, draws the
// frame (3D scene, then the UI) and shows it, and paces the loop to the frame-rate target.
//
//   PollInput  keyboard keys and controller buttons and axes into Input by name (its bindings
//              make actions of them); the driving controls of the on-screen touch areas; the
//              mouse as a touch on the UI that was drawn last;
//              typed text into the focused input field; resizes reported to the Device; closing
//              the window asks the Device to quit. F11 toggles fullscreen, F3 the debug overlay.
//              A change of the drawable size is reported whether or not an event told of it
//              (leaving fullscreen may send none). The pointer hides while the game asks for it
//              and the mouse is still (PointerHider).
//              Escape is the platform back key ("escape"), except while typing, where it cancels.
//              Controllers are told apart by family (SDL's controller type): the one used last
//              decides which of the player's controller bindings and glyphs apply.
//   Render     lays out the UI, draws the scene with the speed blur the UI's blur overlay asks for,
//              then the UI over it.
//   EndFrame   shows the frame and waits out the rest of the frame period (not offscreen): the
//              player's frame-rate cap (Engine::graphics) when set, else vsync or the display's
//              rate. The player's choice rules over the game's own target, so that a 144 Hz
//              display can show 144 frames.
// The graphics settings (Engine::graphics) are applied at the start of Render whenever they
// changed: the renderer's scale, shadows, outlines, effects and particles, vsync, the window's
// mode and windowed size.
//
// Made and owned by the windowed runner (or a test), after the engine and the window; it adds
// itself to the engine and takes itself out when it goes.
#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/time/FrameStats.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"
#include "engine/window/DrivingControls.h"
#include "engine/window/FramePacer.h"
#include "engine/window/PointerHider.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/Window.h"
#include "engine/window/WindowOverlay.h"

namespace vorn {

class WindowSystem final : public EngineSystem, private RumbleSink {
public:
    WindowSystem(Engine& engine, Window& window, std::string contentFolder);
    ~WindowSystem() override;
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // Builds the renderers; false with the reason in *error.
    bool Init(std::string* error);

    void PollInput() override;
    void Render() override;
    void EndFrame() override;

    // One SDL event, as PollInput handles it (tests feed events through here).
    void Handle(const SDL_Event& event);

    // The frame as drawn last, RGBA, top row first, at the drawable size.
    std::vector<std::uint8_t> ReadFrame(int* width, int* height) const;

    SceneRenderer& scene() { return scene_; }
    const UiLayout& layout() const { return layout_; }
    UiInput& ui() { return ui_; }
    bool showOverlay = false;
    // Drawn over the game's UI; while it is modal, mouse buttons and Escape go to it alone.
    void SetOverlay(WindowOverlay* overlay) {
        overlay_ = overlay;
        uiRenderer_.over = overlay;
    }
    // Keyboard and controller focus: shares this window's layout and text input, hides its ring
    // when the mouse is used, and has it drawn. Null for none.
    void SetFocus(UiFocus* focus);
    bool present = true;  // swap and pace at the end of each frame (off for screenshots)
    // The real time between frame ends over the last seconds (the F3 overlay's pacing line).
    FrameStats& pacing() { return pacing_; }
    // Pacing counts only the active scene's frames from `settle` real seconds after it opened:
    // a benchmark's figures are the level's, not its loading.
    bool pacingPerScene = false;
    double pacingSettle = 2;

private:
    void Rumble(float low, float high, int milliseconds) override;  // every connected controller
    void ReportSize();
    void Key(const SDL_KeyboardEvent& key, bool down);
    void UpdateControls();
    std::string OverlayText() const;
    // The player's graphics settings onto the renderer and the window, when they changed.
    void ApplyGraphics();

    Engine& engine_;
    Window& window_;
    GlTextureCache textures_;
    SceneRenderer scene_;
    UiRenderer uiRenderer_;
    UiLayout layout_;
    UiInput ui_;
    DrivingControls controls_;
    FramePacer pacer_;
    PointerHider pointer_;
    bool pointerShown_ = true;
    glm::ivec2 reportedSize_{0};
    std::set<std::string> keysHeld_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<SDL_JoystickID, PadFamily> padFamilies_;
    void UsedPad(SDL_JoystickID id);  // its family's bindings and glyphs from now on
    WindowOverlay* overlay_ = nullptr;
    UiFocus* focus_ = nullptr;
    bool overlayPressed_ = false;  // a left press began on the modal overlay
    bool textInput_ = false;
    int sleepTimeout_ = 0;
    FrameStats pacing_{5};
    std::string pacedScene_;
    double pacedSceneTime_ = 0;
    GraphicsSettings applied_;
    bool graphicsApplied_ = false;
    double frameSeconds_ = 0;
    std::uint64_t lastFrameTicks_ = 0;
};

}  // namespace vorn

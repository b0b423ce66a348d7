#pragma once
// The player's graphics settings, one per engine (Engine::graphics): how much the renderer draws
// and how the window shows it. The window applies a change on its next frame, without a restart.
//
// A preset sets the look (render scale, shadows, outlines, screen effects, particles); the display
// parts (vsync, frame-rate cap, window mode and size) stay as the player set them, so choosing LOW
// does not resize the window. Kept in the per-user store (prefs.json) under the "Graphics..." keys;
// a value out of range there is logged and the preset's own taken instead.
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class KeyValueStore;
class Log;

enum class GraphicsPreset { Low = 0, Medium = 1, High = 2, Custom = 3 };
enum class WindowMode { Windowed = 0, Borderless = 1, Fullscreen = 2 };

struct GraphicsSettings {
    static constexpr int kMinRenderScale = 50;
    static constexpr int kMinParticles = 25;
    static constexpr int kMinWindowWidth = 640, kMinWindowHeight = 360;
    static constexpr int kMaxWindowSide = 8192;

    // The look.
    int renderScale = 100;  // percent of the window's width and height drawn, then scaled up
    int shadowMapSize = 2048;  // 0 (no shadows), 1024 or 2048
    bool outlines = true;
    bool screenEffects = true;  // speed blur and vignette
    int particles = 100;  // percent of the particles born, 25..100
    // The display.
    bool vsync = true;
    int frameCap = 60;  // frames a second: 30, 60, or 0 for none (vsync or the display's rate)
    WindowMode windowMode = WindowMode::Windowed;
    int windowWidth = 1280, windowHeight = 720;

    bool operator==(const GraphicsSettings&) const = default;

    // The preset's look over these display parts.
    void ApplyPreset(GraphicsPreset preset);
    static GraphicsSettings ForPreset(GraphicsPreset preset);
    // Which preset the look matches, else Custom.
    GraphicsPreset preset() const;

    // The allowed values each part steps through (a shadow size, a cap, a mode, a window size).
    static constexpr int kShadowSizes[] = {0, 1024, 2048};
    static constexpr int kFrameCaps[] = {30, 60, 0};
    struct Size {
        int width, height;
    };
    static constexpr Size kWindowSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}, {960, 540}};

    // From the store: each key present and in range is taken, others keep these values.
    void Load(const KeyValueStore& store, Log& log);
    void Store(KeyValueStore& store) const;

    static const char* PresetName(GraphicsPreset preset);  // "LOW", "MEDIUM", "HIGH", "CUSTOM"
    static const char* WindowModeName(WindowMode mode);  // "WINDOWED", "BORDERLESS", "FULLSCREEN"
    // "low", "medium" or "high" (any case) as on the command line.
    static std::optional<GraphicsPreset> ParsePreset(std::string_view text);
};

}  // namespace vorn

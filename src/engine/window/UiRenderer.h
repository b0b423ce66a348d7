#pragma once
// Draws the retained UI components with Dear ImGui, over the 3D frame, from a UiLayout: images
// (colour, sprite, fill), texts (DejaVu Sans), and the controls' own parts (toggle switches, slider
// tracks and knobs, input-field boxes with the typed text). Owns the ImGui context and its SDL and
// OpenGL back ends; needs the window's GL context current for its whole life.
//
// Sprites: a file path (PNG, from the content folder) draws the picture; "shape:NAME" draws a shape
// made here — rect, roundrect, circle, ring, triangle, arrow-left, arrow-right, arrow-up,
// arrow-down, play, pause, close, check, star, coin, lock; no sprite draws a plain rectangle.
// Controls tint their image: brighter under the pointer, darker while pressed, faded when they
// cannot be used. An image whose material has a "_Size" float is the speed-blur overlay: it is not
// drawn, and SpeedBlurOf hands its strength to the scene renderer.
#include <glm/glm.hpp>
#include <set>
#include <string>

struct SDL_Window;
struct ImFont;

namespace vorn {

class GameObject;
class GlTextureCache;
class Log;
class UiInput;
class UiLayout;
class WindowOverlay;
struct UiElement;

class UiRenderer {
public:
    static constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
    // Where DejaVu Sans is: VORN_STUNTS_FONT_DIR, then the usual font folders of Debian and other
    // systems (system-wide, /usr/local, the user's own); kFontFolder when none has it.
    static std::string FindFontFolder();

    UiRenderer(Log& log, GlTextureCache& textures) : log_(log), textures_(textures) {}
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(SDL_Window* window, void* glContext, std::string* error);

    // One frame of UI over what is in the framebuffer now. `seconds` drives the caret's blink.
    void Draw(const UiLayout& layout, const UiInput& input, double seconds);
    // Lines of text drawn in a corner over everything (the debug overlay); empty for none.
    std::string overlay;
    // Drawn after the game's UI, under the debug overlay; none when null.
    WindowOverlay* over = nullptr;
    // The control keyboard and controller focus is on, ringed over the UI; none when null.
    const GameObject* focusRing = nullptr;

    // DejaVu Sans (bold or not) of the loaded size nearest to `pixels`.
    ImFont* Font(float pixels, bool bold) const;

    // The strength of the speed blur the visible blur overlays ask for (the largest), 0 for none.
    static float SpeedBlurOf(const UiLayout& layout);

private:
    void DrawElement(const UiElement& e, const UiInput& input, double seconds);

    Log& log_;
    GlTextureCache& textures_;
    bool ready_ = false;
    std::set<std::string> warned_;  // shape names already reported unknown
    ImFont* regular_[3] = {};
    ImFont* bold_[3] = {};
};

}  // namespace vorn

#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (functions through libepoxy).
// Resizable, with a fullscreen toggle and vsync where the driver offers it. Offscreen, it uses SDL's
// "offscreen" video driver, which renders without any display (screenshots, render tests).
//
// One window per process: opening one starts SDL's video (and game-controller) subsystems, closing
// it stops them. The GL context stays current on the main thread for the window's whole life.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GraphicsSettings.h"

struct SDL_Window;

namespace vorn {

struct WindowConfig {
    std::string title = "Vorn Stunts";
    int width = 1280;
    int height = 720;
    bool offscreen = false;
    bool fullscreen = false;
    bool vsync = true;
};

class Window {
public:
    // The window, or null with the reason in *error (no display, no GL 3.3).
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    bool offscreen() const { return config_.offscreen; }

    glm::ivec2 size() const;  // in window coordinates (what the mouse reports)
    glm::ivec2 drawableSize() const;  // in pixels
    bool fullscreen() const;
    bool minimized() const;
    // Leaving fullscreen puts back the size the window had before it.
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    bool vsync() const { return vsync_; }
    // Vsync on (adaptive where offered) or off; whether it is on after. Offscreen: always off.
    bool SetVsync(bool on);
    // Windowed (with borders), borderless (a window covering the display) or fullscreen (the
    // display switched to the window's size). F11 toggles borderless.
    WindowMode mode() const;
    void SetMode(WindowMode mode);
    // The size of the window when windowed (kept for when it leaves the other modes).
    void SetWindowedSize(int width, int height);
    int refreshRate() const;
    // The usable bounds of the display it is on (without the desktop's panels); 0 x 0 when unknown.
    glm::ivec2 usableDisplaySize() const;  // of the display it is on; 0 when unknown

    void Swap();
    // The current framebuffer, RGBA, top row first.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;

    std::string rendererName() const;

private:
    Window() = default;
    WindowConfig config_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    std::uint32_t subsystems_ = 0;
    glm::ivec2 windowedSize_{0};  // the size to go back to when leaving fullscreen
};

}  // namespace vorn

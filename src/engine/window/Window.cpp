/*
 * Opens an SDL window with an OpenGL 3.3 core context, switches it between windowed, borderless
 * and fullscreen, and reads its picture back. Open builds the object step by step, so a failed
 * step returns null and the destructor releases what was already made. The mode methods share
 * windowedSize_, the size to go back to, which has to be saved before leaving windowed mode.
 * ReadPixels and rendererName act on the GL context that is current, which Open makes this
 * window's own.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the sanitizer through __has_feature, GCC through the macro tested next. The tests
// are nested because a compiler without __has_feature could not parse the call.
#define VORN_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORN_LEAK_CHECKED 1
#endif
#ifdef VORN_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace vorn {

namespace {
// Leak-checked builds: the GL driver keeps a few allocations of its own until the process ends,
// and once SDL unloads it the leak report cannot say whose they are. Keeping the driver's
// libraries loaded lets tests/lsan.supp name them, so only the game's own leaks fail a run.
void KeepGlDriverLoaded() {
#ifdef VORN_LEAK_CHECKED
    // RTLD_NOLOAD loads nothing new and RTLD_NODELETE pins what is already loaded, so the returned
    // handle can be dropped.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* path = info->dlpi_name;
            if (path && *path &&
                (std::strstr(path, "/dri/") || std::strstr(path, "libGL") || std::strstr(path, "libEGL") ||
                 std::strstr(path, "libLLVM") || std::strstr(path, "libgallium") || std::strstr(path, "libglapi")))
                dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; any other value would end it at this library.
            return 0;
        },
        nullptr);
#endif
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string* error) {
    // Reads SDL's message while the half-built window still exists, before its destructor makes
    // more SDL calls.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<Window> w(new Window());
    w->config_ = config;
    // Window creation uses these clamped copies, not the caller's numbers: a width of 0 becomes
    // 16, 20000 becomes 16384.
    w->config_.width = std::clamp(config.width, 16, 16384);
    w->config_.height = std::clamp(config.height, 16, 16384);
    // The driver is chosen when the video system starts, so the hint has to come first.
    if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Keep the desktop's compositor on.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    std::uint32_t wanted = SDL_INIT_VIDEO | (config.offscreen ? 0u : SDL_INIT_GAMECONTROLLER);
    if (SDL_InitSubSystem(wanted) != 0) return fail("the video system cannot start");
    // Recorded only after success, so the destructor never quits a subsystem that did not start.
    w->subsystems_ = wanted;
    // Without a display SDL falls back to drivers that show nothing; a window there is no window.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!config.offscreen && (driver == "offscreen" || driver == "dummy")) {
        if (error) *error = "no display to open it on";
        return nullptr;
    }

    // SDL uses these when it creates the window and the context; set later, they would not affect
    // this one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.offscreen) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  w->config_.width, w->config_.height, flags);
    if (!w->window_) return fail("the window cannot be opened");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail("no OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The driver's libraries are loaded by now, because the context exists.
    KeepGlDriverLoaded();
    // epoxy gives ten times the major version plus the minor: 3.1 comes as 31, is refused, and is
    // split back into "3" and "1".
    if (epoxy_gl_version() < 33) {
        if (error)
            *error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    w->SetVsync(config.vsync);
    return w;
}

Window::~Window() {
    // Reverse order of creation: the context needs its window, and both need the video system.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// In pixels, where size() is in screen units: on a display scaled by 2, a 1280x720 window can have
// a 2560x1440 drawable.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

bool Window::minimized() const {
    // Hidden counts as minimized, so an offscreen window, created hidden, reports true.
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    // Saved before the switch; afterwards size() would give the fullscreen size.
    if (on) windowedSize_ = size();
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager to do it the window can stay at the display's size: set it back.
    if (!on && windowedSize_.x > 0 && windowedSize_.y > 0) SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
}

bool Window::SetVsync(bool on) {
    // Adaptive vsync first (tears rather than stutters when a frame is late), then plain vsync.
    if (on && !config_.offscreen)
        vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        vsync_ = SDL_GL_SetSwapInterval(0) != 0;  // 0 when the driver takes it: off
    return vsync_;
}

WindowMode Window::mode() const {
    std::uint32_t f = SDL_GetWindowFlags(window_);
    // SDL's desktop flag contains the plain fullscreen bit, so the whole mask is compared; a
    // non-zero test would report Fullscreen as Borderless.
    if ((f & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return WindowMode::Borderless;
    if (f & SDL_WINDOW_FULLSCREEN) return WindowMode::Fullscreen;
    return WindowMode::Windowed;
}

void Window::SetMode(WindowMode m) {
    if (m == mode()) return;
    if (m == WindowMode::Windowed) {
        // Goes through SetFullscreen so that the saved size is restored.
        SetFullscreen(false);
        return;
    }
    // Between Borderless and Fullscreen the earlier saved size is kept, not overwritten with the
    // display's.
    if (mode() == WindowMode::Windowed) windowedSize_ = size();
    if (m == WindowMode::Fullscreen) {
        // The display mode nearest the windowed size.
        SDL_DisplayMode want{}, got{};
        want.w = windowedSize_.x > 0 ? windowedSize_.x : config_.width;
        want.h = windowedSize_.y > 0 ? windowedSize_.y : config_.height;
        // A failed lookup gives -1, which becomes display 0.
        int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetClosestDisplayMode(display, &want, &got)) SDL_SetWindowDisplayMode(window_, &got);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
    } else {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void Window::SetWindowedSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Outside windowed mode the size is only remembered, and takes effect on the return to a
    // window.
    windowedSize_ = {width, height};
    if (mode() == WindowMode::Windowed && size() != windowedSize_) SDL_SetWindowSize(window_, width, height);
}

// Returns 0 when the rate is unknown.
int Window::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

glm::ivec2 Window::usableDisplaySize() const {
    SDL_Rect r{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0) return {0, 0};
    return {r.w, r.h};
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

// Returns RGBA bytes, top row first, or an empty vector without touching GL when a side is zero or
// negative. Call it before Swap, since the back buffer's content is undefined afterwards.
std::vector<std::uint8_t> Window::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(std::max(0, width) * std::max(0, height) * 4));
    if (px.empty()) return px;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL reads bottom row first.
    std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps rows from both ends inward. With width 2 and height 3 a row is 8 bytes: bytes 0-7
    // change places with 16-23, and the middle row stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(y * row),
                         px.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         px.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return px;
}

std::string Window::rendererName() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString can return null, which must not reach std::string, so "?" takes its place.
    return std::string(r ? r : "?") + ", OpenGL " + (v ? v : "?");
}

}  // namespace vorn

#pragma once
// The replay viewer in a window: its controls drawn over the replayed level (a WindowOverlay), the
// keys, mouse and game controller that move about the run, and the frame drawn as the viewer
// shows it (each renderer at its pose of the shown frame, the camera the player chose).
//
//   Space / pad A         pause and play          Left, Right / pad shoulders   5 s back, on
//   , . / pad d-pad ←→    one frame back, on      Up, Down / pad d-pad ↑↓       faster, slower
//   C / pad X             chase, orbit, trackside  mouse drag, wheel / right stick  orbit
//   Escape, Backspace / pad B   back to the game   a click on the timeline      seek there
//
// While the viewer is closed it stands in for the ads overlay it wraps (and shows, for a few
// seconds, why a run could not be shown). Made by the windowed runner after the window system.
#include <string>

#include <glm/glm.hpp>

#include "engine/window/WindowOverlay.h"

union SDL_Event;

namespace vorn {

class App;
class ReplayViewer;
class Window;
class WindowSystem;

class ReplayViewerWindow final : public WindowOverlay {
public:
    ReplayViewerWindow(App& app, WindowSystem& system, WindowOverlay* ads);
    ~ReplayViewerWindow() override;
    ReplayViewerWindow(const ReplayViewerWindow&) = delete;
    ReplayViewerWindow& operator=(const ReplayViewerWindow&) = delete;

    bool Modal() const override;
    void Draw(glm::vec2 windowSize, const UiRenderer& ui) override;
    bool Covers(glm::vec2 point) const override;
    void Click(glm::vec2 point) override;
    void Back() override;

    // One event while the viewer is up (the window's own handling is set aside meanwhile).
    void Handle(const SDL_Event& e);
    // The header line over the replay: mode, level, the vehicle by name, result and time.
    static std::string Heading(const ReplayViewer& viewer);

private:
    struct Box {
        glm::vec2 min{0}, max{0};
        bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    };
    void Show();
    void Join(bool join);
    void SeekAt(float x);
    void Faster(int steps);

    App& app_;
    WindowSystem& system_;
    WindowOverlay* ads_;
    glm::vec2 size_{1280, 720};
    Box timeline_, play_, back_, camera_, slower_, faster_, stepBack_, stepOn_;
    bool dragging_ = false, orbiting_ = false;
    glm::vec2 lastMouse_{0};
    std::string toast_;
    double toastUntil_ = 0;
    std::string shownMessage_;
};

}  // namespace vorn

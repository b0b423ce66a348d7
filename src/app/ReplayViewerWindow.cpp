// Sections: joining the window; events; showing a frame; the controls.
#include "app/ReplayViewerWindow.h"

#include <SDL.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/App.h"
#include "app/ReplayViewer.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/WindowSystem.h"

namespace vorn {

namespace {
// Faster walks this table by index, so the entries must stay in ascending order with 1 at index 2.
// The ends match the viewer's kMinSpeed and kMaxSpeed, so SetSpeed does not clamp a value taken
// from here.
constexpr double kViewerSpeeds[] = {0.25, 0.5, 1, 2, 4};
constexpr double kViewerToastSeconds = 4;

ImVec2 ViewerV(glm::vec2 p) { return ImVec2(p.x, p.y); }

// Minutes are cut down to a whole number and the rest is padded to five characters with two
// decimals: 75.5 gives m = 1 and a rest of 15.5, so "1:15.50", and 5 gives "0:05.00".
std::string ViewerClockText(double seconds) {
    char b[32];
    int m = static_cast<int>(seconds / 60);
    std::snprintf(b, sizeof b, "%d:%05.2f", m, seconds - m * 60.0);
    return b;
}

// Seconds on SDL's own tick counter, which runs from SDL's start and not from the wall clock. The
// toast's deadline is set and compared on this one scale.
double ViewerNow() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }
}  // namespace

// Hooks the window up to the viewer through its two callbacks and takes the overlay slot. The ads
// overlay passed in is kept rather than dropped: drawing, clicks, Back and the modal state are
// handed on to it while the viewer is closed, and it may be null.
ReplayViewerWindow::ReplayViewerWindow(App& app, WindowSystem& system, WindowOverlay* ads)
    : app_(app), system_(system), ads_(ads) {
    ReplayViewer& v = app_.viewer();
    v.show = [this] { Show(); };
    v.windowJoins = [this](bool join) { Join(join); };
    system_.SetOverlay(this);
}

// The order matters. Close runs while the callbacks are still set, so that leaving an open replay
// can still reach Join and put the window system back into the engine. The callbacks hold this
// object's address, so they are cleared before it is gone, and the overlay slot goes back to the
// ads.
ReplayViewerWindow::~ReplayViewerWindow() {
    ReplayViewer& v = app_.viewer();
    v.Close();
    v.show = nullptr;
    v.windowJoins = nullptr;
    system_.SetOverlay(ads_);
}

// ---- joining the window --------------------------------------------------------------------------

void ReplayViewerWindow::Join(bool join) {
    // While the viewer is up the replay's frames read no real input and draw nothing; the viewer
    // draws the frame it shows itself, without the game's own UI.
    Engine& engine = app_.engine();
    if (join)
        engine.AddSystem(&system_);
    else
        engine.RemoveSystem(&system_);
    system_.drawGameUi = join;
    // A drag does not carry over an opening or closing, since the button's release may then be
    // read by the other event loop and would leave the drag stuck on.
    dragging_ = orbiting_ = false;
}

// ---- events ----------------------------------------------------------------------------------------

void ReplayViewerWindow::Faster(int steps) {
    ReplayViewer& v = app_.viewer();
    int at = 2;
    for (int i = 0; i < 5; ++i)
        if (std::abs(kViewerSpeeds[i] - v.speed()) < 1e-9) at = i;
    v.SetSpeed(kViewerSpeeds[std::clamp(at + steps, 0, 4)]);
}

// Turns a window x into a time by its share of the bar's width. On a 1280 wide window at unit 1
// the bar runs from 20 to 1260, so x = 640 is 0.5, and in a 90 s run that seeks to 45 s. Positions
// past either end are held to the start or the end.
void ReplayViewerWindow::SeekAt(float x) {
    ReplayViewer& v = app_.viewer();
    float w = timeline_.max.x - timeline_.min.x;
    // Without a usable width, as when the bar has not been laid out yet, there is nothing to
    // divide by.
    if (w <= 1) return;
    v.Seek(std::clamp((x - timeline_.min.x) / w, 0.0f, 1.0f) * v.length());
}

// Takes one event while the viewer is open. A case may close the viewer, so the caller has to
// check isOpen after each call before it goes on.
void ReplayViewerWindow::Handle(const SDL_Event& e) {
    ReplayViewer& v = app_.viewer();
    switch (e.type) {
        case SDL_QUIT: app_.engine().device.Quit(); break;
        case SDL_KEYDOWN: {
            bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            switch (e.key.keysym.sym) {
                case SDLK_SPACE:
                case SDLK_p: v.paused() ? v.Play() : v.Pause(); break;
                // The five second jumps need no range check here, because Seek clamps to the run.
                // Single steps also pause, as Step does that itself.
                case SDLK_LEFT: shift ? v.Step(-1) : v.Seek(v.playhead() - 5); break;
                case SDLK_RIGHT: shift ? v.Step(1) : v.Seek(v.playhead() + 5); break;
                case SDLK_COMMA: v.Step(-1); break;
                case SDLK_PERIOD: v.Step(1); break;
                case SDLK_UP: Faster(1); break;
                case SDLK_DOWN: Faster(-1); break;
                case SDLK_c: v.NextCamera(); break;
                case SDLK_HOME: v.Seek(0); break;
                case SDLK_END: v.Seek(v.length()); break;
                case SDLK_ESCAPE:
                case SDLK_BACKSPACE: v.Close(); break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: v.paused() ? v.Play() : v.Pause(); break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK: v.Close(); break;
                case SDL_CONTROLLER_BUTTON_X: v.NextCamera(); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: v.Step(-1); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: v.Step(1); break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: Faster(1); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Faster(-1); break;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: v.Seek(v.playhead() - 5); break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: v.Seek(v.playhead() + 5); break;
                default: break;
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            float a = static_cast<float>(e.caxis.value) / 32767.0f;
            // Dead zone, so that a stick at rest does not turn the camera: a raw value of 8000 is
            // about 0.24 and is dropped, while 16384 is about 0.5 and turns the yaw by 2 degrees.
            if (std::abs(a) < 0.25f) break;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) v.Orbit(a * 4, 0, 1);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) v.Orbit(0, a * 3, 1);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            glm::vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // Set on the press as well, so that the first movement of a drag is measured from
            // where it began.
            lastMouse_ = p;
            if (e.button.button != SDL_BUTTON_LEFT) break;
            // A press on the timeline seeks at once and starts a scrub; a press above the bottom
            // controls starts an orbit. A press on the control buttons starts neither and waits
            // for its release.
            if (timeline_.Contains(p)) {
                dragging_ = true;
                SeekAt(p.x);
            } else if (p.y < size_.y - 110) {
                orbiting_ = true;
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            glm::vec2 p(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (dragging_) SeekAt(p.x);
            // Degrees per pixel since the last motion event: 50 pixels sideways turn the yaw by 20
            // degrees. lastMouse_ is moved on afterwards, so each event adds its own distance
            // alone.
            if (orbiting_) v.Orbit((p.x - lastMouse_.x) * 0.4f, (p.y - lastMouse_.y) * 0.3f, 1);
            lastMouse_ = p;
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            glm::vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // Remembered before the flags are cleared, because the two tests below depend on
            // whether this press had started a drag.
            bool wasDragging = dragging_ || orbiting_;
            dragging_ = orbiting_ = false;
            if (e.button.button == SDL_BUTTON_LEFT && !wasDragging) Click(p);
            // The BACK button lies in the area where a press starts an orbit, so a release after
            // an orbit must still reach Click. A release on the timeline is left out, as the scrub
            // has already done its seek.
            if (e.button.button == SDL_BUTTON_LEFT && wasDragging && !timeline_.Contains(p)) Click(p);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.y != 0) v.Orbit(0, 0, e.wheel.y > 0 ? 0.9f : 1.1f);
            break;
        default: break;
    }
}

// ---- showing a frame ---------------------------------------------------------------------------

void ReplayViewerWindow::Show() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Handle(e);
        // Events still queued stay in SDL's queue for the window system, and nothing is drawn for
        // a replay that has gone.
        if (!app_.viewer().isOpen()) return;  // left: the window takes its events again
    }
    ReplayViewer& v = app_.viewer();
    // Each renderer at its pose of the shown frame, and the camera there; the simulation's own
    // poses (it may have run ahead) are put back right after.
    system_.scene().shownPose = [&v](const Renderer& r, glm::mat4& m) { return v.ShownPose(r, m); };
    // The shown view is drawn through one camera alone: the simulation may be ahead, in its intro
    // with the chase camera off and a cut camera on, or past it.
    auto view = v.ShownView();
    Camera* cam = Camera::main();
    // With no main camera the chase camera's own one is used. If that is missing too, or there is
    // no view for the frame, the scene is rendered with its cameras as they are.
    if (!cam)
        if (auto* chase = FindObjectOfType<ChaseCamera>()) cam = chase->camera();
    glm::vec3 keptPosition{0};
    glm::quat keptRotation{1, 0, 0, 0};
    float keptFov = 60;
    std::vector<Camera*> switchedOff;
    bool switchedOn = false;
    if (cam && view) {
        // The local pose is kept although the view is set in world space: putting local values
        // back restores the camera exactly, whatever its parent is, with no conversion that could
        // round.
        keptPosition = cam->transform().localPosition();
        keptRotation = cam->transform().localRotation();
        keptFov = cam->fieldOfView;
        cam->transform().SetPositionAndRotation(view->position, view->rotation);
        cam->fieldOfView = view->fieldOfView;
        for (Camera* other : Camera::AllCameras())
            if (other != cam) {
                other->SetEnabled(false);
                // Kept in a list so that the cameras switched off here are the ones switched on
                // again after the render.
                switchedOff.push_back(other);
            }
        if (!cam->enabled()) {
            cam->SetEnabled(true);
            switchedOn = true;
        }
    }
    system_.Render();
    if (cam && view) {
        cam->transform().SetLocalPosition(keptPosition);
        cam->transform().SetLocalRotation(keptRotation);
        cam->fieldOfView = keptFov;
        // Undone only if it was done here, so a camera the simulation had turned off is off again
        // when its next frame runs.
        if (switchedOn) cam->SetEnabled(false);
        for (Camera* other : switchedOff) other->SetEnabled(true);
    }
    // Cleared so that a later draw outside the viewer uses the renderers' real poses again.
    system_.scene().shownPose = nullptr;
    system_.EndFrame();
}

// Builds the title line from the run's own data. Levels count from 0 in the run and from 1 on
// screen, so level 4 reads "level 5"; a mode other than 0, 1 or 2 reads as RACE.
std::string ReplayViewerWindow::Heading(const ReplayViewer& v) {
    const ReplayRun& run = v.run();
    const char* mode = run.mode == 0 ? "GT" : run.mode == 1 ? "MEGA RAMP" : run.mode == 2 ? "IMPOSSIBLE" : "RACE";
    char tail[64];
    std::snprintf(tail, sizeof tail, "%.2f s", run.seconds);
    std::string head = "REPLAY   ";
    head += mode;
    head += " level ";
    head += std::to_string(run.level + 1);
    head += "   ";
    head += v.vehicleName();
    head += "   ";
    head += run.result;
    head += ' ';
    head += tail;
    return head;
}

// ---- the controls ------------------------------------------------------------------------------

bool ReplayViewerWindow::Modal() const { return app_.viewer().isOpen() || (ads_ && ads_->Modal()); }

// While the viewer is open it claims every point of the window, not just its buttons. Closed, the
// answer is that of the ads, or false without them.
bool ReplayViewerWindow::Covers(glm::vec2 point) const {
    if (app_.viewer().isOpen()) return true;
    return ads_ && ads_->Covers(point);
}

void ReplayViewerWindow::Back() {
    if (app_.viewer().isOpen())
        app_.viewer().Close();
    else if (ads_)
        ads_->Back();
}

// Tests the point against the boxes that Draw last stored, so a click matches the layout on
// screen. The first box hit wins, and a point outside them does nothing.
void ReplayViewerWindow::Click(glm::vec2 p) {
    ReplayViewer& v = app_.viewer();
    if (!v.isOpen()) {
        if (ads_) ads_->Click(p);
        return;
    }
    if (back_.Contains(p)) return v.Close();
    if (play_.Contains(p)) return v.paused() ? v.Play() : v.Pause();
    if (stepBack_.Contains(p)) return v.Step(-1);
    if (stepOn_.Contains(p)) return v.Step(1);
    if (slower_.Contains(p)) return Faster(-1);
    if (faster_.Contains(p)) return Faster(1);
    if (camera_.Contains(p)) return v.NextCamera();
}

// Lays out and draws the controls, and in doing so stores the boxes and the size that Handle,
// SeekAt and Click test against. With the viewer closed it draws the ads and, if opening failed,
// the reason.
void ReplayViewerWindow::Draw(glm::vec2 size, const UiRenderer& ui) {
    size_ = size;
    ReplayViewer& v = app_.viewer();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    // Scale against a 1280 by 720 layout, taking the tighter side: 2560 by 1080 gives min(2, 1.5)
    // = 1.5. It does not go below 0.5, to keep the text readable.
    float unit = std::max(0.5f, std::min(size.x / 1280, size.y / 720));
    if (!v.isOpen()) {
        if (ads_) ads_->Draw(size, ui);
        // Why the run could not be shown, for a few seconds, over whatever screen stayed.
        if (!v.message().empty() && v.message() != shownMessage_) {
            // Remembering the text starts the toast once per new message; otherwise each draw
            // would push its end further off.
            shownMessage_ = v.message();
            toast_ = v.message();
            toastUntil_ = ViewerNow() + kViewerToastSeconds;
        }
        if (!toast_.empty() && ViewerNow() < toastUntil_) {
            float fs = 20 * unit;
            ImFont* f = ui.Font(fs, true);
            ImVec2 ts = f->CalcTextSizeA(fs, size.x * 0.8f, size.x * 0.8f, toast_.c_str());
            // Centred with 18 units of padding on each side, which is why the box below is 36
            // units wider than the text. The text wraps at 80% of the window's width, both when
            // measured and when drawn.
            glm::vec2 min(size.x / 2 - ts.x / 2 - 18 * unit, 24 * unit);
            dl->AddRectFilled(ViewerV(min), ImVec2(min.x + ts.x + 36 * unit, min.y + ts.y + 24 * unit),
                              IM_COL32(150, 30, 30, 230), 8 * unit);
            dl->AddText(f, fs, ImVec2(min.x + 18 * unit, min.y + 12 * unit), IM_COL32(255, 255, 255, 255),
                        toast_.c_str(), nullptr, size.x * 0.8f);
        }
        return;
    }
    const ImU32 ink = IM_COL32(255, 255, 255, 255), dim = IM_COL32(190, 198, 220, 255);
    const ImU32 button = IM_COL32(40, 70, 140, 230), gold = IM_COL32(250, 196, 40, 255);
    float fs = 20 * unit;
    ImFont* bold = ui.Font(fs, true);
    ImFont* plain = ui.Font(fs, false);
    // Draws a button and records its box in one step, so what is seen and what can be clicked
    // cannot drift apart.
    auto boxed = [&](Box& b, glm::vec2 min, glm::vec2 extent, const char* label, ImU32 fill) {
        b = {min, min + extent};
        dl->AddRectFilled(ViewerV(b.min), ViewerV(b.max), fill, 6 * unit);
        ImVec2 ts = bold->CalcTextSizeA(fs, FLT_MAX, 0, label);
        dl->AddText(bold, fs, ImVec2(min.x + (extent.x - ts.x) / 2, min.y + (extent.y - ts.y) / 2), ink, label);
    };
    // Top: REPLAY, the way back, the run.
    boxed(back_, glm::vec2(20, 18) * unit, glm::vec2(120, 44) * unit, "BACK", IM_COL32(120, 40, 40, 230));
    const std::string head = Heading(v);
    dl->AddRectFilled(ImVec2(160 * unit, 18 * unit), ImVec2(size.x - 20 * unit, 62 * unit), IM_COL32(0, 0, 0, 140),
                      6 * unit);
    dl->AddText(bold, fs, ImVec2(176 * unit, 29 * unit), gold, head.c_str());

    // Bottom: the controls and the timeline.
    float barTop = size.y - 100 * unit;
    dl->AddRectFilled(ImVec2(0, barTop), ViewerV(size), IM_COL32(0, 0, 0, 160));
    float y = barTop + 46 * unit;
    glm::vec2 b(56 * unit, 42 * unit);
    float x = 20 * unit;
    boxed(stepBack_, {x, y}, b, "|<", button);
    x += b.x + 8 * unit;
    boxed(play_, {x, y}, {96 * unit, b.y}, v.paused() ? "PLAY" : "PAUSE", IM_COL32(40, 140, 70, 230));
    x += 96 * unit + 8 * unit;
    boxed(stepOn_, {x, y}, b, ">|", button);
    x += b.x + 24 * unit;
    boxed(slower_, {x, y}, {44 * unit, b.y}, "-", button);
    // x moves on by a button's width plus its gap, here 44 + 8. A changed width needs its step
    // changed with it, or the next control overlaps.
    x += 52 * unit;
    char speed[16];
    std::snprintf(speed, sizeof speed, "%gx", v.speed());
    dl->AddText(bold, fs, ImVec2(x, y + 10 * unit), ink, speed);
    x += 58 * unit;
    boxed(faster_, {x, y}, {44 * unit, b.y}, "+", button);
    x += 68 * unit;
    const char* cam = v.camera() == ReplayViewer::CameraMode::Chase ? "CHASE CAM"
        : v.camera() == ReplayViewer::CameraMode::Orbit             ? "ORBIT CAM"
                                                                    : "TRACKSIDE";
    boxed(camera_, {x, y}, {170 * unit, b.y}, cam, button);
    x += 190 * unit;
    char info[96];
    std::snprintf(info, sizeof info, "%s / %s    run %.2f s    %.0f km/h    frame %zu",
                  ViewerClockText(v.playhead()).c_str(), ViewerClockText(v.length()).c_str(), v.runTime(), v.carSpeed(),
                  v.shownFrame());
    dl->AddText(plain, fs, ImVec2(x, y + 10 * unit), dim, info);

    // The timeline: what has been simulated is lighter; the playhead is a knob.
    timeline_ = {glm::vec2(20 * unit, barTop + 12 * unit), glm::vec2(size.x - 20 * unit, barTop + 34 * unit)};
    float w = timeline_.max.x - timeline_.min.x;
    float mid = (timeline_.min.y + timeline_.max.y) / 2;
    dl->AddRectFilled(ImVec2(timeline_.min.x, mid - 4 * unit), ImVec2(timeline_.max.x, mid + 4 * unit),
                      IM_COL32(80, 84, 100, 255), 4 * unit);
    // Keeps the division below defined for a run without frames, where the playhead's 0 over a
    // tiny length puts the knob at the left end.
    double len = std::max(v.length(), 1e-6);
    // Share of the frames already simulated: 1500 of 6000 gives 0.25, a quarter of the bar. The
    // casts are needed, as whole-number division would give 0 until the last frame.
    float simulated = v.frameCount() ? static_cast<float>(v.simulated()) / static_cast<float>(v.frameCount()) : 0;
    dl->AddRectFilled(ImVec2(timeline_.min.x, mid - 4 * unit), ImVec2(timeline_.min.x + w * simulated, mid + 4 * unit),
                      IM_COL32(150, 156, 180, 255), 4 * unit);
    float at = timeline_.min.x + w * static_cast<float>(v.playhead() / len);
    // Drawn last over the grey and lighter bars, so the played part covers both and the knob sits
    // on top.
    dl->AddRectFilled(ImVec2(timeline_.min.x, mid - 4 * unit), ImVec2(at, mid + 4 * unit), gold, 4 * unit);
    dl->AddCircleFilled(ImVec2(at, mid), 10 * unit, ink, 24);
}

}  // namespace vorn

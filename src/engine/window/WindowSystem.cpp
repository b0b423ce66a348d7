// Sections: life · input · drawing · showing and pacing.
#include "engine/window/WindowSystem.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioBackend.h"
#include "engine/input/GameControllers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiScroll.h"
#include "engine/window/KeyNames.h"

namespace vorn {

// ---- life ---------------------------------------------------------------------------------------

WindowSystem::WindowSystem(Engine& engine, Window& window, std::string contentFolder)
    : engine_(engine),
      window_(window),
      textures_(engine.log, std::move(contentFolder)),
      scene_(engine, textures_),
      uiRenderer_(engine.log, textures_) {}

// Whatever still points into this object is detached before the members go: the focus gives up
// `layout_` and `ui_`, and the engine drops the system from its list. The rumble sink is cleared
// only if it is still this one, so a sink that has taken its place stays set. Controllers that
// were never unplugged are closed here.
WindowSystem::~WindowSystem() {
    SetFocus(nullptr);
    if (engine_.input.rumbleSink == this) engine_.input.rumbleSink = nullptr;
    engine_.RemoveSystem(this);
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// The renderers come first because they are what can fail. A false return leaves before AddSystem
// and the rumble sink, so the engine gets no pointer to a system that could not be built.
bool WindowSystem::Init(std::string* error) {
    if (!scene_.Init(error) || !uiRenderer_.Init(window_.sdl(), window_.glContext(), error)) return false;
    SDL_StopTextInput();  // on only while an input field has the keyboard
    // Remembered so that PollInput calls SDL again only when the game changes the timeout.
    sleepTimeout_ = engine_.device.sleepTimeout();
    if (sleepTimeout_ == SleepTimeout::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    // The Device learns the screen size here, before the system joins the engine, and not from a
    // first resize event that may not come.
    ReportSize();
    engine_.AddSystem(this);
    engine_.input.rumbleSink = this;
    return true;
}

// The old focus lets go before the new one is attached, so two never share this layout. The
// pointers handed over are to members of this object; the destructor calls this with null to take
// them back.
void WindowSystem::SetFocus(UiFocus* focus) {
    if (focus_) focus_->UseWindow(nullptr, nullptr);
    focus_ = focus;
    if (focus_) focus_->UseWindow(&layout_, &ui_);
}

// Strengths outside 0 to 1 are clamped and then scaled to SDL's 16-bit range: 0.5 becomes 32767,
// 1.7 becomes 65535. A negative duration counts as 0, since the cast to unsigned would make it
// huge.
void WindowSystem::Rumble(float low, float high, int milliseconds) {
    auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    // A controller without motors says so and shakes nothing; that is no fault.
    for (auto& entry : pads_)
        SDL_GameControllerRumble(entry.second, motor(low), motor(high), static_cast<Uint32>(std::max(milliseconds, 0)));
}

// An id that is not in the map leaves the family as it was.
void WindowSystem::UsedPad(SDL_JoystickID id) {
    if (auto it = padFamilies_.find(id); it != padFamilies_.end()) engine_.input.padFamily = it->second;
}

// `reportedSize_` is what PollInput compares with each frame, so it is set together with the
// Device's size. The screen size is in pixels, while the room on the display comes from
// usableDisplaySize.
void WindowSystem::ReportSize() {
    glm::ivec2 px = window_.drawableSize();
    reportedSize_ = px;
    engine_.device.SetScreenSize(px.x, px.y);
    glm::ivec2 room = window_.usableDisplaySize();
    engine_.device.SetDisplaySize(room.x, room.y);
}

// ---- input --------------------------------------------------------------------------------------

void WindowSystem::PollInput() {
    // The whole queue is emptied first; the steps below then work from the state after this
    // frame's last event.
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    if (window_.drawableSize() != reportedSize_) ReportSize();
    bool shown = pointer_.Visible(engine_.device.hidePointerWhenIdle, engine_.time.Realtime());
    // SDL is told only when the answer changes, not every frame.
    if (shown != pointerShown_) {
        pointerShown_ = shown;
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }
    // Has to follow the events, so that a touch area pressed in this frame already counts.
    UpdateControls();
    // Worked out anew each frame, so the focus is freed by itself once the overlay is gone or no
    // longer modal.
    if (focus_) focus_->blocked = overlay_ && overlay_->Modal();
    // Editing can begin or end in several places (a click, Enter, Escape, losing the window's
    // focus), so the state is compared here once and not switched in each of them.
    if (ui_.editing() != textInput_) {
        textInput_ = ui_.editing();
        if (textInput_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    if (int s = engine_.device.sleepTimeout(); s != sleepTimeout_) {
        sleepTimeout_ = s;
        if (s == SleepTimeout::NeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

void WindowSystem::UpdateControls() { controls_.Apply(engine_.input, ui_.heldControls()); }

// The checks run in order of claim: an input field being edited, then a modal overlay, then the
// window's own function keys, and last the game through Input. An earlier claim returns, so moving
// a block changes who hears the key.
void WindowSystem::Key(const SDL_KeyboardEvent& k, bool down) {
    SDL_Keycode sym = k.keysym.sym;
    if (ui_.editing()) {
        // Typing: editing keys work the field and reach nothing else.
        if (!down) return;
        // This block stands before the repeat check on purpose: holding Backspace goes on
        // deleting, while repeats are dropped for everything below.
        if (sym == SDLK_BACKSPACE)
            ui_.Backspace();
        else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)
            ui_.Submit();
        else if (sym == SDLK_ESCAPE)
            ui_.CancelEdit();
        return;
    }
    if (k.repeat) return;
    std::string name = KeyName(sym);
    // A full-screen ad has one control, its close: Escape, or a key bound to going back or
    // confirming, works it, and nothing under it.
    if (overlay_ && overlay_->Modal()) {
        int action = name.empty() ? -1 : engine_.input.bindings.ActionOfKey(name, true);
        if (sym == SDLK_ESCAPE || action == Bindings::IndexOf("back") || action == Bindings::IndexOf("confirm")) {
            // Only the press goes back, but the release is swallowed too, so the game does not see
            // half of a key stroke.
            if (down) overlay_->Back();
            return;
        }
    }
    if (down && sym == SDLK_F11) {
        // The settings' window mode follows, so that the next change there starts from this.
        engine_.graphics.windowMode = window_.fullscreen() ? WindowMode::Windowed : WindowMode::Borderless;
        // Applied at once instead of at the next Render. Only the mode differs from `applied_`
        // unless other settings changed too, so the rest of the window is left alone.
        ApplyGraphics();
    }
    if (down && sym == SDLK_F3) showOverlay = !showOverlay;
    if (name.empty()) return;
    // The set mirrors what Input believes is down, so that losing the window's focus can release
    // exactly those keys.
    if (down)
        keysHeld_.insert(name);
    else
        keysHeld_.erase(name);
    engine_.input.SetKey(name, down);
}

void WindowSystem::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: engine_.device.Quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReportSize();
            // SDL may send no key-up once another window has the keyboard, so the releases are
            // made up here. Cancel drops a pointer press in the same way.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Nothing stays held while the player is away.
                for (const auto& k : keysHeld_) engine_.input.SetKey(k, false);
                keysHeld_.clear();
                ui_.Cancel();
            }
            break;
        case SDL_KEYDOWN: Key(e.key, true); break;
        case SDL_KEYUP: Key(e.key, false); break;
        case SDL_TEXTINPUT: ui_.TypeText(e.text.text); break;
        case SDL_MOUSEBUTTONDOWN:
            if (focus_) focus_->PointerUsed();
            engine_.input.UsedKeyboard();
            // A covered press never reaches `ui_`. For the left button it is remembered, which
            // ties the coming release to the overlay; other buttons are just swallowed.
            if (overlay_ &&
                overlay_->Covers(glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)))) {
                // The ad covers the game there: its buttons underneath hear nothing.
                overlayPressed_ = e.button.button == SDL_BUTTON_LEFT;
                ui_.Cancel();
                break;
            }
            if (e.button.button == SDL_BUTTON_LEFT)
                ui_.PointerDown(layout_, glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // The release belongs to whoever got the press, even if the pointer has left the
            // covered area since. If the overlay was taken away meanwhile, the release is dropped
            // and does not click the game's UI.
            if (overlayPressed_ && e.button.button == SDL_BUTTON_LEFT) {
                overlayPressed_ = false;
                if (overlay_)
                    overlay_->Click(glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            }
            if (overlay_ && overlay_->Modal()) {
                ui_.Cancel();  // a press begun before the ad came up does not land under it
                break;
            }
            if (e.button.button == SDL_BUTTON_LEFT)
                ui_.PointerUp(layout_, glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEWHEEL: {
            // The wheel scrolls the scrolled layout under the pointer; shift turns it sideways.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            glm::vec2 at(static_cast<float>(x), static_cast<float>(y));
            // SDL counts the wheel up as positive, while here down is positive. One notch down
            // (wheel y of -1) gives a step of (0, 1) and scrolls by (0, 60); with shift held it is
            // (60, 0).
            glm::vec2 step(static_cast<float>(e.wheel.x), static_cast<float>(-e.wheel.y));
            // With flipped scrolling SDL reports both axes with the opposite sign; this turns them
            // back.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) step = -step;
            if (SDL_GetModState() & KMOD_SHIFT) step = glm::vec2(step.y, step.x);
            const auto& all = layout_.elements();
            // Goes from the last element to the first and stops at the first scroll that can take
            // the step, so one notch moves a single layout. Elements that are not clipped, or
            // whose clip does not hold the pointer, are passed over.
            for (auto it = all.rbegin(); it != all.rend(); ++it) {
                if (!it->object || !it->clipped || !it->InClip(at)) continue;
                auto* scroll = it->object->GetComponent<UiScroll>();
                if (!scroll || !scroll->enabled() || !scroll->scrolling()) continue;
                scroll->ScrollBy(step * 60.0f);
                break;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            pointer_.Moved(engine_.time.Realtime());
            if (focus_) focus_->PointerUsed();
            ui_.PointerMove(layout_, glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index in this event but an instance id in the removal and button
            // events, so the maps are keyed by the instance id asked for here. A null pad could
            // not be opened and is ignored.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // Opening a controller that is already open adds a reference to it in SDL; closing
                // once gives that reference back and leaves the stored handle working.
                if (pads_.count(id)) {
                    SDL_GameControllerClose(pad);
                } else {
                    pads_[id] = pad;
                    padFamilies_[id] = GameControllers::FamilyOf(SDL_GameControllerGetType(pad));
                    const char* name = SDL_GameControllerName(pad);
                    engine_.log.Info(std::string("controller: ") + (name ? name : "game controller") + " connected (" +
                                     PadFamilyName(padFamilies_[id]) + ")");
                    // The newest controller is most likely the one about to be used.
                    engine_.input.padFamily = padFamilies_[id];
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Closed before the entry is erased, because the map holds the handle. A removal of a
            // controller that was never stored does nothing.
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                engine_.log.Info("controller: disconnected");
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                padFamilies_.erase(e.cdevice.which);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Comes before the lookup below, which reads `padFamily`: the press is judged by the
            // bindings of the controller it came from.
            UsedPad(e.cbutton.which);
            // The modal branch cuts the first eight characters off this name for the bindings. A
            // name must therefore be empty or at least eight long, or substr throws.
            std::string key = GameControllers::ButtonKey(e.cbutton.button);
            if (overlay_ && overlay_->Modal()) {
                // The controller closes a full-screen ad as the keyboard does: going back,
                // confirming or Start.
                int action =
                    key.empty() ? -1 : engine_.input.bindings.ActionOfPad(key.substr(8), engine_.input.padFamily, true);
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START || action == Bindings::IndexOf("back") ||
                    action == Bindings::IndexOf("confirm")) {
                    // As with the keyboard, the press acts and the release is swallowed.
                    if (e.type == SDL_CONTROLLERBUTTONDOWN) overlay_->Back();
                    break;
                }
            }
            // By name; the bindings make actions of them.
            if (!key.empty()) engine_.input.SetKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (std::string axis = GameControllers::AxisName(e.caxis.axis); !axis.empty()) {
                float v = GameControllers::AxisValue(e.caxis.axis, e.caxis.value, 0.15f);
                // Only a push of at least half way changes the family, so a stick at rest on
                // another controller does not take over. A value of 0.3 still reaches Input but
                // leaves the family alone.
                if (std::abs(v) >= 0.5f) UsedPad(e.caxis.which);
                engine_.input.SetAxis(axis, v);
            }
            break;
        default: break;
    }
}

// ---- drawing ------------------------------------------------------------------------------------

void WindowSystem::ApplyGraphics() {
    // The renderer's values are simply set again each time; the window's are touched only where
    // they differ from `applied_`, since setting them can disturb the display.
    const GraphicsSettings& g = engine_.graphics;
    scene_.renderScale = std::clamp(g.renderScale, GraphicsSettings::kMinRenderScale, 100);
    // Zero or less turns shadows off and is kept apart from the clamp, which would raise it to
    // 256. A size of 100 becomes 256 and 20000 becomes 8192.
    scene_.shadowMapSize = g.shadowMapSize > 0 ? std::clamp(g.shadowMapSize, 256, 8192) : 0;
    scene_.edgeStrength = g.outlines ? 0.55f : 0.0f;
    scene_.screenEffects = g.screenEffects;
    // A percentage made into a fraction: 50 gives 0.5. The lowest is 0.01, so this setting never
    // takes the particles away entirely.
    scene_.particleAmount = static_cast<float>(std::clamp(g.particles, 1, 100)) / 100.0f;
    // The first time everything is set, because `applied_` then holds defaults that say nothing
    // about the real window.
    bool first = !graphicsApplied_;
    if (!window_.offscreen()) {
        if (first || g.vsync != applied_.vsync) window_.SetVsync(g.vsync);
        // The size goes before the mode, so that a switch to windowed in the same pass finds the
        // new size.
        if (first || g.windowWidth != applied_.windowWidth || g.windowHeight != applied_.windowHeight)
            window_.SetWindowedSize(g.windowWidth, g.windowHeight);
        if (first || g.windowMode != applied_.windowMode) window_.SetMode(g.windowMode);
    }
    // The settings are stored as given and not as clamped. Render compares with these, so an
    // out-of-range value is applied once and not every frame.
    applied_ = g;
    graphicsApplied_ = true;
}

// The settings come first because they can resize the window, and the sizes are read after. The UI
// is laid out in window coordinates, the scene drawn in pixels; the two differ on high-density
// displays.
void WindowSystem::Render() {
    if (!graphicsApplied_ || engine_.graphics != applied_) ApplyGraphics();
    glm::ivec2 size = window_.size(), px = window_.drawableSize();
    // An emptied layout leaves nothing to draw, and nothing for the next frame's pointer events to
    // hit.
    if (drawGameUi)
        layout_.Build(engine_.world, glm::vec2(size));
    else
        layout_ = UiLayout{};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Needs the layout built above, as the blur's strength is read from it.
    scene_.Render(px.x, px.y, UiRenderer::SpeedBlurOf(layout_));
    // focused() is dereferenced without a test: a ring may be shown only while something has the
    // focus.
    uiRenderer_.focusRing = focus_ && focus_->ringShown() ? &focus_->focused()->gameObject() : nullptr;
    uiRenderer_.overlay = showOverlay ? OverlayText() : std::string();
    uiRenderer_.Draw(layout_, ui_, engine_.time.Realtime());
}

std::string WindowSystem::OverlayText() const {
    const RenderStats& s = scene_.stats();
    char line[512];
    // snprintf cuts the text at 511 characters, so a very long scene name is shortened. The buffer
    // is used again below, which is why its text is copied out first.
    std::snprintf(line, sizeof line,
                  "%.1f ms  %d draws  %zu triangles  %zu particles%s\n%zu objects  %zu routines  %zu tweens\nscene %s",
                  frameSeconds_ * 1000, s.drawCalls, s.triangles, s.particles, s.shadows ? "  shadows" : "",
                  engine_.world.ObjectCount(), engine_.scheduler.Count(), engine_.tweens.Count(),
                  engine_.scenes.activeSceneName().c_str());
    std::string text = line;
    FrameStats::Summary p = pacing_.Summarise();
    std::snprintf(line, sizeof line, "\nframe p50 %.1f ms  p99 %.1f ms  steady %.0f fps  (last %.0f s; %s, %d%%)",
                  p.p50 * 1000, p.p99 * 1000, p.steadyRate, p.seconds,
                  GraphicsSettings::PresetName(engine_.graphics.preset()), scene_.renderScale);
    text += line;
    for (const auto& r : engine_.scheduler.Live()) {
        // Tested before each name is added, so the text can pass 1500 by one routine's line.
        if (text.size() > 1500) break;
        text += "\n  routine " + r.name;
    }
    return text;
}

std::vector<std::uint8_t> WindowSystem::ReadFrame(int* width, int* height) const {
    glm::ivec2 px = window_.drawableSize();
    if (width) *width = px.x;
    if (height) *height = px.y;
    // ReadPixels reads whichever framebuffer is bound, so the window's own is chosen first.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return window_.ReadPixels(px.x, px.y);
}

// ---- showing and pacing -------------------------------------------------------------------------

void WindowSystem::EndFrame() {
    // Taken before the swap and the wait, so the time between two calls includes the previous
    // frame's swap and wait.
    std::uint64_t now = SDL_GetPerformanceCounter();
    // The first call has no earlier time to measure from and only records its own.
    if (lastFrameTicks_) {
        double dt = static_cast<double>(now - lastFrameTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
        // A smoothed figure for the overlay: with 16 ms so far, a frame of 36 ms moves it to 18
        // ms. The first measurement is taken whole.
        frameSeconds_ = frameSeconds_ > 0 ? frameSeconds_ * 0.9 + dt * 0.1 : dt;
        if (pacingPerScene) {
            const std::string& scene = engine_.scenes.activeSceneName();
            if (scene != pacedScene_) {
                pacedScene_ = scene;
                pacedSceneTime_ = 0;
            }
            pacedSceneTime_ += dt;
            // Clearing every frame until the scene has settled also removes what the previous
            // scene left behind.
            if (pacedSceneTime_ < pacingSettle)
                pacing_.Clear();
            else
                pacing_.Add(dt);
        } else {
            pacing_.Add(dt);
        }
    }
    lastFrameTicks_ = now;
    if (!present) return;
    window_.Swap();
    // Without a display there is nothing to pace for, so the loop runs on at once.
    if (window_.offscreen()) return;
    // -1 stands for no cap; zero and negative settings both end up there.
    int cap = engine_.graphics.frameCap > 0 ? engine_.graphics.frameCap : -1;
    double period = FramePacer::PeriodFor(cap, window_.vsync(), window_.refreshRate());
    // A minimised window shows nothing and its swap may not wait: keep the loop slow.
    if (window_.minimized()) period = std::max(period, 1.0 / 30);
    pacer_.Wait(period);
}

}  // namespace vorn

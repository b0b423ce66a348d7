#include "app/WindowRunner.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <ostream>

#include "app/AdOverlay.h"
#include "app/App.h"
#include "app/ContentFolder.h"
#include "app/ReplayViewer.h"
#include "app/ReplayViewerWindow.h"
#include "app/ScriptRunner.h"
#include "app/ShowcaseScenes.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"

#include <nlohmann/json.hpp>

namespace vorn {

namespace {

WindowConfig ConfigFor(const AppOptions& o, bool offscreen) {
    WindowConfig c;
    if (o.width > 0 && o.height > 0) {
        c.width = o.width;
        c.height = o.height;
    }
    c.offscreen = offscreen;
    return c;
}

// Loads a scene by name from the build list or the showcase. False (said on err) when it cannot.
bool LoadNamed(Engine& engine, const std::string& name, std::ostream& err, int* code) {
    if (engine.scenes.Entry(name)) {
        if (engine.scenes.LoadNow(name)) return true;
        err << "vornstunts: scene " << name << " cannot be loaded\n";
        *code = 1;
        return false;
    }
    if (auto builder = FindShowcaseScene(name)) {
        engine.scenes.LoadBuilt(name, builder);
        return true;
    }
    err << "vornstunts: no scene named '" << name << "'\n";
    *code = 2;
    return false;
}

// In a window the player sees the simulated ads and closes them; nobody closes them for them.
void ShowAdsOn(WindowSystem& system, AdOverlay& overlay, App& app) {
    app.ads().simulator().autoClose = false;
    system.SetOverlay(&overlay);
}

}  // namespace

std::optional<int> RunWindowed(const AppOptions& options, std::ostream& out, std::ostream& err) {
    std::string why;
    auto window = Window::Open(ConfigFor(options, false), &why);
    if (!window) {
        err << "vornstunts: no window (" << why << "); running the headless demo\n";
        return std::nullopt;
    }
    std::string content = FindContentFolder();
    App app(options);
    Engine& engine = app.engine();
    engine.device.SetHeadless(false);
    engine.log.Info("window: " + window->rendererName());

    if (auto sound = MixerAudioBackend::Open(engine.log, engine.world, content, &why)) {
        engine.log.Info("sound: " + sound->driver());
        engine.audio.SetBackend(std::move(sound));
    } else {
        engine.log.Warning("sound: " + why + "; playing without sound");
    }
    int code = 0;
    {
        AdOverlay ads(app.ads());
        WindowSystem system(engine, *window, content);
        ShowAdsOn(system, ads, app);
        system.SetFocus(&app.focus());
        if (!system.Init(&why)) {
            err << "vornstunts: the renderer cannot start (" << why << ")\n";
            engine.audio.SetBackend(nullptr);
            return 1;
        }
        ReplayViewerWindow viewer(app, system, &ads);
        // --scene opens that scene (a showcase scene too); otherwise the game starts as usual.
        bool started = options.scene ? LoadNamed(engine, *options.scene, err, &code) : app.Start();
        if (!started) {
            if (!options.scene) err << "vornstunts: nothing to run\n";
            engine.audio.SetBackend(nullptr);
            return code ? code : 1;
        }
        // A script drives the window as it drives the headless game (frames at the game's pace,
        // drawn and heard) and its end ends the run; without one the player plays until quitting.
        if (options.script) {
            ScriptRunner runner(app, out, err);
            code = runner.RunFile(*options.script);
        } else {
            while (!app.quitRequested()) {
                // The replay viewer, while it is up, gives the frames their recorded lengths.
                if (app.viewer().isOpen()) {
                    app.Frame();
                } else {
                    engine.RunFrame();
                    app.TakeWatchRequest();
                }
            }
        }
        // Objects go (and their sounds stop) while the renderer and the mixer still exist.
        app.viewer().Close();
        engine.Shutdown();
    }
    engine.audio.SetBackend(nullptr);
    return code;
}

int RunScreenshot(const AppOptions& given, std::ostream& out, std::ostream& err) {
    AppOptions options = given;
    options.fast = true;  // the manual clock: --after is game time, however slow the drawing
    std::string why;
    auto window = Window::Open(ConfigFor(options, true), &why);
    if (!window) {
        err << "vornstunts: no offscreen window (" << why << ")\n";
        return 1;
    }
    App app(options);
    Engine& engine = app.engine();
    AdOverlay ads(app.ads());
    WindowSystem system(engine, *window, FindContentFolder());
    system.present = false;
    ShowAdsOn(system, ads, app);
    system.SetFocus(&app.focus());
    if (!system.Init(&why)) {
        err << "vornstunts: the renderer cannot start (" << why << ")\n";
        return 1;
    }

    // The scene: by name from the build list or the showcase, else the first there is.
    std::string name = options.scene.value_or("");
    const auto& list = engine.scenes.buildList();
    if (name.empty()) name = list.empty() ? ShowcaseSceneNames().front() : list.front().name;
    int code = 0;
    if (!LoadNamed(engine, name, err, &code)) return code;

    // At least one frame; then as many 1/60 s frames as --after asks for.
    int frames = 1 + static_cast<int>(std::ceil(options.after / App::kFrame - 1e-6));
    for (int i = 0; i < frames && !app.quitRequested(); ++i) app.Frame();
    // A script then sets the scene up (opens a panel, presses the throttle, waits).
    if (options.script) {
        ScriptRunner runner(app, out, err);
        if (int status = runner.RunFile(*options.script); status != 0) return status;
        app.Frame();  // the picture shows what the script left
    }

    int w = 0, h = 0;
    auto pixels = system.ReadFrame(&w, &h);
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // an opaque picture
    if (pixels.empty() || !stbi_write_png(given.screenshot->c_str(), w, h, 4, pixels.data(), w * 4)) {
        err << "vornstunts: cannot write " << *given.screenshot << '\n';
        return 1;
    }
    out << "screenshot " << *given.screenshot << ' ' << w << 'x' << h << " of " << name << '\n';
    engine.Shutdown();
    return 0;
}

int RunBenchmark(const AppOptions& given, std::ostream& out, std::ostream& err) {
    AppOptions options = given;
    options.fast = false;  // frames as the player gets them
    std::ifstream file(*options.benchmark);
    if (!file) {
        err << "vornstunts: cannot read benchmark " << *options.benchmark << '\n';
        return 2;
    }
    std::string why;
    auto window = Window::Open(ConfigFor(options, false), &why);
    bool offscreen = false;
    if (!window) {
        window = Window::Open(ConfigFor(options, true), &why);
        offscreen = true;
    }
    if (!window) {
        err << "vornstunts: no window for the benchmark (" << why << ")\n";
        return 1;
    }
    App app(options);
    Engine& engine = app.engine();
    engine.device.SetHeadless(false);
    AdOverlay ads(app.ads());
    WindowSystem system(engine, *window, FindContentFolder());
    ShowAdsOn(system, ads, app);
    app.ads().simulator().autoClose = true;  // nobody is there to close them
    if (!system.Init(&why)) {
        err << "vornstunts: the renderer cannot start (" << why << ")\n";
        return 1;
    }
    if (!app.Start()) return 1;
    // The last scene's whole run counts (the level's, past its first seconds), not only its last
    // seconds.
    system.pacing() = FrameStats(1e9);
    system.pacingPerScene = true;
    ScriptRunner runner(app, out, err);
    int status = runner.Run(file);
    FrameStats::Summary s = system.pacing().Summarise();
    nlohmann::ordered_json line = {
        {"benchmark", *options.benchmark},
        {"scene", engine.scenes.activeSceneName()},
        {"preset", GraphicsSettings::PresetName(engine.graphics.preset())},
        {"renderScale", engine.graphics.renderScale},
        {"offscreen", offscreen},
        {"size", std::to_string(window->drawableSize().x) + "x" + std::to_string(window->drawableSize().y)},
        {"frames", s.frames},
        {"seconds", std::round(s.seconds * 1000) / 1000},
        {"p50Ms", std::round(s.p50 * 1e5) / 100},
        {"p99Ms", std::round(s.p99 * 1e5) / 100},
        {"steadyFps", std::round(s.steadyRate * 10) / 10},
        {"scriptStatus", status}};
    out << line.dump() << std::endl;
    engine.Shutdown();
    return status;
}

}  // namespace vorn

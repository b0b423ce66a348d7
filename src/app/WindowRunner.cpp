#include "app/WindowRunner.h"

#include <stb/stb_image_write.h>

#include <SDL_events.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <ostream>
#include <thread>

#include "app/AdOverlay.h"
#include "app/App.h"
#include "app/ContentFolder.h"
#include "app/ReplayFeeder.h"
#include "app/ReplayRunner.h"
#include "app/ReplayViewer.h"
#include "app/ReplayViewerWindow.h"
#include "app/ScriptRunner.h"
#include "app/ShowcaseScenes.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/storage/Files.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"
#include "game/core/ReplayFile.h"
#include "game/gameplay/ReplayRecorder.h"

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

namespace {

// A benchmark's FILE: a recorded run (by its mark, or its name when too damaged to show one), a
// game script, or the name of a fixed run in content/benchmarks/ ("gt-level-1").
enum class BenchmarkKind { Replay, Script };

BenchmarkKind KindOfBenchmark(const std::string& path) {
    if (path.ends_with(ReplayRecorder::kSuffix)) return BenchmarkKind::Replay;
    auto head = ReadFile(path, nullptr, ReplayFile::kMaxFileBytes);
    return head && ReplayFile::LooksLikeReplay(*head) ? BenchmarkKind::Replay : BenchmarkKind::Script;
}

std::string BenchmarkPath(const std::string& given) {
    if (PathExists(given) || given.find('/') != std::string::npos) return given;
    std::string named = FindContentFolder() + "/benchmarks/" + given;
    if (!named.ends_with(".txt")) named += ".txt";
    return PathExists(named) ? named : given;
}

// Draws a replay's frames in the window without reading the player's input: the run's inputs are
// its recording's. Closing the window still ends the run.
class BenchmarkDrawing final : public EngineSystem {
public:
    BenchmarkDrawing(Engine& engine, WindowSystem& system) : engine_(engine), system_(system) {
        engine_.RemoveSystem(&system_);
        engine_.AddSystem(this);
    }
    ~BenchmarkDrawing() override {
        engine_.RemoveSystem(this);
        engine_.AddSystem(&system_);
    }
    BenchmarkDrawing(const BenchmarkDrawing&) = delete;
    BenchmarkDrawing& operator=(const BenchmarkDrawing&) = delete;

    void PollInput() override {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) engine_.device.Quit();
    }
    void Render() override { system_.Render(); }
    void EndFrame() override { system_.EndFrame(); }

private:
    Engine& engine_;
    WindowSystem& system_;
};

struct BenchmarkWindow {
    std::unique_ptr<Window> window;
    bool offscreen = false;
};

// A window when there is a display, else an offscreen one.
std::optional<BenchmarkWindow> OpenBenchmarkWindow(const AppOptions& options, std::ostream& err) {
    std::string why;
    BenchmarkWindow w;
    w.window = Window::Open(ConfigFor(options, false), &why);
    if (!w.window) {
        w.window = Window::Open(ConfigFor(options, true), &why);
        w.offscreen = true;
    }
    if (!w.window) {
        err << "vornstunts: no window for the benchmark (" << why << ")\n";
        return std::nullopt;
    }
    return w;
}

nlohmann::ordered_json PacingLine(const std::string& file, Engine& engine, const BenchmarkWindow& w,
                                  const FrameStats::Summary& s) {
    glm::ivec2 size = w.window->drawableSize();
    return {{"benchmark", file},
            {"scene", engine.scenes.activeSceneName()},
            {"preset", GraphicsSettings::PresetName(engine.graphics.preset())},
            {"renderScale", engine.graphics.renderScale},
            {"offscreen", w.offscreen},
            {"size", std::to_string(size.x) + "x" + std::to_string(size.y)},
            {"frames", s.frames},
            {"seconds", std::round(s.seconds * 1000) / 1000},
            {"p50Ms", std::round(s.p50 * 1e5) / 100},
            {"p99Ms", std::round(s.p99 * 1e5) / 100},
            {"steadyFps", std::round(s.steadyRate * 10) / 10}};
}

// The recorded run, re-simulated exactly (its frame lengths on the manual clock, its inputs) and
// drawn; each frame is shown no sooner than its recorded time from the start, as the player saw
// it, so the figures are the frames a player of this run gets on this machine.
int BenchmarkReplay(const AppOptions& options, const std::string& path, std::ostream& out, std::ostream& err) {
    int code = kReplayOk;
    auto run = LoadPlayableReplay(path, err, &code);
    if (!run) return code;
    auto w = OpenBenchmarkWindow(options, err);
    if (!w) return 1;
    ReplayScratchFolder folder;
    if (folder.path.empty()) {
        err << "vornstunts: replay " << path << ": no folder to play in\n";
        return 1;
    }
    AppOptions o = ReplayOptions(*run, options, folder.path);
    o.headless = false;
    App app(o);
    Engine& engine = app.engine();
    engine.device.SetHeadless(false);
    std::string why;
    AdOverlay ads(app.ads());
    WindowSystem system(engine, *w->window, FindContentFolder());
    ShowAdsOn(system, ads, app);
    app.ads().simulator().autoClose = true;  // nobody is there to close them
    if (!system.Init(&why)) {
        err << "vornstunts: the renderer cannot start (" << why << ")\n";
        return 1;
    }
    std::optional<nlohmann::ordered_json> outcome;
    std::string problem;
    {
        BenchmarkDrawing drawing(engine, system);
        using Wall = std::chrono::steady_clock;
        Wall::time_point start{};
        double due = 0;  // recorded seconds up to the frame about to run
        auto pace = [&](std::size_t frame) {
            // The level's first frame carries its loading; the run's pacing starts after it.
            if (frame == 0) {
                start = Wall::now();
                system.pacing() = FrameStats(1e9);
                system.pacingPerScene = false;
            } else {
                if (frame == 1) system.pacing().Clear();
                std::this_thread::sleep_until(
                    start + std::chrono::duration_cast<Wall::duration>(std::chrono::duration<double>(due)));
            }
            due += static_cast<double>(run->ticks[frame]) * run->time.tick;
            return !app.quitRequested();  // the window was closed
        };
        outcome = PlayRun(app, *run, &problem, pace);
    }
    if (!outcome) {
        err << "vornstunts: replay " << path << ": " << problem << '\n';
        engine.Shutdown();
        return kReplayDamaged;
    }
    nlohmann::ordered_json line = PacingLine(path, engine, *w, system.pacing().Summarise());
    line["replay"] = {{"mode", (*outcome)["mode"]},
                      {"level", (*outcome)["level"]},
                      {"result", (*outcome)["result"]},
                      {"time", (*outcome)["time"]},
                      {"matchesRecording", (*outcome)["matchesRecording"]}};
    out << line.dump() << std::endl;
    engine.Shutdown();
    return kReplayOk;
}

int BenchmarkScript(const AppOptions& given, const std::string& path, std::ostream& out, std::ostream& err) {
    AppOptions options = given;
    options.fast = false;  // frames as the player gets them
    std::ifstream file(path);
    if (!file) {
        err << "vornstunts: cannot read benchmark " << path << '\n';
        return 2;
    }
    auto w = OpenBenchmarkWindow(options, err);
    if (!w) return 1;
    std::string why;
    App app(options);
    Engine& engine = app.engine();
    engine.device.SetHeadless(false);
    AdOverlay ads(app.ads());
    WindowSystem system(engine, *w->window, FindContentFolder());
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
    nlohmann::ordered_json line = PacingLine(path, engine, *w, system.pacing().Summarise());
    line["scriptStatus"] = status;
    out << line.dump() << std::endl;
    engine.Shutdown();
    return status;
}

}  // namespace

int RunBenchmark(const AppOptions& options, std::ostream& out, std::ostream& err) {
    std::string path = BenchmarkPath(*options.benchmark);
    if (KindOfBenchmark(path) == BenchmarkKind::Replay) return BenchmarkReplay(options, path, out, err);
    return BenchmarkScript(options, path, out, err);
}

}  // namespace vorn

#include "app/App.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/AdsSetup.h"
#include "app/HeadlessDemo.h"
#include "app/ReplayRunner.h"
#include "app/ScriptRunner.h"
#include "app/WindowRunner.h"
#include "engine/render/CuePalette.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/ads/AdsState.h"
#include "game/core/GameManager.h"
#include "game/core/ProcessRecords.h"
#include "game/core/SaveData.h"
#include "game/gameplay/PlayerDrive.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/presentation/UiScaleSetting.h"
#include "game/scenes/GameScenes.h"
#include "Version.h"

namespace vorn {

App::App(AppOptions options) : options_(std::move(options)) {
    if (options_.fast) {
        auto manual = std::make_unique<ManualClock>();
        manual_ = manual.get();
        clock_ = std::move(manual);
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
    engine_ = std::make_unique<Engine>(*clock_);
    // The game reads its clock in whole ticks, so that any play can be recorded and given back.
    engine_->time.SetTickLength(ReplayRecorder::kTick);
    engine_->log.SetEcho(!options_.script.has_value() && !options_.replay.has_value());
    focus_ = std::make_unique<UiFocus>(*engine_);

    // Where saves, settings and the log live.
    if (auto dir = PrepareDataFolder(options_.dataDir.value_or(""), engine_->log)) engine_->UseDataFolder(*dir);
    // The player's graphics settings, and a preset's look for this run over them.
    engine_->graphics.Load(engine_->prefs, engine_->log);
    if (options_.graphics)
        if (auto preset = GraphicsSettings::ParsePreset(*options_.graphics)) engine_->graphics.ApplyPreset(*preset);
    // The player's UI scale, or the one asked for this run.
    UiScaleSetting::Load(engine_->prefs, engine_->log);
    if (options_.uiScale) UiLayout::SetUserScalePercent(*options_.uiScale);
    if (options_.width > 0 && options_.height > 0) {
        engine_->graphics.windowWidth = options_.width;
        engine_->graphics.windowHeight = options_.height;
    }
    if (options_.memoryMb) engine_->device.OverrideSystemMemory(*options_.memoryMb);
    if (options_.offline) engine_->device.OverrideReachability(NetworkReachability::NotReachable);
    if (options_.seed) engine_->random.Seed(*options_.seed);

    // A run starts its process-wide records afresh, then the services game code will call.
    ProcessRecords::Reset();
    services_ = std::make_unique<CoreServices>(*engine_, options_);
    ads_ = MakeAdNetworks(*engine_, options_);
    RegisterGameScenes(*engine_);
}

App::~App() {
    engine_->Shutdown();
    UiLayout::SetUserScalePercent(100);  // process-wide: the next App in this process starts from the store
}

bool App::Start() {
    const auto& list = engine_->scenes.buildList();
    std::string first = options_.startScene ? *options_.startScene : (list.empty() ? "" : FirstGameScene());
    if (first.empty()) {
        engine_->log.Warning("the build list is empty: nothing to load");
        // Counts as success, so the run goes on without a scene.
        return true;
    }
    return engine_->scenes.LoadNow(first);
}

void App::Frame() {
    if (manual_) {
        // The manual clock does not wait for the network: the services catch up between frames.
        if (services_) services_->Settle();
        manual_->Advance(kFrame);
    } else {
        // Pace to real time so that script waits and the demo run at the game's speed.
        double now = clock_->Now();
        if (nextFrameAt_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameAt_ - now));
        // The next slot counts from the later of the planned time and now, so a slow frame is not
        // made up for by a burst of short ones. With 1.000 planned and now at 1.050, the next
        // frame is due near 1.067.
        nextFrameAt_ = std::max(nextFrameAt_, now) + kFrame;
    }
    engine_->RunFrame();
}

void App::Frame(double seconds) {
    if (!manual_) return Frame();
    if (services_) services_->Settle();
    manual_->Advance(seconds);
    engine_->RunFrame();
}

bool App::quitRequested() const { return engine_->device.quitRequested(); }

namespace {
// What drives what: the keys of every action and its controller inputs for the family in use,
// the device the hints show, and whether the controls page waits for an input.
nlohmann::ordered_json BindingsState(const Input& in) {
    using json = nlohmann::ordered_json;
    json keys = json::object(), pads = json::object();
    for (const ActionInfo& a : Bindings::Actions()) {
        keys[a.name] = in.bindings.Keys(a.name);
        pads[a.name] = in.bindings.PadNames(a.name, in.padFamily);
    }
    return {{"family", PadFamilyName(in.padFamily)},
            {"device", in.lastDevice == Input::Device::Pad ? "pad" : "keyboard"},
            {"waiting", in.capturing()},
            {"keys", std::move(keys)},
            {"pads", std::move(pads)}};
}
}  // namespace

nlohmann::ordered_json App::State() const {
    using json = nlohmann::ordered_json;
    Engine& e = *engine_;
    json s;
    s["scene"] = e.scenes.activeSceneName();
    s["scenes"] = e.scenes.loadedSceneNames();
    s["timeScale"] = e.time.TimeScale();
    s["GameManager"] = GameManager::Instance().ToJson();
    s["SaveData"] = SaveData::Instance().ToJson();

    // UI objects are those with a rectangle transform; names are unique within a scene.
    json active = json::array();
    json texts = json::object();
    for (GameObject* o : e.world.AllObjects(false)) {
        if (o->IsMarkedForDestroy() || !o->scene() || !o->scene()->isLoaded()) continue;
        if (o->GetComponent<RectTransform>()) active.push_back(o->name);
        if (auto* t = o->GetComponent<Text>(); t && t->isActiveAndEnabled()) texts[o->name] = t->text;
    }
    s["active"] = std::move(active);
    s["texts"] = std::move(texts);
    // Where keyboard and controller focus is (empty for nowhere), and whether its ring shows.
    s["focus"] = focus_->focusName();
    s["focusShown"] = focus_->ringShown();
    s["bindings"] = BindingsState(e.input);
    // The player's UI scale in percent and the cue colours in use.
    s["uiScale"] = UiLayout::UserScalePercent();
    s["colourBlindSafe"] = CuePalette::SafeChosen();
    s["ads"] = AdsState();
    s["log"] = e.log.Last(50);
    s["events"] = services_ ? services_->EventsState() : json::array();
    if (auto player = PlayerDrive::State(); !player.is_null()) s["player"] = std::move(player);
    // Names, texts, log lines and events may hold any bytes (a typed name, a file's contents);
    // made valid UTF-8 here, once, so every reader of the state can write it out.
    return json::parse(s.dump(-1, ' ', false, json::error_handler_t::replace));
}

int RunHeadless(App& app, std::ostream& out, std::ostream& err) {
    ScriptRunner runner(app, out, err);
    if (!app.Start()) {
        err << "vornstunts: nothing to run\n";
        return 1;
    }
    const auto& script = app.options().script;
    if (!script) {
        HeadlessDemo demo(app, runner, out, err);
        return demo.Run();
    }
    return runner.RunFile(*script);
}

int RunMain(int argc, char** argv, std::istream&, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        err << "vornstunts: " << parsed.error << "\n(see vornstunts --help)\n";
        return 2;
    }
    const AppOptions& o = parsed.options;
    if (o.help) {
        out << UsageText();
        return 0;
    }
    if (o.version) {
        out << "vornstunts " << VORN_VERSION << '\n';
        return 0;
    }
    if (o.benchmark) return RunBenchmark(o, out, err);
    if (o.replay) return RunReplay(o, out, err);
    if (o.screenshot) return RunScreenshot(o, out, err);
    if (!o.headless)
        if (auto code = RunWindowed(o, out, err)) return *code;
    App app(o);
    return RunHeadless(app, out, err);
}

}  // namespace vorn

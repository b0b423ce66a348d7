#pragma once
// The composition root: makes the clock, the engine, the services and the game's scenes from the
// command line, and runs frames for the runners.
#include <iosfwd>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CoreServices.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/ui/UiFocus.h"
#include "services/ads/SimulatedAdNetworks.h"

namespace vorn {

class ReplayViewer;

class App {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Loads the first scene (or --start-scene). False, with a logged reason, when there is none.
    bool Start();
    // One frame of 1/60 s: on the manual clock in --fast runs, paced to real time otherwise.
    void Frame();
    // One frame of the given real time on the manual clock (a replay's recorded frames); in a run
    // on the system clock, the same as Frame().
    void Frame(double seconds);
    // One frame of exactly that real time, on the system clock too (taken over until
    // LetClockGo): a replay's recorded frames.
    void ExactFrame(double seconds);
    void LetClockGo();
    // Opens the replay viewer on the run the game asked to watch, if it asked (after a frame).
    void TakeWatchRequest();
    bool quitRequested() const;

    // The state object of the `state` script line.
    nlohmann::ordered_json State() const;

    Engine& engine() { return *engine_; }
    UiFocus& focus() { return *focus_; }
    SimulatedAdNetworks& ads() { return *ads_; }
    ReplayViewer& viewer() { return *viewer_; }
    const ReplayViewer& viewer() const { return *viewer_; }
    const AppOptions& options() const { return options_; }
    bool fast() const { return manual_ != nullptr; }

private:
    AppOptions options_;
    std::unique_ptr<Clock> clock_;
    ManualClock* manual_ = nullptr;
    SteerableClock* steerable_ = nullptr;  // the system clock of a run that is not --fast
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<UiFocus> focus_;  // after the engine: it leaves the engine before it goes
    std::unique_ptr<CoreServices> services_;  // after the engine: gone before it
    std::unique_ptr<SimulatedAdNetworks> ads_;  // after the engine: it is gone before the engine is
    std::unique_ptr<ReplayViewer> viewer_;  // after the engine: it is gone before the engine is
    double nextFrameAt_ = 0;
};

// Entry points of the runners; each returns the process exit code.
int RunHeadless(App& app, std::ostream& out, std::ostream& err);
int RunMain(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace vorn

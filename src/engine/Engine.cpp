#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/storage/Files.h"

namespace vorn {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(Clock& c)
    : clock(c),
      time(c),
      scheduler(time),
      world(log, scheduler),
      scenes(world, log),
      prefs(log),
      device(log),
      previous_(g_current) {
    g_current = this;
}

Engine::~Engine() {
    Shutdown();
    // Every body and agent left with its object; the worlds go before the rest of the engine (their
    // deleters take them out of the systems too).
    navigation_.reset();
    physics_.reset();
    g_current = previous_;
}

// Ends the program rather than return nothing, so callers use the reference unchecked; code that
// may run without an engine asks HasCurrent first.
Engine& Engine::Current() {
    if (!g_current) {
        std::fputs("vornstunts: no engine is running\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the objects go, so a destroy hook that calls Shutdown again returns at once.
    shutDown_ = true;
    Engine* saved = g_current;
    g_current = this;
    world.DestroyAll();
    g_current = saved;
}

// Null and repeated systems are ignored. The order of adding is the order of the calls within each
// phase of a frame.
void Engine::AddSystem(EngineSystem* system) {
    if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
    // A system that leaves mid-frame may be gone before the frame's later passes: the frames
    // under way skip it from now on.
    for (auto* copy : frameCopies_)
        std::replace(copy->begin(), copy->end(), system, static_cast<EngineSystem*>(nullptr));
}

void Engine::UseDataFolder(const std::string& dir) {
    std::string reason;
    if (!CreateDirectories(dir, &reason)) {
        log.Error("data folder: " + reason + "; progress is kept in memory only");
        return;
    }
    dataFolder = dir;
    log.OpenFile(JoinPath(dir, "vornstunts.log"));
    prefs.Open(JoinPath(dir, "prefs.json"));
    bindingsFile.Load(dir, input.bindings);
}

void Engine::DrainDispatcher() {
    dispatcher.Drain([this](const std::string& what) { log.Error("a posted callback failed: " + what); });
}

void Engine::RunFrame() {
    Engine* saved = g_current;
    g_current = this;
    // A copy that keeps its memory, so a steady frame allocates nothing; a frame run from inside
    // a frame makes its own.
    std::vector<EngineSystem*> nested;
    const bool outer = !inFrame_;
    auto& systems = outer ? frameSystems_ : nested;
    systems.assign(systems_.begin(), systems_.end());
    frameCopies_.push_back(&systems);
    inFrame_ = true;

    int steps = time.BeginFrame();
    for (auto* s : systems)
        if (s) s->PollInput();
    input.BeginFrame();
    DrainDispatcher();
    scenes.Advance();
    world.RunStarts();

    for (int i = 0; i < steps; ++i) {
        time.BeginFixedStep();
        world.RunFixedUpdates();
        for (auto* s : systems)
            if (s) s->FixedStep(Time::kFixedStep);
        scheduler.NoteFixedStep();
        scheduler.RunFixedStepPass();
        time.EndFixedStep();
    }

    world.RunUpdates();
    scheduler.RunFramePass();
    tweens.Update(time.DeltaTime(), time.UnscaledDeltaTime());
    for (auto* s : systems)
        if (s) s->AfterUpdate(time.DeltaTime());
    world.RunLateUpdates();
    audio.backend().Update();

    for (auto* s : systems)
        if (s) s->Render();
    scheduler.RunEndOfFramePass();

    world.FlushDestroys();
    scenes.RunPendingLoads();
    for (auto* s : systems)
        if (s) s->EndFrame();
    frameCopies_.pop_back();
    if (outer) inFrame_ = false;
    g_current = saved;
}

void Destroy(GameObject* object) { Engine::Current().world.Destroy(object); }
void Destroy(Component* component) { Engine::Current().world.Destroy(component); }
void DontDestroyOnLoad(GameObject& object) { Engine::Current().world.DontDestroyOnLoad(object); }

}  // namespace vorn

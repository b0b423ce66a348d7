#pragma once
// The engine: one instance per run (or per test), reached by game code through Engine::Current().
//
// It owns, in order of creation: the log, the time, the routine scheduler, the object world, the
// scene loader, and the subsystems plugged in by the runners (physics, rendering, input, audio).
// RunFrame is one pass of the frame loop:
//
//   read the clock; frame time = min(real delta, cap); scaled = frame time × time scale
//   poll input; run callbacks posted from other threads
//   advance scene loads (async progress, activation, unloads)
//   first-frame hooks (Start) of behaviours that have not had one
//   physics steps owed: step hooks → systems' step (vehicles, Bullet, contacts) → step waits
//   frame hooks → routines waiting on frames or time → tweens → after-frame hooks → audio back end
//   render → end-of-frame waits
//   destroy what was marked → loads asked by name
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/device/Device.h"
#include "engine/input/BindingsFile.h"
#include "engine/input/Input.h"
#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/objects/ObjectTemplate.h"
#include "engine/objects/World.h"
#include "engine/random/Random.h"
#include "engine/routines/Dispatcher.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/routines/Scheduler.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace vorn {

class Navigation;
class PhysicsWorld;
class VehicleSettings;

class Engine {
public:
    explicit Engine(Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine game code talks to. The most recently made engine that is still alive.
    static Engine& Current();
    static bool HasCurrent();

    void RunFrame();
    // True while a frame runs (input, clicks and scene code inside it), false between frames.
    bool inFrame() const { return inFrame_; }
    void DrainDispatcher();
    void Shutdown();  // destroys every object with its hooks; idempotent

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // Keeps the log (vornstunts.log), the per-user store (prefs.json) and the player's bindings
    // (bindings.json, loaded into input.bindings) in dir, creating it.
    // A folder that cannot be made is logged as an error; the run then keeps progress in memory.
    void UseDataFolder(const std::string& dir);

    // Made on first use: the physics world (a system stepped with the physics steps), the
    // navigation of the agents (a system run after the frame's updates), the vehicles' settings.
    // Each is defined by its own layer above the core (PhysicsWorld.cpp, Navigation.cpp,
    // VehicleSettings.cpp), which hands the engine the deleter that ends it.
    PhysicsWorld& physics();
    Navigation& navigation();
    VehicleSettings& vehicleSettings();
    PhysicsWorld* physicsIfMade() const { return physics_.get(); }
    Navigation* navigationIfMade() const { return navigation_.get(); }

    Clock& clock;
    Log log;
    Time time;
    Scheduler scheduler;
    World world;
    SceneLoader scenes;
    KeyValueStore prefs;
    Device device;
    std::string dataFolder;  // empty until UseDataFolder succeeds
    Input input;
    BindingsFile bindingsFile{log};  // where input.bindings are kept; Save after each change
    Dispatcher dispatcher;  // callbacks from other threads, run on the main thread each frame
    Audio audio{time};
    RenderSettings renderSettings;
    GraphicsSettings graphics;  // the player's; the window applies changes on its next frame
    Tweens tweens{time, log};
    RandomSource random;  // seeded from the machine; runners and tests may seed it

private:
    Engine* previous_ = nullptr;
    std::vector<EngineSystem*> systems_;
    std::vector<EngineSystem*> frameSystems_;  // this frame's copy: systems may leave mid-frame
    std::vector<std::vector<EngineSystem*>*> frameCopies_;  // the copies of the frames under way
    bool inFrame_ = false;
    // A part from a layer above; its deleter lets the core end it without knowing its type.
    template <class T>
    using UpperPart = std::unique_ptr<T, std::function<void(T*)>>;
    // Makes a part that is also a system (built on the log) on first use, in the layer that knows
    // its type: added to the systems now, taken out by its deleter.
    template <class T>
    T& SystemPart(UpperPart<T>& part) {
        if (!part) {
            part = UpperPart<T>(new T(log), [this](T* made) {
                RemoveSystem(made);
                delete made;
            });
            AddSystem(part.get());
        }
        return *part;
    }
    UpperPart<PhysicsWorld> physics_;
    UpperPart<Navigation> navigation_;
    UpperPart<VehicleSettings> vehicleSettings_;
    bool shutDown_ = false;
};

// Shorthands for game code.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().world.FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().world.FindObjectsOfType<T>(includeInactive);
}
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject& object);

}  // namespace vorn

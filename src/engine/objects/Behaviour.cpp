/*
 * Passes enabling to the current engine's world and routines to its scheduler, with this behaviour
 * as their owner.
 */
#include "engine/objects/Behaviour.h"

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"

namespace vorn {

void Behaviour::SetEnabled(bool enabled) { Engine::Current().world.SetEnabled(*this, enabled); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string_view debugName) {
    Engine& e = Engine::Current();
    // The enabled flag is not tested: a disabled behaviour on an active object can still start
    // routines. A refusal returns a default handle.
    if (!gameObject().activeInHierarchy() || IsMarkedForDestroy()) {
        e.log.Warning("routine '" + std::string(debugName) + "' not started: " + gameObject().name + " is inactive");
        return {};
    }
    return e.scheduler.Start(this, std::move(routine), std::string(debugName));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    // Id 0 stops nothing.
    if (handle.id()) Engine::Current().scheduler.Stop(handle.id());
}

void Behaviour::StopAllRoutines() { Engine::Current().scheduler.StopAllOf(this); }

}  // namespace vorn

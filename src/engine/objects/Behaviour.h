#pragma once
// Behaviours: components with hooks and timed routines.
//
// Hooks, in the order an object sees them:
//   Awake       once, when the component is added to an active object, or when its object first
//               becomes active; for scenes and templates, after the whole tree is built
//   OnEnable    each time it becomes enabled and active in the hierarchy (right after Awake)
//   Start       once, on the first frame after it became enabled, before its first Update
//   FixedUpdate every physics step; Update every frame; LateUpdate after every frame's updates
//   OnTriggerEnter / OnTriggerExit / OnCollisionEnter after a physics step
//   OnDisable   when disabled, deactivated or about to be destroyed
//   OnDestroy   once, before it is freed (only if it had its Awake)
// A disabled behaviour gets no frame or step hooks. Routines it started keep running while it is
// disabled; they stop when its object is deactivated or destroyed.
#include <string>
#include <string_view>

#include "engine/objects/Component.h"
#include "engine/routines/Routine.h"

namespace vorn {

class Collider;
struct Collision;

enum HookBits : unsigned {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookStart = 1u << 3,
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this behaviour; it runs at once up to its first wait. On an inactive
    // object nothing starts and a warning is logged.
    RoutineHandle StartRoutine(Routine routine, std::string_view debugName = "routine");
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Hooks. Public so the engine can tell which ones a class overrides, and skip the rest.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool awakened() const { return awakened_; }
    bool started() const { return started_; }
    bool runs() const { return runs_; }

private:
    friend class World;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledHookRan_ = false;  // OnEnable ran without a matching OnDisable yet
    // Started, enabled, active in the hierarchy and not destroyed on its own: gets frame hooks.
    // Kept up to date by the World so the per-frame walk need not visit the object.
    bool runs_ = false;
    unsigned hooks_ = 0;
};

// Which frame hooks a component class overrides: a member pointer names the class that declares it.
template <class T>
constexpr unsigned HookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        unsigned m = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>) m |= kHookStart;
        return m;
    }
}

}  // namespace vorn

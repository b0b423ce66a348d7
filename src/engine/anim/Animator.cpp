/*
 * Holds a named state, the time spent in it, and the parameters and triggers set by game code. The
 * setters log the call and then change their own container; Update ages the state and lets at most
 * one pending trigger move it along a transition. Play and transitions both check the target with
 * Known and switch through Enter, so the name and its time change together.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"

namespace vorn {

std::string_view ToString(AnimatorCallKind kind) {
    switch (kind) {
        case AnimatorCallKind::Play: return "Play";
        case AnimatorCallKind::SetTrigger: return "SetTrigger";
        case AnimatorCallKind::ResetTrigger: return "ResetTrigger";
        case AnimatorCallKind::SetBool: return "SetBool";
        case AnimatorCallKind::SetFloat: return "SetFloat";
        case AnimatorCallKind::SetInteger: return "SetInteger";
        case AnimatorCallKind::Transition: return "Transition";
    }
    return "?";
}

// The log is bounded: once it holds kKeep entries, each new one pushes out the oldest. Callers
// record before they validate, so a refused Play or a NaN float still shows up here.
void Animator::Record(AnimatorCallKind kind, std::string_view n, double value) {
    calls_.push_back({Engine::Current().time.Realtime(), kind, std::string(n), value});
    if (calls_.size() > kKeep) calls_.pop_front();
}

bool Animator::Known(std::string_view state) const {
    return states.empty() || std::find(states.begin(), states.end(), state) != states.end();
}

// Entering the state that is already current restarts its time from 0.
void Animator::Enter(const std::string& state) {
    currentState_ = state;
    stateTime_ = 0;
}

void Animator::Play(std::string_view stateName) {
    Record(AnimatorCallKind::Play, stateName);
    if (stateName.empty() || !Known(stateName)) {
        Engine::Current().log.Warning("animator " + name() + ": no state '" + std::string(stateName) + "'");
        return;
    }
    Enter(std::string(stateName));
}

void Animator::SetTrigger(std::string_view n) {
    Record(AnimatorCallKind::SetTrigger, n);
    // The set compares string views directly, so a trigger that is already set costs no new
    // string.
    if (auto it = triggers_.find(n); it == triggers_.end()) triggers_.emplace(n);
}

void Animator::ResetTrigger(std::string_view n) {
    Record(AnimatorCallKind::ResetTrigger, n);
    if (auto it = triggers_.find(n); it != triggers_.end()) triggers_.erase(it);
}

void Animator::SetBool(std::string_view n, bool value) {
    Record(AnimatorCallKind::SetBool, n, value ? 1 : 0);
    if (auto it = bools_.find(n); it != bools_.end())
        it->second = value;
    else
        bools_.emplace(std::string(n), value);
}

void Animator::SetFloat(std::string_view n, float value) {
    Record(AnimatorCallKind::SetFloat, n, value);
    // The previous value stays in place; infinities are not refused.
    if (std::isnan(value)) {
        Engine::Current().log.Warning("animator " + name() + ": float " + std::string(n) + " is not a number; ignored");
        return;
    }
    if (auto it = floats_.find(n); it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(n), value);
}

void Animator::SetInteger(std::string_view n, int value) {
    Record(AnimatorCallKind::SetInteger, n, value);
    if (auto it = ints_.find(n); it != ints_.end())
        it->second = value;
    else
        ints_.emplace(std::string(n), value);
}

bool Animator::GetBool(std::string_view n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}

float Animator::GetFloat(std::string_view n) const {
    auto it = floats_.find(n);
    return it != floats_.end() ? it->second : 0.0f;
}

int Animator::GetInteger(std::string_view n) const {
    auto it = ints_.find(n);
    return it != ints_.end() ? it->second : 0;
}

void Animator::Awake() {
    // A state played before Awake is kept.
    if (currentState_.empty() && !states.empty()) Enter(states.front());
}

void Animator::Update() {
    Time& t = Engine::Current().time;
    // The argument order matters: std::max returns its first argument when the second is NaN, so a
    // NaN speed counts as 0. Time is added before transitions are tried, so a state entered in
    // this frame starts at exactly 0.
    stateTime_ += (useUnscaledTime ? t.UnscaledDeltaTime() : t.DeltaTime()) * std::max(0.0f, speed);
    for (const AnimatorTransition& tr : transitions) {
        // A trigger whose transitions all start elsewhere is left set and can fire later, once its
        // state is reached.
        if (!tr.from.empty() && tr.from != currentState_) continue;
        auto it = triggers_.find(tr.trigger);
        if (it == triggers_.end()) continue;
        // The trigger is used even when the target is refused, so a bad transition cannot stall.
        triggers_.erase(it);
        if (tr.to.empty() || !Known(tr.to)) {
            Engine::Current().log.Warning("animator " + name() + ": transition on '" + tr.trigger +
                                          "' goes to no state '" + tr.to + "'");
            // A refused transition also uses up the frame's turn; later entries wait for the next
            // Update.
            return;
        }
        Enter(tr.to);
        Record(AnimatorCallKind::Transition, tr.to);
        return;
    }
}

}  // namespace vorn

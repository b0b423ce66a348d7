#pragma once
// An animation controller's state: the current state by name, its parameters, and triggers that
// move it along designer-set transitions. A renderer or pose system reads currentState and
// stateTime; the play itself is not simulated here.
//
// Play enters a state at once. A trigger stays set until a transition uses it or ResetTrigger
// clears it; transitions are looked at in Update (so not while the animator is disabled or its
// object inactive), in list order, one per frame. A transition with an empty `from` leaves any
// state. When `states` is not empty it lists the only states there are: Play and transitions to
// other names log a warning and change nothing, and the first one is entered on Awake unless a
// state was played before.
//
// Every call is kept, oldest first, for tests and the state dump.
#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Behaviour.h"

namespace vorn {

struct AnimatorTransition {
    std::string from;  // empty: any state
    std::string to;
    std::string trigger;
};

enum class AnimatorCallKind { Play, SetTrigger, ResetTrigger, SetBool, SetFloat, SetInteger, Transition };

std::string_view ToString(AnimatorCallKind kind);

struct AnimatorCall {
    double time = 0;  // real seconds since start
    AnimatorCallKind kind = AnimatorCallKind::Play;
    std::string name;  // state, trigger or parameter; for a transition, the state entered
    double value = 0;  // the value set (bools as 0 or 1)
};

class Animator final : public Behaviour {
public:
    static constexpr std::size_t kKeep = 500;

    std::vector<std::string> states;
    std::vector<AnimatorTransition> transitions;
    float speed = 1;
    bool useUnscaledTime = false;

    void Play(std::string_view stateName);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const { return triggers_.contains(name); }
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    // Unset parameters read as false or 0.
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    const std::string& currentState() const { return currentState_; }
    double stateTime() const { return stateTime_; }  // seconds in the current state, times speed
    const std::deque<AnimatorCall>& calls() const { return calls_; }

    void Awake() override;
    void Update() override;

private:
    bool Known(std::string_view state) const;
    void Enter(const std::string& state);
    void Record(AnimatorCallKind kind, std::string_view name, double value = 0);

    std::string currentState_;
    double stateTime_ = 0;
    std::set<std::string, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::deque<AnimatorCall> calls_;
};

}  // namespace vorn

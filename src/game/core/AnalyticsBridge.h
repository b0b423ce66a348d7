#pragma once
// Wraps the analytics SDK: waits until it reports ready, then sends each event a little later.
//
// Events raised before the SDK is ready (and all of them when its check failed) are dropped, never
// queued. The state lives in static fields: `instance` is the first bridge created, which runs
// every event's delay routine; `isReady` is set once, from false to true, by the SDK's check,
// which completes on a worker thread: the flag is the only thing that crosses threads.
//
// Every bridge's object survives scene loads. With no bridge in any loaded scene an event is
// dropped, as before readiness.
#include <atomic>
#include <string>

#include "engine/objects/Behaviour.h"

namespace vorn {

class AnalyticsBridge final : public Behaviour {
public:
    static inline std::atomic<bool> isReady{false};
    // Set while a recorded run is watched again: what it plays is not the player's play, and its
    // events are not sent.
    static inline bool heldForReplay = false;
    static inline Ref<AnalyticsBridge> instance;
    // Before the readiness check and before each event; real time, so a pause does not hold events.
    static inline const WaitRealSeconds wait{0.6};

    // Starts the event's delayed send on the stored bridge and returns at once.
    static void Event(std::string name, std::string parameterName, std::string parameterValue);
    // Sends after `wait`, if the SDK is ready by then.
    Routine EventDelay(std::string name, std::string parameterName, std::string parameterValue);
    // Sets an SDK user property when ready; otherwise nothing.
    static void SetUserProperty(const std::string& name, const std::string& property);

    void Awake() override;
    void Start() override;

private:
    Routine StartUp();
};

}  // namespace vorn

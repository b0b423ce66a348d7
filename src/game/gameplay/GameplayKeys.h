#pragma once
// The keys and buttons of a gameplay scene, through the player's bindings: nitro held on the
// "nitro" action, pause and resume on "pause", the level restarted on "restart". The on-screen
// controls call the same operations.
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class Vorn_GameController;

class GameplayKeys final : public Behaviour {
public:
    // The controls in one line, for the help screen and the showcase; the bound inputs fill the
    // braces (ControlHint).
    static constexpr const char* kControlsLine =
        "{throttle} drives, {brake} brakes and reverses, {left} and {right} steer, {handbrake} is the hand "
        "brake, {nitro} burns nitro, {pause} pauses, {restart} restarts.";

    Ref<Vorn_GameController> controller;
    bool paused = false;
    bool nitroHeld = false;
    bool restarting = false;

    void Update() override;
};

}  // namespace vorn

#pragma once
// Keyboard controls of a gameplay scene: nitro held on "left shift" (or "n", or a game
// controller's A), pause and resume on "escape" (or "p"; B and Start arrive as "escape"). The
// on-screen controls call the same operations.
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class Vorn_GameController;

class GameplayKeys final : public Behaviour {
public:
    // The keys in one line, for the help screen and the showcase.
    static constexpr const char* kControlsLine =
        "Arrows or WASD drive, space is the hand brake, left shift or N burns nitro, Escape or P pauses.";

    Ref<Vorn_GameController> controller;
    bool paused = false;
    bool nitroHeld = false;

    void Update() override;
};

}  // namespace vorn

#pragma once
// Asks the window to hide the idle mouse pointer while the player drives: time running and none of
// the gameplay scene's panels up (pause, results, revive, loading, the environment offer). In
// menus, on a panel and once this object goes, the pointer shows.
#include "engine/objects/Behaviour.h"
#include "game/gameplay/Gameplay_UI.h"

namespace vorn {

class Vorn_GameController;

class DrivingPointer final : public Behaviour {
public:
    Ref<Vorn_GameController> controller;

    void Update() override;
    void OnDisable() override;
    // Whether the player is driving with nothing over the road.
    static bool Driving(const Gameplay_UI& ui, double timeScale, bool finished);
};

}  // namespace vorn

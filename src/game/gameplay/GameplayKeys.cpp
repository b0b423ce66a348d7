#include "game/gameplay/GameplayKeys.h"

#include "engine/Engine.h"
#include "game/core/GameManager.h"
#include "game/gameplay/Vorn_GameController.h"

namespace vorn {

void GameplayKeys::Update() {
    if (!controller) return;
    const Input& input = Engine::Current().input;
    Vorn_GameController& gc = *controller;
    if (input.GetKeyDown("escape") || input.GetKeyDown("p")) {
        paused ? gc.ResumeGame() : gc.PauseGame();
        paused = !paused;
    }
    if (paused) return;
    // Nitro only while the player drives: a dead or finished car has nothing to boost.
    if (input.GetKeyDown("left shift") || input.GetKeyDown("n")) {
        if (!GameManager::Instance().isFinished) gc.NitroDown();
    }
    if (input.GetKeyUp("left shift") || input.GetKeyUp("n")) gc.NitroUp();
}

}  // namespace vorn

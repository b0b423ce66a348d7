#include "game/gameplay/GameplayKeys.h"

#include "engine/Engine.h"
#include "game/core/GameManager.h"
#include "game/gameplay/Vorn_GameController.h"

namespace vorn {

void GameplayKeys::Update() {
    if (!controller) return;
    const Input& input = Engine::Current().input;
    Vorn_GameController& gc = *controller;
    // The pause panel tells whether the game is paused: the on-screen pause and resume buttons
    // change it too, and a key that pauses a paused game would toggle the level timer off.
    const Ref<GameObject>& panel = gc.gameplay_UI.pausePanel;
    if (panel) paused = panel->activeSelf();
    if (input.ActionDown("pause")) {
        paused ? gc.ResumeGame() : gc.PauseGame();
        paused = panel ? panel->activeSelf() : !paused;
    }
    // The pause panel's RETRY from a key: once, and never once the run is over (the result
    // panels have their own way on).
    if (input.ActionDown("restart") && !restarting && !GameManager::Instance().isFinished) {
        restarting = true;
        gc.RetryLevel();
        return;
    }
    if (paused) return;
    // Nitro from its keys and buttons, the script's `input nitro` or a touch area: it burns
    // while any of them holds it. Only while the player drives: a dead or finished car has
    // nothing to boost.
    bool wanted = input.ActionHeld("nitro");
    if (wanted && !nitroHeld) {
        nitroHeld = true;
        if (!GameManager::Instance().isFinished) gc.NitroDown();
    } else if (!wanted && nitroHeld) {
        nitroHeld = false;
        gc.NitroUp();
    }
}

}  // namespace vorn

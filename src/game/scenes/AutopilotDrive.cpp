/*
 * Brings a level up without a player: the choice is written to the shared game state, the scene is
 * loaded, and the caller's frame function is run until the car and the intro are ready. Start
 * leaves the changed GameManager and SaveData values in place.
 */
#include "game/scenes/AutopilotDrive.h"

#include "engine/Engine.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/IntroCue.h"
#include "game/screens/Vorn_LevelSelection.h"

namespace vorn::AutopilotDrive {

Vorn_GameController* Start(const std::function<void()>& frame, int mode, int level, int vehicle) {
    auto scene = Vorn_LevelSelection::ModeScene(mode);
    if (!scene) return nullptr;
    Engine& engine = Engine::Current();
    GameManager& gm = GameManager::Instance();
    // Set before the load, so that the scene comes up for this mode, level and vehicle.
    gm.currentMode = mode;
    gm.selectedLevel = level;
    gm.selectedPlayer = vehicle;
    gm.selectedSky = 0;
    SaveData::Instance().EventsUnlocked = 1;  // the special levels are bought
    if (!engine.scenes.LoadNow(SceneName(*scene))) return nullptr;
    auto* gc = engine.world.FindObjectOfType<Vorn_GameController>();
    // The car may take some frames to appear; after 30 without one the start counts as failed.
    for (int i = 0; i < 30 && gc && !gc->activeCar; ++i) frame();
    if (!gc || !gc->activeCar || !gc->Level()) return nullptr;
    gc->activeCar->AddComponent<Autopilot>();
    IntroCue* cue = engine.world.FindObjectOfType<IntroCue>();
    // Skip must wait for the intro to have begun. A scene without a cue passes straight through.
    for (int i = 0; i < 30 && cue && !cue->introStarted(); ++i) frame();
    frame();
    frame();  // the intro places the opponents on its first frame
    if (cue) cue->Skip();
    return gc;
}

double Limit(const Vorn_GameController& gc, double untimed) {
    const Gameplay_Level_Props* props = gc.Level();
    // A level timed at 60 seconds gives 65; an untimed one, or one without props, gives the
    // caller's value.
    return props && props->isTimeBased ? props->timeInSeconds + 5.0 : untimed;
}

}  // namespace vorn::AutopilotDrive

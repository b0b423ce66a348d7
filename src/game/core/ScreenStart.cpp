/*
 * Puts shared engine and session state back to what a menu expects, then makes sure the save has
 * been loaded once.
 */
#include "game/core/ScreenStart.h"

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/Vorn_SaveLoad.h"

namespace vorn {

GameManager& ScreenStart::Begin(bool clearRunFlags) {
    GameManager& gm = GameManager::Instance();
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    Engine::Current().device.hidePointerWhenIdle = false;  // a menu wants the pointer
    if (clearRunFlags) {
        gm.stopPlaying = false;
        gm.showStats = false;
        gm.isFinished = false;
    }
    LoadSaveIfNotInitialized();
    return gm;
}

bool ScreenStart::LoadSaveIfNotInitialized() {
    GameManager& gm = GameManager::Instance();
    if (gm.Initialized) return false;
    Vorn_SaveLoad::LoadProgress();
    // Set even when LoadProgress gave up on the file, so later screens do not try again and
    // overwrite progress made in memory.
    gm.Initialized = true;
    return true;
}

}  // namespace vorn

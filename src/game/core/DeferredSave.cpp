/*
 * Calls SaveProgress once, after kDelay seconds of real time have passed.
 */
#include "game/core/DeferredSave.h"

#include "game/core/Vorn_SaveLoad.h"

namespace vorn {

Routine DeferredSave::delaySave() {
    co_await WaitRealSeconds(kDelay);
    Vorn_SaveLoad::SaveProgress();
}

}  // namespace vorn

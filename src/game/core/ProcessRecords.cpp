/*
 * Puts process-wide state back to its start by destroying the three owned singletons, clearing the
 * analytics flag and calling Reset on the two static stores.
 */
#include "game/core/ProcessRecords.h"

#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/core/LevelRecords.h"
#include "game/core/LogEvents.h"
#include "game/core/SaveData.h"
#include "game/core/Vorn_SaveLoad.h"

namespace vorn {

void ProcessRecords::Reset() {
    SaveData::instance.reset();
    GameManager::instance.reset();
    LogEvents::instance.reset();
    AnalyticsBridge::isReady.store(false);
    Vorn_SaveLoad::Reset();
    LevelRecords::Reset();
}

}  // namespace vorn

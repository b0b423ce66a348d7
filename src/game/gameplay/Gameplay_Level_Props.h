#pragma once
// One level of a mode, as the designer sets it. The ranges are the level editor's limits.
#include <string>

#include "engine/objects/ObjectTemplate.h"
#include "engine/objects/Ref.h"
#include "engine/objects/Transform.h"

namespace vorn {

struct Gameplay_Level_Props {
    ObjectTemplate gameLevel;  // level content, instanced in the race and impossible modes
    Ref<Transform> spawnPoint;  // start of the player vehicle and its first revive point
    int winReward = 0;  // 0–50000
    int loseReward = 0;  // 0–50000
    int survivalChances = 0;  // 0–5 deaths revived automatically
    bool isKillingIncluded = false;
    int targetsToKill = 0;
    int perKillReward = 0;
    bool isObjecttiveIncluded = false;
    int totalObjectives = 0;
    int perObjectiveReward = 0;
    bool isTimeBased = false;
    int timeInSeconds = 0;  // 0–500
    int timeReward = 0;  // 0–500
    bool failOnTimeUp = false;
    bool showInstruction = false;
    std::string levelInstruction;
};

}  // namespace vorn

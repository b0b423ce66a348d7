#pragma once
// A special (event) level bought with coins. The purchase reads unlockCoins; the other fields are
// designer data.
#include "engine/objects/Ref.h"
#include "engine/ui/Button.h"
#include "game/screens/UnlockType.h"

namespace vorn {

struct SpecialLevelProperties {
    Ref<Button> gamelLevel;
    bool isLocked = true;
    UnlockType unlockType = UnlockType::withCoins;
    int unlockCoins = 0;
    bool isCoinBased = true;
};

}  // namespace vorn

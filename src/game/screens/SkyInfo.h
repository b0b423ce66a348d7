#pragma once
// One sky button of level selection: open once the mode's unlocked-level count reaches levelToUnlock,
// that is once level levelToUnlock - 1 is won (its label names that level). A mode with fewer
// levels than the count needs has its own value in modeLevelToUnlock (0: levelToUnlock holds).
#include "engine/objects/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vorn {

class SkyInfo final : public Behaviour {
public:
    Ref<Button> skyBtn;
    Ref<Text> unlockInfo;
    int levelToUnlock = 1;
    int modeLevelToUnlock[4] = {0, 0, 0, 0};

    // The count that opens this sky in a mode.
    int LevelToUnlock(int mode) const {
        return mode >= 0 && mode < 4 && modeLevelToUnlock[mode] > 0 ? modeLevelToUnlock[mode] : levelToUnlock;
    }
};

}  // namespace vorn

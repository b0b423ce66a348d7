#pragma once
// One sky button of level selection: open once the mode's unlocked-level count reaches levelToUnlock,
// that is once level levelToUnlock - 1 is won (its label names that level).
#include "engine/objects/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vorn {

class SkyInfo final : public Behaviour {
public:
    Ref<Button> skyBtn;
    Ref<Text> unlockInfo;
    int levelToUnlock = 1;
};

}  // namespace vorn

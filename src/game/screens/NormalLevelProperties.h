#pragma once
// A normal level's button, highlighted by level selection's SetColors.
#include "engine/objects/Ref.h"
#include "engine/ui/Button.h"

namespace vorn {

struct NormalLevelProperties {
    Ref<Button> gamelLevel;
};

}  // namespace vorn

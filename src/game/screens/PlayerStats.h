#pragma once
// Vehicle selection's stat display (designer-set; each optional): three bars that glide to the
// shown vehicle's stats and three labels.
#include "engine/objects/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vorn {

struct PlayerStats {
    Ref<Image> healthFill, damageFill, rangeFill;
    Ref<Text> speedText, accelText, brakeText;
};

}  // namespace vorn

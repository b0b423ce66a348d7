#pragma once
// One offer of the offer wall (designer-set). The button may carry an animator, on itself or a
// child, with the state "NoVideoAnim".
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/ui/Button.h"
#include "game/screens/RewardType.h"

namespace vorn {

struct Rewarded_Videos_Properties {
    RewardType rewardType = RewardType::coinsBoost;
    Ref<GameObject> rewardPanel;
    Ref<Button> AdVideoBtn;
};

}  // namespace vorn

#pragma once
// Vehicle selection's objects (designer-set; each optional). The first child of buyingCoinSlot
// holds a text with the coin price.
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vorn {

struct PlayerSelectionUI {
    Ref<Button> buyBtn, nextBtn;
    Ref<Image> profileImg;
    Ref<Image> buyingCoinSlot;
    Ref<Image> loadingFillBar;
    Ref<Text> profileName, requiredCoins, totalCoins;
    Ref<Text> notEnoughCoins;  // enabled to show the refusal
    Ref<GameObject> buyingPopup, rightBtn, leftBtn, loadingPanel;
};

}  // namespace vorn

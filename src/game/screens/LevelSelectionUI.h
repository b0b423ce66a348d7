#pragma once
// Level selection's panels, labels and load bar (designer-set; each optional). unlockCoinsLabel
// is the label of the unlock panel's coin option. defaultImage, lockedImage and loadProgressText
// are held for the scene, not driven. modeName, under the grid's title, names the mode picked.
#include <memory>

#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace vorn {

// The modes' names as their buttons show them, by mode index.
inline constexpr const char* kModeNames[] = {"GT STUNTS", "MEGA RAMP", "IMPOSSIBLE", "RACE"};

struct LevelSelectionUI {
    Ref<GameObject> loadingPanel, normalLevelPanel, specialLevelPanel, unlockPanel, modePanel, skyPanel;
    Ref<GameObject> eventsBtn, levelsBtn;
    Ref<GameObject> skiesContent;
    Ref<Text> totalCoins, totalCoins2, totalCoins3;
    Ref<Text> notEnoughCoins;
    Ref<Text> unlockCoinsLabel;
    Ref<Image> barFill;
    std::shared_ptr<Sprite> defaultImage, lockedImage;
    Ref<Text> loadProgressText;
    Ref<Text> modeName;
};

}  // namespace vorn

#pragma once
// The main menu's panels and labels (designer-set; each may be absent).
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace vorn {

struct MainMenu_UI {
    Ref<Image> profileImg;  // shows the chosen avatar
    Ref<Image> ReplaceableAvatar;  // shows the chosen avatar, elsewhere on the menu
    Ref<Image> fillBar;  // loading progress, fill amount 0..1
    Ref<Text> profileName;
    Ref<InputField> inputName;  // what the player typed as name
    Ref<Text> totalCoins;
    Ref<GameObject> HelpScreen;
    Ref<GameObject> profilePanel;
    Ref<GameObject> menuPanel;
    Ref<GameObject> ExitDialogue;
    Ref<GameObject> loadingPanel;
    Ref<GameObject> resetConfirmPanel;  // asks before ResetSaveData wipes the progress
};

}  // namespace vorn

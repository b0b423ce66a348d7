#pragma once
// The user-interface objects of a gameplay scene.
#include "engine/objects/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vorn {

struct Gameplay_UI {
    Ref<GameObject> pausePanel;
    Ref<GameObject> EnvironmentUnlockPanel;
    Ref<GameObject> levelCompletePanel;
    Ref<GameObject> gameCompletePanel;
    Ref<GameObject> levelFailPanel;
    Ref<GameObject> loadingPanel;
    Ref<GameObject> instructionPanel;
    Ref<GameObject> revivePanel;
    Ref<GameObject> chancePanel;
    Ref<GameObject> pauseBtn;
    Ref<Text> gameLevel;
    Ref<Text> levelTime;
    Ref<Text> totalCoins;
    Ref<Text> startInstruction;
    Ref<Text> voiceOverText;
    Ref<Text> levelCompleteCoins;
    Ref<Text> levelFailedCoins;
    Ref<Text> gameCompleteCoins;
    Ref<Text> levelCompleteTotal;
    Ref<Text> levelFailTotal;
    Ref<Text> gameCompleteTotal;
    Ref<Text> splitText;  // the split against the best run, at each checkpoint
    Ref<Text> levelCompleteSplits;  // the result panels' table of splits, this run against the best
    Ref<Text> levelFailedSplits;
    Ref<Text> gameCompleteSplits;
    Ref<Image> loadingBarFill;
};

}  // namespace vorn

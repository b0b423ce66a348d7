#pragma once
// The splash screen: sets the app up for play, installs a fresh save record and loads the save
// file into it, fills its bar for waitTime seconds and then opens the next scene by name.
//
// Its two routines run side by side: InitializeGame (new record; 0.1 s later the file is loaded;
// 0.1 s later GameManager.Initialized) and LoadNextScene (waitTime, then the scene change), so
// waitTime must be longer than 0.2 s. Should it not be, the next screen finds Initialized false
// and loads the save itself. All waits are scaled time.
#include "engine/objects/Behaviour.h"
#include "game/screens/SplashProperties.h"

namespace vorn {

class GameManager;

class Vorn_SplashScreen final : public Behaviour {
public:
    static constexpr int kFrameRate = 30;
    static constexpr double kStepDelay = 0.1;

    SplashProperties splashProps;
    bool fillNow = false;
    GameManager* _gamemanager = nullptr;  // the process-wide record, taken on the first frame

    void Start() override;
    void Update() override;

private:
    Routine InitializeGame();
    Routine LoadNextScene();
};

}  // namespace vorn

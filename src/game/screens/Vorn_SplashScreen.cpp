/*
 * Gets global time and audio running again, then starts the save loading and the timed scene
 * change as separate routines. Update advances the bar by its own count of waitTime and neither
 * signals the routines nor waits for them.
 */
#include "game/screens/Vorn_SplashScreen.h"

#include "engine/audio/AudioListener.h"
#include "engine/device/Device.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/Vorn_SaveLoad.h"

namespace vorn {

void Vorn_SplashScreen::Start() {
    // Comes before the routines because their waits use scaled time: at a scale of 0 they would
    // never end.
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    _gamemanager = &GameManager::Instance();
    Application::SetTargetFrameRate(kFrameRate);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    // Once the game is initialized, a return to this scene keeps the save record in use instead of
    // replacing it.
    if (_gamemanager && !_gamemanager->Initialized) StartRoutine(InitializeGame(), "InitializeGame");
    StartRoutine(LoadNextScene(), "LoadNextScene");
    if (splashProps.fillBar) splashProps.fillBar->SetFillAmount(0);
    fillNow = true;
}

Routine Vorn_SplashScreen::InitializeGame() {
    SaveData::instance = std::make_shared<SaveData>();
    co_await WaitSeconds(kStepDelay);
    Vorn_SaveLoad::LoadProgress();
    co_await WaitSeconds(kStepDelay);
    GameManager::Instance().Initialized = true;
}

Routine Vorn_SplashScreen::LoadNextScene() {
    co_await WaitSeconds(splashProps.waitTime);
    SceneManager::LoadScene(SceneName(splashProps.nextScene));
}

void Vorn_SplashScreen::Update() {
    if (!fillNow || !splashProps.fillBar) return;
    Image& bar = *splashProps.fillBar;
    // A zero or negative wait fills the bar at once rather than dividing by it.
    float step = splashProps.waitTime > 0 ? static_cast<float>(Time::deltaTime() / splashProps.waitTime) : 1.0f;
    // With a waitTime of 4 s, a frame of 0.1 s adds 0.025.
    float next = bar.fillAmount() + step;
    bar.SetFillAmount(next);
    if (next >= 1) fillNow = false;
}

}  // namespace vorn

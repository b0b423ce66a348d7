#pragma once
// The one controller of a gameplay scene: runs one play of one level. It reads the player's
// choices from GameManager, brings in the level content and the chosen vehicle, applies the sky,
// keeps the head-up display (level, coins, timer) and owns the play from start to end: pause,
// deaths (revive or fail), finish, time-up, the reward and result flow, and leaving the scene.
//
// The level timer starts from the level's timeInSeconds, held the way SetTime expects: whole
// minutes carried as 60 seconds (120 s starts as 1 min 60 s and shows 02 : 00 until the first tick).
// Waits: the timer, the revive, the offer countdown, the save and the scene change wait in real
// time; the end-of-level pauses in scaled time (a pause holds them).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/PlaceholderName.h"
#include "game/core/Scenes.h"
#include "game/gameplay/GamePlay_Sounds.h"
#include "game/gameplay/Gameplay_PlayerProps.h"
#include "game/gameplay/Gameplay_UI.h"
#include "game/gameplay/ModeProps.h"

namespace vorn {

class GameManager;
class LogEvents;
class MyAdsManager;
class Rigidbody;
class SaveData;
class ReplayRecorder;
class StuntBoard;
class MedalBoard;

class Vorn_GameController final : public Behaviour {
public:
    static constexpr double kReviveRest = 3.0;
    static constexpr float kDimmedLight = 0.3f;
    static constexpr int kTickingSeconds = 10;  // the level clock ticks aloud in its last seconds

    // Designer-set.
    GamePlay_Sounds soundProps;
    Gameplay_UI gameplay_UI;
    std::vector<Gameplay_PlayerProps> playerProps;
    std::vector<ModeProps> modeProps;
    std::vector<std::shared_ptr<Material>> selectedSkies;
    Ref<Image> blurImage;
    Ref<ParticleSystem> boostEffect;
    Ref<Light> directionalLight;
    bool isDebug = false;
    int currentMode = 0;  // debug: counted from 1; creation sets it to 0 (the scene's own mode list)
    int playLevel = 1;
    int currentPlayer = 0;
    int currentTexture = 1;
    int currentSky = 0;
    Scenes PreviousScene = Scenes::MyLevelSelection;
    float GameWinDelay = 1;
    float GameLooseDelay = 1;
    PlaceholderName SequenceID = PlaceholderName::Gameplay;
    Ref<GameObject> CountdownForRewardedInterAd;
    Ref<GameObject> rewardedInterSuccessPopUp;
    Ref<Text> CountdownText;
    Ref<StuntBoard> stuntBoard;  // the play's stunts, paid at the result
    Ref<MedalBoard> medalBoard;  // the level's medal times, judged at the result
    Ref<ReplayRecorder> replay;  // records this play; added as the scene is built

    // Set by code.
    std::shared_ptr<Material> blurMat;
    bool isNitro = false;
    int currentLevel = 0;
    int totalMinutes = 0;
    int totalSeconds = 0;
    std::string levelTime, _Minutes, _Seconds;
    std::string _Zero = "0";
    std::string _Colon = " : ";
    bool timerPaused = false;
    bool isGameComplete = false;
    bool isLevelComplete = false;
    bool isVideoAvailable = false;
    int totalReward = 0;
    int deadCount = 0;
    Ref<GameObject> activeCar;
    Ref<Rigidbody> activeCarRB;
    glm::vec3 resetPosition{0};
    glm::vec3 resetRotation{0};
    std::array<std::string, 3> voiceOverTexts = {"AMAZING!", "IMPRESSIVE!", "ROCK ON!"};
    bool rewardedInterShown = false;
    double countDownTimerDelay = 1.0;
    double countDownTimerDelay01 = 0.1;

    GameManager* _GameManager = nullptr;
    std::shared_ptr<SaveData> _SaveData;  // kept alive: the record may be replaced by a load
    LogEvents* _LogEvents = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Scene controls.
    void StartPlaying();
    void PauseGame();
    void ResumeGame();
    void RetryLevel();
    // Watches this play again in the replay viewer (the run written at its result).
    void WatchReplay();
    void NextLevel();
    void MainMenu();
    void EnvironmentUnlockOK();
    void NitroDown();
    void NitroUp();

    // From the vehicle, the cameras and the offer wall.
    void CheckLevelStatus();
    void LevelComplete();
    void LevelFailed();
    void StorePosition(glm::vec3 _TempPosition, glm::vec3 _TempRotation);
    void ShowVoiceOverText(int index, const std::shared_ptr<AudioClip>& clip);
    void RevivePlayer();

    // Result flow.
    void CalculateRewardAmount();
    int PayStunts();  // the coins it paid
    void ShowFinalPanels();
    void ShowAds(PlaceholderName id);
    void DoubleYourReward();
    void StartCountdownPanel();
    void RewardOnRewardedInterAd();
    void SkipDoubleReward();
    void CloseSuccessPanel();

    // Audio.
    void VehicleSounds(bool on);
    void DisableSounds(GameObject* object);
    void GamePlaySettings();

    void SetTime();
    // The current level's record; nullptr when the level index is not in the list (logged once).
    const Gameplay_Level_Props* Level() const;
    int LevelCount() const;
    // The current vehicle's controls object, if any.
    GameObject* PlayerControls() const;
    MyAdsManager* AdsManager() const;
    SaveData& Save() const;
    bool countdownRunning() const { return countdownRunning_; }
    // Automatic revives still to come in this play.
    int ChancesLeft() const;
    // Real seconds driven since the hand-over, not counting pauses or the time after a result.
    double ElapsedSeconds() const { return elapsed_; }
    // The level clock stands: the player paused, or a full-screen ad holds the game.
    bool clockHeld() const { return timerPaused || Time::frameHeld(); }
    // The play has a result (finished or failed) that no revive has taken back.
    bool resultGiven() const { return resultGiven_; }

private:
    Routine SetInitialProps();
    Routine TimeManager();
    Routine RevivingVehicle(double restDelay);
    Routine LoadScene(std::string levelName);
    Routine LevelCompleteAction();
    Routine LevelFailedAction();
    Routine countdownStart();
    Routine showAdaptive();
    Routine delaySave();
    void ApplySky();
    void Leave(const std::string& sceneName, const std::string& eventName);
    static void SetText(const Ref<Text>& text, const std::string& value);
    void ShowCoins();
    static void Show(const Ref<GameObject>& object, bool on);

    RoutineHandle countdown_;
    RoutineHandle showAdaptive_;  // stopped on leaving, so the result banner cannot follow into the menus
    bool countdownRunning_ = false;
    bool timerRunning_ = false;
    bool resultGiven_ = false;  // the play has ended (complete or failed) and no revive followed
    bool losePaid_ = false;  // the failure's coins were paid (once per play)
    bool winPaid_ = false;
    bool failedSent_ = false;  // the "_failed" event went out (once per play)
    bool playing_ = false;  // handed over to the player (StartPlaying)
    double elapsed_ = 0;
    int shownCoins_ = -1;
};

}  // namespace vorn

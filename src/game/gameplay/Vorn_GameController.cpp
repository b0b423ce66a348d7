#include "game/gameplay/Vorn_GameController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/MyAdsManager.h"
#include "game/ads/Vorn_AdsManager.h"
#include "game/gameplay/GameRumble.h"
#include "game/core/GameManager.h"
#include "game/core/LogEvents.h"
#include "game/core/SaveData.h"
#include "game/core/SceneChange.h"
#include "game/core/Vorn_SaveLoad.h"
#include "game/gameplay/MedalBoard.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/gameplay/StuntBoard.h"
#include "game/gameplay/VehicleManager.h"
#include "game/presentation/SoundManager.h"

namespace vorn {

namespace {
void PlaySfx(const Ref<AudioSource>& s) {
    if (s) s->Play();
}
void StopSfx(const Ref<AudioSource>& s) {
    if (s) s->Stop();
}
// Whole coin values written as plain decimals.
std::string Decimal(float v) { return std::to_string(static_cast<long long>(std::llround(v))); }
}  // namespace

// Like Show below, accepts an unset reference, so a scene may leave out parts of the HUD.
void Vorn_GameController::SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}
void Vorn_GameController::Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

SaveData& Vorn_GameController::Save() const { return SaveData::Instance(); }
MyAdsManager* Vorn_GameController::AdsManager() const { return MyAdsManager::Instance(); }

// Returns 0 for a mode outside modeProps, which also makes Level() return null before it indexes
// anything.
int Vorn_GameController::LevelCount() const {
    if (currentMode < 0 || currentMode >= static_cast<int>(modeProps.size())) return 0;
    return static_cast<int>(modeProps[currentMode].gameplay_Level_Props.size());
}

// Null when the selected level is not in this scene, so callers must test it. The pointer refers
// into modeProps and holds only while that list is unchanged.
const Gameplay_Level_Props* Vorn_GameController::Level() const {
    if (currentLevel < 0 || currentLevel >= LevelCount()) return nullptr;
    return &modeProps[currentMode].gameplay_Level_Props[currentLevel];
}

GameObject* Vorn_GameController::PlayerControls() const {
    if (currentPlayer < 0 || currentPlayer >= static_cast<int>(playerProps.size())) return nullptr;
    return playerProps[currentPlayer].playerControls.get();
}

void Vorn_GameController::Awake() {
    _GameManager = &GameManager::Instance();
    _SaveData = SaveData::instance;
    _LogEvents = &LogEvents::Instance();
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    GameManager& gm = *_GameManager;
    gm.totalKills = 0;
    gm.objectivesAchieved = 0;
    gm.playerRank = 0;
    gm.stopPlaying = false;
    gm.showStats = false;
    gm.isFinished = false;
    // Vehicles (and the chase camera) stand still while the player's run is over.
    VehicleSettings::Instance().haltHook = [] { return GameManager::Instance().isFinished; };
    Show(gameplay_UI.pauseBtn, false);
    if (!gm.Initialized) {
        gm.Initialized = true;
        Vorn_SaveLoad::LoadProgress();
    }
    if (isDebug) {
        gm.selectedPlayer = currentPlayer - 1;
        gm.selectedLevel = playLevel - 1;
        gm.selectedTexture = currentTexture - 1;
        gm.currentMode = currentMode - 1;
        gm.selectedSky = currentSky - 1;
    }
    currentLevel = gm.selectedLevel;
    currentPlayer = gm.selectedPlayer;
    currentMode = 0;
    currentSky = gm.selectedSky;
    if (!Level())
        Log::error("Vorn_GameController: level index " + std::to_string(currentLevel) + " is not in this scene's " +
                   std::to_string(LevelCount()) + " levels");
    // A level without a time limit has no clock on the HUD: a "00 : 00" there read as time up.
    if (gameplay_UI.levelTime) gameplay_UI.levelTime->gameObject().SetActive(Level() && Level()->isTimeBased);
    // The timer starts from the level's limit, whole minutes carried as 60 seconds.
    if (const auto* level = Level(); level && level->isTimeBased) {
        int limit = std::clamp(level->timeInSeconds, 0, 500);
        totalMinutes = limit > 0 ? (limit - 1) / 60 : 0;
        totalSeconds = limit - totalMinutes * 60;
        SetTime();
    }
    SetText(gameplay_UI.gameLevel, std::to_string(gm.selectedLevel + 1));
    ShowCoins();
    // Every play is recorded, from here to its result.
    auto* recorder = gameObject().AddComponent<ReplayRecorder>();
    replay = recorder;
    recorder->Begin(*this);
}

void Vorn_GameController::Update() {
    // Coins change from many places (rewards, doubling, the offer wall): the labels follow the
    // balance rather than each change remembering to write them.
    if (Save().Coins != shownCoins_) ShowCoins();
    if (playing_ && !clockHeld() && !resultGiven_) elapsed_ += Time::unscaledDeltaTime();
}

void Vorn_GameController::ShowCoins() {
    shownCoins_ = Save().Coins;
    const std::string balance = std::to_string(shownCoins_);
    SetText(gameplay_UI.totalCoins, balance);
    SetText(gameplay_UI.levelCompleteTotal, balance);
    SetText(gameplay_UI.levelFailTotal, balance);
    SetText(gameplay_UI.gameCompleteTotal, balance);
}

int Vorn_GameController::ChancesLeft() const {
    const auto* level = Level();
    int chances = level ? std::clamp(level->survivalChances, 0, 5) : 0;
    return std::max(0, chances - deadCount);
}

void Vorn_GameController::Start() {
    StartRoutine(SetInitialProps(), "SetInitialProps");
    GamePlaySettings();
    if (blurImage) {
        // VehicleManager writes its boost blur through this material; until it is set those calls
        // do nothing.
        blurMat = blurImage->material;
        if (blurMat) blurMat->SetFloat("_Size", 0);
    }
    Vorn_AdsManager::ShowBanner();
    std::string name = LogEvents::LevelEventName(_GameManager->currentMode, currentLevel, "_started");
    if (!name.empty()) _LogEvents->Event(name, name, "started");
}

Routine Vorn_GameController::SetInitialProps() {
    Show(gameplay_UI.pauseBtn, true);
    const int mode = _GameManager->currentMode;
    const Gameplay_Level_Props* level = Level();
    if (mode == 3 || mode == 2) {
        if (level && level->gameLevel) Instantiate(level->gameLevel);
    } else if (mode == 0 || mode == 1) {
        int index = currentLevel + (mode == 1 ? 28 : 8);
        auto op = SceneManager::LoadSceneAsync(index, LoadSceneMode::Additive);
        if (op && op->failed) Log::error("Vorn_GameController: no level scene at build index " + std::to_string(index));
        while (op && !op->isDone) co_await NextFrame();
        level = Level();  // the list cannot change, but the wait crossed frames
    }
    if (currentPlayer >= 0 && currentPlayer < static_cast<int>(playerProps.size()) &&
        playerProps[currentPlayer].player) {
        GameObject* car = Instantiate(playerProps[currentPlayer].player);
        activeCar = car;
        if (car) {
            if (level && level->spawnPoint) {
                Transform& sp = *level->spawnPoint;
                car->transform().SetPosition(sp.position());
                car->transform().SetRotation(sp.rotation());
                resetPosition = sp.position();
                resetRotation = sp.eulerAngles();
            }
            activeCarRB = car->GetComponent<Rigidbody>();
            if (activeCarRB) {
                activeCarRB->SetPosition(car->transform().position());
                activeCarRB->SetRotation(car->transform().rotation());
            }
            if (!Save().isSound) DisableSounds(car);
        }
    }
    ApplySky();
}

void Vorn_GameController::ApplySky() {
    if (currentSky < 0 || currentSky >= static_cast<int>(selectedSkies.size())) return;
    if (selectedSkies[currentSky]) RenderSettings::Current().skybox = selectedSkies[currentSky];
    // Sky 2 is the one that also needs a weaker sun.
    if (currentSky == 2 && directionalLight) directionalLight->intensity = kDimmedLight;
}

void Vorn_GameController::StartPlaying() {
    Time::SetTimeScale(1);
    Show(gameplay_UI.instructionPanel, false);
    playing_ = true;
    const auto* level = Level();
    // One countdown per play: a second press must not make the clock run twice as fast.
    if (level && level->isTimeBased && !timerRunning_) StartRoutine(TimeManager(), "TimeManager");
}

Routine Vorn_GameController::TimeManager() {
    timerRunning_ = true;
    while (totalMinutes > 0 || totalSeconds > 0) {
        if (_GameManager->showStats) {
            timerRunning_ = false;
            co_return;
        }
        co_await WaitRealSeconds(1);
        // The clock runs only while the play is undecided: it stops at the finish, holds from a
        // failure through the revive offer, and a revive by video lets it run on. It stands while
        // a full-screen ad holds the game, as in a pause.
        if (!clockHeld() && !resultGiven_) {
            totalSeconds -= 1;
            SetTime();
            // Only the last seconds tick: a beep every second of a long level drowned the race.
            if (totalMinutes * 60 + totalSeconds <= kTickingSeconds) PlaySfx(soundProps.countDownSFX);
        }
    }
    timerRunning_ = false;
    const auto* level = Level();
    if (level && level->failOnTimeUp && !_GameManager->showStats && !resultGiven_) {
        _GameManager->showStats = true;
        LevelFailed();
    }
}

void Vorn_GameController::SetTime() {
    if (totalSeconds == 0 && totalMinutes >= 1) {
        totalMinutes -= 1;
        totalSeconds = 60;
    }
    // A whole minute is held as 60 seconds; the display shows the time left itself, so one minute
    // left reads 01 : 00 and not 00 : 00.
    const int left = std::max(0, totalMinutes * 60 + totalSeconds);
    auto pad = [this](int v) { return (v <= 9 ? _Zero : "") + std::to_string(v); };
    _Minutes = pad(left / 60);
    _Seconds = pad(left % 60);
    levelTime = _Minutes + _Colon + _Seconds;
    SetText(gameplay_UI.levelTime, levelTime);
}

// Both this and ResumeGame flip timerPaused, so they must be called in turn; two pauses in a row
// would set the clock running again.
void Vorn_GameController::PauseGame() {
    timerPaused = !timerPaused;
    ShowAds(SequenceID);
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
    Show(gameplay_UI.pausePanel, true);
}

void Vorn_GameController::ResumeGame() {
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    Show(gameplay_UI.pausePanel, false);
    timerPaused = !timerPaused;
}

void Vorn_GameController::CheckLevelStatus() {
    PlaySfx(soundProps.crashSFX);
    NitroUp();
    // A crash after the result (time-up, a lost race) neither revives nor pays a second time.
    if (resultGiven_) return;
    if (GameObject* controls = PlayerControls()) controls->SetActive(false);
    const auto* level = Level();
    int chances = level ? std::clamp(level->survivalChances, 0, 5) : 0;
    if (deadCount >= chances) {
        LevelFailed();
    } else {
        StartRoutine(RevivingVehicle(kReviveRest), "RevivingVehicle");
        deadCount += 1;
    }
}

// Leaves a second to see the crash, then shows the chance panel for restDelay before the car
// returns. The waits use real time, so the time scale does not stretch them.
Routine Vorn_GameController::RevivingVehicle(double restDelay) {
    co_await WaitRealSeconds(1);
    Show(gameplay_UI.chancePanel, true);
    co_await WaitRealSeconds(restDelay);
    Show(gameplay_UI.chancePanel, false);
    RevivePlayer();
}

void Vorn_GameController::RevivePlayer() {
    // Time-up is final: a car brought back with no time left could only be driven past the limit
    // to a win.
    if (_GameManager->showStats) {
        Log::warning("Vorn_GameController: the time is up; no revive");
        Show(gameplay_UI.revivePanel, false);
        return;
    }
    resultGiven_ = false;  // a revive by video after a failure plays on
    PlaySfx(soundProps.reviveSFX);
    _GameManager->isFinished = false;
    isNitro = false;
    // A revive by video leaves the offer behind.
    Show(gameplay_UI.revivePanel, false);
    if (GameObject* controls = PlayerControls()) controls->SetActive(true);
    if (GameObject* car = activeCar.get()) {
        glm::vec3 euler(0, resetRotation.y, 0);
        car->transform().SetPosition(resetPosition);
        car->transform().SetEulerAngles(euler);
        if (auto* rb = car->GetComponent<Rigidbody>()) {
            rb->SetPosition(resetPosition);
            rb->SetRotation(Transform::FromEuler(euler));
        }
        if (auto* vm = car->GetComponent<VehicleManager>()) vm->ResetValues();
        if (Save().isSound) VehicleSounds(true);
        car->SetActive(true);
    }
    NitroUp();
}

void Vorn_GameController::StorePosition(glm::vec3 _TempPosition, glm::vec3 _TempRotation) {
    resetPosition = _TempPosition;
    resetRotation = _TempRotation;
}

void Vorn_GameController::NitroDown() {
    isNitro = true;
    GameRumble::Play(RumbleCue::Nitro);
    if (boostEffect) boostEffect->Play();
    PlaySfx(soundProps.nitroStartSFX);
    PlaySfx(soundProps.nitroSFX);
}

void Vorn_GameController::NitroUp() {
    isNitro = false;
    if (boostEffect) boostEffect->Stop();
    StopSfx(soundProps.nitroSFX);
}

void Vorn_GameController::LevelComplete() {
    if (resultGiven_ || winPaid_) {
        Log::warning("Vorn_GameController: the level has already ended; LevelComplete ignored");
        return;
    }
    resultGiven_ = true;
    if (replay) replay->Finish("won");
    winPaid_ = true;
    PlaySfx(soundProps.cheerUpSFX);
    VehicleSounds(false);
    if (GameObject* controls = PlayerControls()) controls->SetActive(false);
    if (boostEffect) boostEffect->gameObject().SetActive(false);
    const auto* level = Level();
    int win = level ? level->winReward : 0;
    Save().AddCoins(win);
    totalReward = SaveData::SaturatingAdd(totalReward, win);
    PayStunts();
    // The clock stopped with the result: the time it shows is the time the medals judge.
    if (MedalBoard* medals = medalBoard.get()) medals->AtResult(_GameManager->currentMode, currentLevel, elapsed_);
    CalculateRewardAmount();
    StartRoutine(LevelCompleteAction(), "LevelCompleteAction");
}

void Vorn_GameController::LevelFailed() {
    if (resultGiven_) {
        Log::warning("Vorn_GameController: the level has already ended; LevelFailed ignored");
        return;
    }
    resultGiven_ = true;
    if (replay) replay->Finish("failed");
    isVideoAvailable = false;
    VehicleSounds(false);
    if (boostEffect) boostEffect->gameObject().SetActive(false);
    // A play pays its failure once: a revive by video and a second failure earn nothing more.
    if (!losePaid_) {
        losePaid_ = true;
        const auto* level = Level();
        Save().AddCoins(level ? level->loseReward : 0);
        PayStunts();
        CalculateRewardAmount();
    } else if (PayStunts() > 0) {
        StartRoutine(delaySave(), "delaySave");  // stunts driven since the revive are earned all the same
    }
    if (MedalBoard* medals = medalBoard.get()) medals->AtResult(_GameManager->currentMode, currentLevel, std::nullopt);
    if (GameObject* controls = PlayerControls()) controls->SetActive(false);
    StartRoutine(LevelFailedAction(), "LevelFailedAction");
}

int Vorn_GameController::PayStunts() {
    // Before the totals are written and saved, so the panels and the file include them. They are
    // not part of totalReward: a doubled reward doubles the level's coins, not the stunts'.
    if (StuntBoard* board = stuntBoard.get()) return board->PayAtResult(_GameManager->currentMode, currentLevel);
    return 0;
}

void Vorn_GameController::CalculateRewardAmount() {
    const auto* level = Level();
    if (!level) return;
    float T = 0;
    if (level->isTimeBased && level->timeInSeconds >= 1) {
        int R = totalMinutes * 60 + totalSeconds - 1;
        T = std::floor(static_cast<float>(R) / static_cast<float>(level->timeInSeconds) * 100.0f *
                       static_cast<float>(level->timeReward) / 100.0f);
    }
    long long K =
        level->isKillingIncluded ? static_cast<long long>(_GameManager->totalKills) * level->perKillReward : 0;
    float O = level->isObjecttiveIncluded
        ? static_cast<float>(static_cast<long long>(_GameManager->objectivesAchieved) * level->perObjectiveReward)
        : 0.0f;
    // Held within the balance's range before it becomes a whole number: huge designer values saturate.
    int B =
        static_cast<int>(std::clamp(static_cast<double>(static_cast<float>(K) + (T + O)), -2147483648.0, 2147483647.0));
    SaveData& save = Save();
    // The balance never goes below nothing: a late finish takes at most what the player has.
    if (B < 0) B = std::max(B, -save.Coins);
    save.AddCoins(B);
    totalReward = SaveData::SaturatingAdd(totalReward, B);
    float win = static_cast<float>(K) + (O + (T + static_cast<float>(level->winReward)));
    float lose = static_cast<float>(K) + (O + (T + static_cast<float>(level->loseReward)));
    SetText(gameplay_UI.levelCompleteCoins, Decimal(win));
    SetText(gameplay_UI.gameCompleteCoins, Decimal(win));
    SetText(gameplay_UI.levelFailedCoins, Decimal(lose));
    std::string total = std::to_string(save.Coins);
    SetText(gameplay_UI.levelCompleteTotal, total);
    SetText(gameplay_UI.levelFailTotal, total);
    SetText(gameplay_UI.gameCompleteTotal, total);
    StartRoutine(delaySave(), "delaySave");
}

// Writes the progress as it stands after the wait, so changes made within those 0.2 s are saved
// too.
Routine Vorn_GameController::delaySave() {
    co_await WaitRealSeconds(0.2);
    Vorn_SaveLoad::SaveProgress();
}

Routine Vorn_GameController::LevelCompleteAction() {
    if (SoundManager::instance) SoundManager::instance->StopMusic();
    PlaySfx(soundProps.winSFX);
    co_await WaitSeconds(GameWinDelay);
    const int mode = _GameManager->currentMode;
    SaveData& save = Save();
    int* counter = mode == 0 ? &save.GTLevelsUnlocked
        : mode == 1          ? &save.MegaLevelsUnlocked
        : mode == 2          ? &save.ImpossibleLevelsUnlocked
        : mode == 3          ? &save.MultiplayerLevelsUnlocked
                             : nullptr;
    // Winning the highest open level counts, the last one of the mode too: what it opens beyond
    // the levels (a sky) must be reachable by winning it.
    if (counter && _GameManager->selectedLevel + 1 == *counter) *counter += 1;
    if (currentLevel == LevelCount() - 1) {
        std::string name = LogEvents::ModeCompletedName(mode);
        if (!name.empty()) _LogEvents->Event(name, name, "completed");
        isGameComplete = true;
    } else {
        std::string name = LogEvents::LevelEventName(mode, currentLevel, "_completed");
        if (!name.empty()) _LogEvents->Event(name, name, "completed");
        isLevelComplete = true;
    }
    MyAdsManager* ads = AdsManager();
    if (ads && ads->isRewardedInterstitialAdReady())
        StartCountdownPanel();
    else
        ShowFinalPanels();
    StartRoutine(delaySave(), "delaySave");
    StopSfx(soundProps.cheerUpSFX);
}

Routine Vorn_GameController::LevelFailedAction() {
    if (SoundManager::instance) SoundManager::instance->StopMusic();
    PlaySfx(soundProps.loseSFX);
    co_await WaitSeconds(GameLooseDelay);
    MyAdsManager* ads = AdsManager();
    // A race lost at the finish is decided: a revive would bring back a car frozen in the finish
    // sequence that can never cross the line again.
    bool crossedFinish = false;
    if (GameObject* car = activeCar.get())
        if (auto* vm = car->GetComponent<VehicleManager>()) crossedFinish = vm->isFinished;
    // No revive after time-up (see RevivePlayer).
    if (ads && !crossedFinish && !_GameManager->showStats && ads->IsRewardedVideoesAvailable()) {
        isVideoAvailable = true;
        if (gameplay_UI.revivePanel)
            gameplay_UI.revivePanel->SetActive(true);
        else
            ShowFinalPanels();
    }
    if (!isVideoAvailable) ShowFinalPanels();
    // Each outcome is reported once per play, however many failures a revive by video allows.
    if (failedSent_) co_return;
    failedSent_ = true;
    std::string name = LogEvents::LevelEventName(_GameManager->currentMode, currentLevel, "_failed");
    if (!name.empty()) _LogEvents->Event(name, name, "completed");
}

void Vorn_GameController::ShowFinalPanels() {
    Show(gameplay_UI.revivePanel, false);
    if (isLevelComplete)
        Show(gameplay_UI.levelCompletePanel, true);
    else if (isGameComplete)
        Show(gameplay_UI.gameCompletePanel, true);
    else
        Show(gameplay_UI.levelFailPanel, true);
    if (GameObject* controls = PlayerControls()) controls->SetActive(false);
    // The panels are not silent: a won level's fanfare, the coins counted, and music under them.
    const auto* level = Level();
    if (isLevelComplete || isGameComplete) PlaySfx(soundProps.fanfareSFX);
    if (totalReward > 0 || (level && level->loseReward > 0)) PlaySfx(soundProps.coinSFX);
    if (soundProps.resultMusic && !soundProps.resultMusic->isPlaying()) PlaySfx(soundProps.resultMusic);
    ShowAds(SequenceID);
    Log::info("After Completion");
    Vorn_AdsManager::HideBanner();
    showAdaptive_ = StartRoutine(showAdaptive(), "showAdaptive");
}

Routine Vorn_GameController::showAdaptive() {
    co_await WaitRealSeconds(0.6);
    Vorn_AdsManager::showAdaptiveBanner();
    Vorn_AdsManager::HideBanner();
}

void Vorn_GameController::ShowAds(PlaceholderName id) {
    // A player who has watched the rewarded ad gets no interstitial for the rest of this scene.
    if (rewardedInterShown) return;
    if (!AdsRemoteConfigManager::Instance || !AdsRemoteConfigManager::Instance->CanShowInterstitialAd(id)) return;
    Vorn_AdsManager::ShowInterstitial(id, "MyGamePlayGT");
}

void Vorn_GameController::DoubleYourReward() {
    SaveData& save = Save();
    save.AddCoins(totalReward);
    if (totalReward > 0) PlaySfx(soundProps.coinSFX);
    SetText(gameplay_UI.totalCoins, std::to_string(save.Coins));
    SetText(gameplay_UI.levelCompleteCoins, std::to_string(2LL * totalReward));
    StartRoutine(delaySave(), "delaySave");
}

void Vorn_GameController::StartCountdownPanel() {
    Show(CountdownForRewardedInterAd, true);
    MyAdsManager* ads = AdsManager();
    // Asked again because the ad may have gone since the caller looked; then the flow goes on to
    // the final panels.
    if (ads && ads->isRewardedInterstitialAdReady())
        countdown_ = StartRoutine(countdownStart(), "countdownStart");
    else
        SkipDoubleReward();
}

// Counts down in steps of countDownTimerDelay, then waits countDownTimerDelay01 before the ad.
// countdownRunning_ lets SkipDoubleReward know there is a routine to stop.
Routine Vorn_GameController::countdownStart() {
    countdownRunning_ = true;
    SetText(CountdownText, "03");
    co_await WaitRealSeconds(countDownTimerDelay);
    SetText(CountdownText, "02");
    co_await WaitRealSeconds(countDownTimerDelay);
    SetText(CountdownText, "01");
    co_await WaitRealSeconds(countDownTimerDelay);
    SetText(CountdownText, "00");
    if (!AdsManager()) {
        countdownRunning_ = false;
        co_return;
    }
    co_await WaitRealSeconds(countDownTimerDelay01);
    // Cleared before the ad call, so a skip callback coming from inside it does not try to stop
    // this very routine.
    countdownRunning_ = false;
    if (MyAdsManager* ads = AdsManager()) {
        // The ad can outlast the scene, so the callbacks hold a Ref and test it before touching
        // the controller.
        Ref<Vorn_GameController> self(this);
        ads->ShowRewardedInterstitialAd(
            [self] {
                if (self) self->RewardOnRewardedInterAd();
            },
            [self] {
                if (self) self->SkipDoubleReward();
            });
    }
}

void Vorn_GameController::RewardOnRewardedInterAd() {
    // Set first, so that ShowFinalPanels, which follows when the popup is closed, does not add an
    // interstitial.
    rewardedInterShown = true;
    Show(CountdownForRewardedInterAd, false);
    Show(rewardedInterSuccessPopUp, true);
    DoubleYourReward();
    if (AdsManager()) Vorn_AdsManager::ShowBanner();
}

// Serves the player's skip, the ad's own skip callback and a missing ad alike; the countdown is
// stopped so that no ad opens over the final panels.
void Vorn_GameController::SkipDoubleReward() {
    if (countdownRunning_) {
        StopRoutine(countdown_);
        countdownRunning_ = false;
    }
    Show(CountdownForRewardedInterAd, false);
    CloseSuccessPanel();
}

void Vorn_GameController::CloseSuccessPanel() {
    Show(rewardedInterSuccessPopUp, false);
    ShowFinalPanels();
}

// Shared way out for retry, menu and next level: the loading panel goes up before the load routine
// starts.
void Vorn_GameController::Leave(const std::string& sceneName, const std::string& eventName) {
    Show(gameplay_UI.pausePanel, false);
    Show(gameplay_UI.loadingPanel, true);
    StartRoutine(LoadScene(sceneName), "LoadScene");
    _LogEvents->Event(eventName, eventName, "completed");
}

void Vorn_GameController::WatchReplay() {
    ReplayRecorder* r = replay.get();
    if (!r || r->storedPath().empty()) {
        Log::warning("Replay: this play was not recorded; nothing to watch");
        return;
    }
    ReplayRecorder::watchRequest = r->storedPath();
}

// The selection in GameManager is untouched, so the reloaded scene plays the same level.
void Vorn_GameController::RetryLevel() { Leave(SceneManager::GetActiveSceneName(), "gameplay_to_replay_level"); }

void Vorn_GameController::MainMenu() { Leave(std::string(SceneName(PreviousScene)), "gameplay_to_main_menu"); }

void Vorn_GameController::NextLevel() {
    GameManager& gm = *_GameManager;
    // The reloaded scene reads this in Awake. On the last level it stays, so the same level is
    // played again.
    if (gm.selectedLevel < LevelCount() - 1) gm.selectedLevel += 1;
    const int L = gm.selectedLevel;
    const int mode = gm.currentMode;
    bool* flag = nullptr;
    auto pick = [L](bool& two, bool& three, bool& four) -> bool* {
        // Reaching level index 3, 6 or 9 opens the second, third or fourth sky; other levels give
        // null and load straight away.
        return L == 3 ? &two : L == 6 ? &three : L == 9 ? &four : nullptr;
    };
    if (mode == 0) flag = pick(gm.SkyBox2UnLock, gm.SkyBox3UnLock, gm.SkyBox4UnLock);
    if (mode == 1) flag = pick(gm.mode2SkyBox2UnLock, gm.mode2SkyBox3UnLock, gm.mode2SkyBox4UnLock);
    if (mode == 3) flag = pick(gm.mode3SkyBox2UnLock, gm.mode3SkyBox3UnLock, gm.mode3SkyBox4UnLock);
    // The first time only, leaving waits for the player to confirm in the panel;
    // EnvironmentUnlockOK then does the loading.
    if (flag && !*flag) {
        Show(gameplay_UI.EnvironmentUnlockPanel, true);
        return;
    }
    Leave(SceneManager::GetActiveSceneName(), "gameplay_to_next_level");
}

void Vorn_GameController::EnvironmentUnlockOK() {
    GameManager& gm = *_GameManager;
    const int L = gm.selectedLevel;
    const int mode = gm.currentMode;
    // NextLevel has already raised selectedLevel, so the same indices apply: 3 gives sky 1, 6
    // gives sky 2, 9 gives sky 3.
    int sky = L == 3 ? 1 : L == 6 ? 2 : L == 9 ? 3 : -1;
    bool* flag = nullptr;
    if (sky >= 0) {
        if (mode == 0) flag = sky == 1 ? &gm.SkyBox2UnLock : sky == 2 ? &gm.SkyBox3UnLock : &gm.SkyBox4UnLock;
        if (mode == 1)
            flag = sky == 1 ? &gm.mode2SkyBox2UnLock : sky == 2 ? &gm.mode2SkyBox3UnLock : &gm.mode2SkyBox4UnLock;
        if (mode == 3)
            flag = sky == 1 ? &gm.mode3SkyBox2UnLock : sky == 2 ? &gm.mode3SkyBox3UnLock : &gm.mode3SkyBox4UnLock;
    }
    if (flag) {
        *flag = true;
        // Stored in both places: currentSky for ApplySky below, selectedSky for the next scene's
        // Awake.
        currentSky = gm.selectedSky = sky;
    }
    ApplySky();
    Show(gameplay_UI.EnvironmentUnlockPanel, false);
    Show(gameplay_UI.loadingPanel, true);
    StartRoutine(LoadScene(SceneManager::GetActiveSceneName()), "LoadScene");
    _LogEvents->Event("gameplay_to_next_level", "gameplay_to_next_level", "completed");
}

Routine Vorn_GameController::LoadScene(std::string levelName) {
    if (gameplay_UI.loadingBarFill) gameplay_UI.loadingBarFill->SetFillAmount(0);
    Show(gameplay_UI.pausePanel, false);
    Show(gameplay_UI.levelCompletePanel, false);
    Show(gameplay_UI.gameCompletePanel, false);
    Show(gameplay_UI.levelFailPanel, false);
    // A player who leaves within 0.6 s of the result would otherwise get the adaptive banner shown
    // after it was hidden, and it would stay over the next screens.
    StopRoutine(showAdaptive_);
    if (MyAdsManager* ads = AdsManager()) {
        ads->hideAdaptiveBanner();
        ads->HidePrimaryBanner();
    }
    // Made first and awaited by name: GCC 12 destroys the temporaries of a co_await expression twice
    // when the routine is stopped while it waits (the owner's scene unloading), and these hold Refs.
    Routine load =
        SceneChange::LoadScene(std::move(levelName), SceneChange::kGameplayDelay, gameplay_UI.loadingBarFill);
    co_await load;
}

void Vorn_GameController::ShowVoiceOverText(int index, const std::shared_ptr<AudioClip>& clip) {
    if (!gameplay_UI.voiceOverText) return;
    // Three texts exist, indices 0 to 2; anything else is logged and leaves the current text
    // alone.
    if (index < 0 || index > 2) {
        Log::warning("Vorn_GameController: no voice-over text " + std::to_string(index));
        return;
    }
    Text& text = *gameplay_UI.voiceOverText;
    text.text = voiceOverTexts[index];
    if (auto* animator = text.GetComponentInParent<Animator>()) animator->Play("ShowVoiceOverText");
    if (auto* source = text.GetComponentInParent<AudioSource>(); source && clip) source->PlayOneShot(clip);
}

// Silences the car when a result is given and brings it back on a revive; without a car it does
// nothing.
void Vorn_GameController::VehicleSounds(bool on) {
    if (GameObject* car = activeCar.get())
        for (AudioSource* s : car->GetComponentsInChildren<AudioSource>(true)) s->SetEnabled(on);
}

void Vorn_GameController::DisableSounds(GameObject* object) {
    if (!object) return;
    for (AudioSource* s : object->GetComponentsInChildren<AudioSource>(true)) s->SetEnabled(false);
}

void Vorn_GameController::GamePlaySettings() {
    // Music off silences the music only; the sound setting rules the rest.
    SoundManager::ApplyMusicSetting(Save().isMusic);
    SoundManager::ApplySoundSetting(Save().isSound);
}

}  // namespace vorn

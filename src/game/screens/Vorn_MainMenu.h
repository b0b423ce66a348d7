#pragma once
// The main menu: coins, settings (sound, music, vibration, control layout), profile (name and avatar),
// store links, help, exit dialog, the banner, and play, which leads to vehicle selection. The
// daily-reward window of the scene is its own behaviour (DailyRewardWindow).
//
// Every designer object is optional. The recorded settings (isSound, isMusic, isRightControls)
// live only while the screen does; HideSettingsPopup puts them back.
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/objects/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/ads/PlaceholderName.h"
#include "game/core/Scenes.h"
#include "game/screens/MainMenu_UI.h"
#include "game/screens/Settings_Props.h"

namespace vorn {

class GameManager;
class MyAdsManager;
class SaveData;

class Vorn_MainMenu final : public Behaviour {
public:
    static constexpr int kOfferCoins = 1000;
    static constexpr int kNameLength = 16;  // letters (code points) of a profile name
    static constexpr float kAttentionRight = 541.05f;
    static constexpr float kAttentionLeft = -541.08f;

    std::vector<std::shared_ptr<Sprite>> playerAvatars;
    Settings_Props settingsProps;
    MainMenu_UI menu_UI;
    Scenes NextScene = Scenes::MyPlayerSelection;
    Ref<AudioSource> defaultBtn_SFX;
    bool isSound = true, isMusic = true, isRightControls = true;
    Ref<RectTransform> dailyRewardContent;
    GameManager* _gamemanager = nullptr;
    MyAdsManager* _myadsmanager = nullptr;
    std::shared_ptr<SaveData> _savedata;
    // Held for the scene; the code does not use them.
    PlaceholderName SequenceID{};
    Ref<AudioSource> bgMusic;
    Ref<AudioSource> playBtn_SFX;

    void Start() override;

    void PlayBtn();
    // The click of the screen's buttons (defaultBtn_SFX); scene controls without an operation of
    // their own (DONE, CLAIM) play it too.
    void PlayClick();
    void ShowSettingsPanel();
    void AdjustMusic();
    // Sound effects on or off (SaveData.isSound), shown by soundOn/soundOff and applied through
    // the sound manager; CANCEL puts it back like music.
    void AdjustSound();
    void AdjustVibration();
    void RightControls();
    void LeftControls();
    void HideSettingsPopup();
    void ShowProfile();
    void SelectAvatar(int avatarIndex);
    void CreateProfile();
    void RateUs();
    void MoreFunBtn();
    void PrivacyPolicy();
    void ShowExitDialogue();
    void HideExitDialogue();
    void ShowHelp();
    void HideHelp();
    void Exit();
    void ShowAds();
    void dailyRewards();
    void UpdateStatus();
    // Asks first: ShowResetConfirm opens the question, ResetSaveData (its yes) wipes the progress
    // for a new game, HideResetConfirm (its no) keeps it.
    void ShowResetConfirm();
    void HideResetConfirm();
    void ResetSaveData();

    void SettingsAdjustment();
    // The profile name for a typed text: "Player Name" when empty, else the text in upper case
    // (Unicode letters), at most kNameLength letters.
    static std::string ProfileNameFor(const std::string& typed);

private:
    Routine LoadScene();
    void WriteCoins();
    void ShowSavedProfile();
};

}  // namespace vorn

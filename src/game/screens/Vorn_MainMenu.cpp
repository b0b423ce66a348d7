/*
 * Keeps the main menu's widgets, audio and control layout in step with the shared SaveData record.
 * Start first obtains the managers and the record, then closes the pop-ups and paints coins,
 * profile and settings from it. The settings handlers change the record and call
 * SettingsAdjustment, which carries it over to the screen, the sound manager and the vehicle
 * settings, and queues a save. A reset differs: it swaps the whole record and writes it at once,
 * so everything painted from the old one has to be painted again.
 */
#include "game/screens/Vorn_MainMenu.h"

#include <utf8proc.h>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/device/Device.h"
#include "engine/tween/Tween.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/ads/MyAdsManager.h"
#include "game/ads/Vorn_AdsManager.h"
#include "game/core/DeferredSave.h"
#include "game/core/GameManager.h"
#include "game/core/LogEvents.h"
#include "game/core/SaveData.h"
#include "game/core/SceneChange.h"
#include "game/core/ScreenStart.h"
#include "game/core/Vorn_SaveLoad.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/StoreLinks.h"

namespace vorn {

namespace {
// Scenes may leave any of these objects unset, so callers toggle through here instead of testing
// each Ref themselves.
void ShowIfSet(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
// The "selected" mark of a control-layout button.
void ShowMark(const Ref<GameObject>& button, bool on) {
    // The mark is the button's first child. A button without children is left alone, because
    // GetChild(0) would have nothing to give.
    if (!button || button->transform().childCount() == 0) return;
    button->transform().GetChild(0)->gameObject().SetActive(on);
}
}  // namespace

void Vorn_MainMenu::Start() {
    // Begin hands back a reference that is kept as a raw pointer, so this screen does not own the
    // manager.
    _gamemanager = &ScreenStart::Begin(true);
    _myadsmanager = MyAdsManager::Instance();
    // When no record exists yet, Instance() is called only for its effect of making one; the comma
    // then yields the shared pointer it filled. The member shares ownership of the record.
    _savedata = SaveData::instance ? SaveData::instance : (SaveData::Instance(), SaveData::instance);
    ShowIfSet(menu_UI.HelpScreen, false);
    ShowIfSet(menu_UI.ExitDialogue, false);
    ShowIfSet(menu_UI.resetConfirmPanel, false);
    WriteCoins();
    ShowSavedProfile();
    SettingsAdjustment();
    ShowAds();
    LogEvents::Instance().Event("main_menu_started", "main_menu_started", "started");
}

// A returning player sees the name and avatar they chose, not the defaults.
void Vorn_MainMenu::ShowSavedProfile() {
    const SaveData& save = SaveData::Instance();
    // Without a created profile, or with an empty saved name, the text set in the scene stays.
    if (save.ProfileCreated && !save.ProfileName.empty() && menu_UI.profileName)
        menu_UI.profileName->text = save.ProfileName;
    int avatar = save.SelectedAvatar;
    // The saved index may not fit the current avatar list. With 6 avatars, 0 to 5 are used, while
    // 6 or -1 leaves the scene's pictures in place.
    if (avatar < 0 || avatar >= static_cast<int>(playerAvatars.size())) return;
    const auto& sprite = playerAvatars[static_cast<std::size_t>(avatar)];
    if (menu_UI.profileImg) menu_UI.profileImg->sprite = sprite;
    if (menu_UI.ReplaceableAvatar) menu_UI.ReplaceableAvatar->sprite = sprite;
}

void Vorn_MainMenu::WriteCoins() {
    if (menu_UI.totalCoins) menu_UI.totalCoins->text = std::to_string(SaveData::Instance().Coins);
}

void Vorn_MainMenu::PlayClick() {
    if (defaultBtn_SFX) defaultBtn_SFX->Play();
}

// Works in one direction, from record to screen, and toggles nothing, so it can be called again at
// any time. Change the record first, then call it.
void Vorn_MainMenu::SettingsAdjustment() {
    SaveData& save = SaveData::Instance();
    // Every setting shows its state, vibration too (hiding both pills left it unreadable).
    ShowIfSet(settingsProps.vibrationOn, save.isVibration);
    ShowIfSet(settingsProps.vibrationOff, !save.isVibration);
    // The two marks get opposite values from one flag, so the layouts can't both look selected.
    ShowMark(settingsProps.rightControlOn, save.isRightControls);
    ShowMark(settingsProps.leftControlOn, !save.isRightControls);
    // The vehicles drive with the layout the settings show: the saved one after a restart, and
    // the one put back by CANCEL.
    VehicleSettings::Instance().mobileController =
        save.isRightControls ? MobileController::TouchScreen : MobileController::SteeringWheel;
    SoundManager::ApplyMusicSetting(save.isMusic);
    ShowIfSet(settingsProps.musicOn, save.isMusic);
    ShowIfSet(settingsProps.musicOff, !save.isMusic);
    SoundManager::ApplySoundSetting(save.isSound);
    ShowIfSet(settingsProps.soundOn, save.isSound);
    ShowIfSet(settingsProps.soundOff, !save.isSound);
    // Queued here for all callers, which is why the Adjust and Controls handlers start no save of
    // their own.
    StartRoutine(DeferredSave::delaySave(), "delaySave");
}

void Vorn_MainMenu::PlayBtn() {
    if (playBtn_SFX) playBtn_SFX->Play();
    // The loading panel and bar are handed over before the routine starts, so they are set up
    // ahead of the delayed scene change.
    SceneChange::Begin(menu_UI.fillBar, menu_UI.loadingPanel, {});
    Vorn_AdsManager::HideBanner();
    LogEvents::Instance().Event("main_menu_completed", "main_menu_completed", "completed");
    StartRoutine(LoadScene(), "LoadScene");
}

Routine Vorn_MainMenu::LoadScene() {
    // Made first and awaited by name: GCC 12 destroys the temporaries of a co_await expression twice
    // when the routine is stopped while it waits, and these hold Refs.
    Routine load = SceneChange::LoadScene(std::string(SceneName(NextScene)), SceneChange::kMenuDelay, menu_UI.fillBar);
    co_await load;
}

// Records the values that CANCEL returns to, so it has to run when the panel opens, before any
// toggle. Only these three are recorded; vibration is not.
void Vorn_MainMenu::ShowSettingsPanel() {
    PlayClick();
    const SaveData& save = SaveData::Instance();
    isSound = save.isSound;
    isMusic = save.isMusic;
    isRightControls = save.isRightControls;
}

// Flips the saved flag, so a second press undoes the first: with music on, one press stores false
// and shows musicOff.
void Vorn_MainMenu::AdjustMusic() {
    SaveData& save = SaveData::Instance();
    save.isMusic = !save.isMusic;
    SettingsAdjustment();
    PlayClick();
}

void Vorn_MainMenu::AdjustSound() {
    SaveData& save = SaveData::Instance();
    save.isSound = !save.isSound;
    SettingsAdjustment();
    PlayClick();  // after: switching sound off is silent, switching it on is heard
}

void Vorn_MainMenu::AdjustVibration() {
    SaveData& save = SaveData::Instance();
    save.isVibration = !save.isVibration;
    SettingsAdjustment();
}

// Sets the layout instead of flipping it, so pressing the selected button again changes nothing.
void Vorn_MainMenu::RightControls() {
    SaveData::Instance().isRightControls = true;
    VehicleSettings::Instance().mobileController = MobileController::TouchScreen;
    SettingsAdjustment();
}

void Vorn_MainMenu::LeftControls() {
    SaveData::Instance().isRightControls = false;
    VehicleSettings::Instance().mobileController = MobileController::SteeringWheel;
    SettingsAdjustment();
}

// Undoes the toggles made since ShowSettingsPanel: sound on at opening and switched off in the
// panel comes back on. It writes only settings and touches no panel.
void Vorn_MainMenu::HideSettingsPopup() {
    SaveData& save = SaveData::Instance();
    save.isMusic = isMusic;
    save.isSound = isSound;
    save.isRightControls = isRightControls;
    StartRoutine(DeferredSave::delaySave(), "delaySave");
    // Restoring the record alone would leave the pills, the audio and the vehicle controller on
    // the abandoned choice.
    SettingsAdjustment();
}

void Vorn_MainMenu::ShowProfile() {
    PlayClick();
    ShowIfSet(menu_UI.menuPanel, false);
    ShowIfSet(menu_UI.profilePanel, true);
}

void Vorn_MainMenu::SelectAvatar(int avatarIndex) {
    // Refused before the click and before the record is written, so a wrongly bound button can't
    // store an index outside the list.
    if (avatarIndex < 0 || avatarIndex >= static_cast<int>(playerAvatars.size())) {
        Engine::Current().log.Warning("SelectAvatar: no avatar " + std::to_string(avatarIndex) + "; nothing changes");
        return;
    }
    PlayClick();
    SaveData::Instance().SelectedAvatar = avatarIndex;
    const auto& sprite = playerAvatars[static_cast<std::size_t>(avatarIndex)];
    if (menu_UI.profileImg) menu_UI.profileImg->sprite = sprite;
    if (menu_UI.ReplaceableAvatar) menu_UI.ReplaceableAvatar->sprite = sprite;
}

std::string Vorn_MainMenu::ProfileNameFor(const std::string& typed) {
    if (typed.empty()) return "Player Name";
    // Upper case by the Unicode tables, letter by letter, at most kNameLength letters; a byte that
    // is not UTF-8 becomes U+FFFD, so the name is always whole characters.
    std::string name;
    // utf8proc reads unsigned bytes, and left counts the bytes not yet read, so no terminator is
    // needed.
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(typed.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(typed.size());
    int letters = 0;
    // The limit counts code points, not bytes, so a multi-byte letter is never cut in half at the
    // end of the name.
    while (left > 0 && letters < kNameLength) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t used = utf8proc_iterate(p, left, &cp);
        // utf8proc_iterate reports a malformed sequence with a negative result. Stepping over one
        // byte keeps the loop moving: an "a", a stray byte and a "b" give "A", U+FFFD and "B",
        // three letters.
        if (used <= 0) {
            cp = 0xFFFD;
            used = 1;
        }
        // Four bytes hold any code point in UTF-8. utf8proc_toupper maps one code point to one, so
        // changing case can't add letters.
        utf8proc_uint8_t out[4];
        utf8proc_ssize_t n = utf8proc_encode_char(utf8proc_toupper(cp), out);
        name.append(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
        p += used;
        left -= used;
        ++letters;
    }
    return name;
}

// A missing or empty input field still creates a profile, named "Player Name". Setting
// ProfileCreated is what makes ShowSavedProfile show the name on the next visit.
void Vorn_MainMenu::CreateProfile() {
    PlayClick();
    std::string name = ProfileNameFor(menu_UI.inputName ? menu_UI.inputName->text() : std::string());
    SaveData& save = SaveData::Instance();
    save.ProfileName = name;
    save.ProfileCreated = true;
    if (menu_UI.profileName) menu_UI.profileName->text = name;
    ShowIfSet(menu_UI.menuPanel, true);
    ShowIfSet(menu_UI.profilePanel, false);
    StartRoutine(DeferredSave::delaySave(), "delaySave");
}

void Vorn_MainMenu::RateUs() { StoreLinks::Open(StoreLinks::StorePage(StoreLinks::Get().rateUsPackageId), "RateUs"); }
void Vorn_MainMenu::MoreFunBtn() { StoreLinks::Open(StoreLinks::Get().developerPage, "MoreFunBtn"); }
void Vorn_MainMenu::PrivacyPolicy() { StoreLinks::Open(StoreLinks::Get().privacyPolicy, "PrivacyPolicy"); }

void Vorn_MainMenu::ShowExitDialogue() {
    PlayClick();
    ShowIfSet(menu_UI.ExitDialogue, true);
}
void Vorn_MainMenu::HideExitDialogue() {
    PlayClick();
    ShowIfSet(menu_UI.ExitDialogue, false);
}
void Vorn_MainMenu::ShowHelp() {
    PlayClick();
    ShowIfSet(menu_UI.HelpScreen, true);
}
void Vorn_MainMenu::HideHelp() {
    PlayClick();
    ShowIfSet(menu_UI.HelpScreen, false);
}
// Leaves the application without asking; ShowExitDialogue only opens the question.
void Vorn_MainMenu::Exit() { Application::Quit(); }
void Vorn_MainMenu::ShowAds() { Vorn_AdsManager::ShowBanner(); }

// Three moves chained by OnComplete: a jump to the right edge in no time, 2 to the left edge, then
// 2 back to the right, where the content rests. Each callback captures its own copy of the Ref,
// since this method has long returned when it runs.
void Vorn_MainMenu::dailyRewards() {
    if (!dailyRewardContent) return;
    Ref<GameObject> content = &dailyRewardContent->gameObject();
    Tween::MoveLocalX(content, kAttentionRight, 0).SetEase("linear").OnComplete([content] {
        Tween::MoveLocalX(content, kAttentionLeft, 2).SetEase("linear").OnComplete([content] {
            Tween::MoveLocalX(content, kAttentionRight, 2).SetEase("linear");
        });
    });
}

// Vorn_OfferWall calls this when a coins video completes on the menu. The coin text doesn't follow
// the record by itself, so WriteCoins comes after the grant.
void Vorn_MainMenu::UpdateStatus() {
    SaveData::Instance().AddCoins(kOfferCoins);
    WriteCoins();
    StartRoutine(DeferredSave::delaySave(), "delaySave");
}

void Vorn_MainMenu::ShowResetConfirm() {
    PlayClick();
    ShowIfSet(menu_UI.resetConfirmPanel, true);
}
void Vorn_MainMenu::HideResetConfirm() {
    PlayClick();
    ShowIfSet(menu_UI.resetConfirmPanel, false);
}

void Vorn_MainMenu::ResetSaveData() {
    PlayClick();
    ShowIfSet(menu_UI.resetConfirmPanel, false);
    // A reset means a new game: the fresh record replaces the progress in memory and on disk.
    SaveData::instance = std::make_shared<SaveData>();
    // The member would otherwise keep the old record alive and go on pointing at it.
    _savedata = SaveData::instance;
    Vorn_SaveLoad::DeleteProgress();
    // Saved after the delete, so the disk ends up with the fresh record and not with none.
    Vorn_SaveLoad::SaveProgress();
    WriteCoins();
    // ShowSavedProfile writes a name only for a created profile, and the fresh record may have
    // none, so the old name is overwritten here.
    if (menu_UI.profileName) menu_UI.profileName->text = "Player Name";
    ShowSavedProfile();  // back to the first avatar
    SettingsAdjustment();
}

}  // namespace vorn

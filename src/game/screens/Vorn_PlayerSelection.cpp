/*
 * Runs the vehicle showroom around playerCounter, the index of the vehicle on show, which
 * browsing, buying and playing share. SetInitialValues first merges the designer list with the
 * saved records, because the lock and stat values painted later come from that merge. The browse
 * handlers move the index, copy it to GameManager::selectedPlayer and repaint through
 * GetPlayerInfo, while LateUpdate moves the stat bars gradually. A purchase unlocks both the saved
 * record and the list entry, and PlayLevel hands the index on before the next scene loads.
 */
#include "game/screens/Vorn_PlayerSelection.h"

#include <algorithm>
#include <charconv>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/time/Time.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/MyAdsManager.h"
#include "game/ads/Vorn_AdsManager.h"
#include "game/core/DeferredSave.h"
#include "game/core/GameManager.h"
#include "game/core/LogEvents.h"
#include "game/core/SaveData.h"
#include "game/core/SceneChange.h"
#include "game/core/ScreenStart.h"
#include "game/presentation/SoundManager.h"

namespace vorn {

namespace {
void PlayIfSet(const Ref<AudioSource>& s) {
    if (s) s->Play();
}
void ShowObject(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
// Takes a component and toggles its whole game object, unlike SetEnabled, which is used on the
// notEnoughCoins text.
template <class C>
void ShowOf(const Ref<C>& c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
// A float in its shortest decimal form: 250 for 250, 250.5 for 250.5.
std::string Shortest(float v) {
    // The shortest form of a float fits well within 32 characters. to_chars writes no terminator,
    // so the string's end comes from r.ptr.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

// Zero and negative amounts show as "000"; other amounts are not padded, so 45 gives "45".
std::string Vorn_PlayerSelection::CoinsText(int coins) { return coins <= 0 ? "000" : std::to_string(coins); }

void Vorn_PlayerSelection::Start() {
    _gamemanager = &ScreenStart::Begin(true);
    _myadsmanager = MyAdsManager::Instance();
    SaveData::Instance();
    _savedata = SaveData::instance;
    // Must come before the isLocked test below: until the merge, the list holds the designer's
    // lock state, not the player's purchases.
    SetInitialValues();
    // Back from level selection the showroom opens on the vehicle the player chose, if it is still
    // theirs; otherwise on the first.
    int chosen = _gamemanager->selectedPlayer;
    if (Valid(chosen) && !playerProps[static_cast<std::size_t>(chosen)].isLocked) playerCounter = chosen;
    // Written back so that a refused choice, out of range or locked, doesn't stay in the manager
    // while another vehicle is on show.
    _gamemanager->selectedPlayer = playerCounter;
    SoundManager::ApplyMusicSetting(SaveData::Instance().isMusic);
    SoundManager::ApplySoundSetting(SaveData::Instance().isSound);
    GetPlayerInfo();
    const SaveData& save = SaveData::Instance();
    if (uIElements.profileName) uIElements.profileName->text = save.ProfileName;
    if (uIElements.profileImg && save.SelectedAvatar >= 0 &&
        save.SelectedAvatar < static_cast<int>(playerAvatars.size()))
        uIElements.profileImg->sprite = playerAvatars[static_cast<std::size_t>(save.SelectedAvatar)];
    LogEvents::Instance().Event("player_selection_started", "player_selection_started", "started");
    // No interstitial is requested while the remote config object is absent or refuses this
    // placement.
    if (AdsRemoteConfigManager::Instance && AdsRemoteConfigManager::Instance->CanShowInterstitialAd(SequenceID))
        Vorn_AdsManager::ShowInterstitial(SequenceID, "MyPlayerSelection");
}

// Works in two passes, first from the designer list to the save, then back. Records and vehicles
// are matched by position alone, so new vehicles belong at the end of the list; inserting one
// earlier would shift the owned ones.
void Vorn_PlayerSelection::SetInitialValues() {
    auto& records = SaveData::Instance().Players;
    for (std::size_t i = 0; i < playerProps.size(); ++i) {
        const PlayerProperties& v = playerProps[i];
        if (i < records.size()) {
            // updateNow pushes new designer stats into an existing record. The lock is left out on
            // purpose of the copy, so a bought vehicle stays bought.
            if (v.updateNow) {
                records[i].playerName = v.playerName;
                records[i].playerRange = v.playerRange;
                records[i].playerHealth = v.playerHealth;
                records[i].playerDamage = v.playerDamage;
            }
        } else {
            // Reached only when i equals the number of records, so the new one lands at index i.
            // With 3 records and 5 vehicles, i = 3 and i = 4 each append one.
            records.push_back(v.NewRecord());
        }
    }
    for (std::size_t i = 0; i < playerProps.size(); ++i) {
        PlayerProperties& v = playerProps[i];
        // The first pass left at least as many records as vehicles, so this index needs no check.
        const PlayerProps& r = records[i];
        v.playerName = r.playerName;
        v.playerRange = r.playerRange;
        v.playerHealth = r.playerHealth;
        v.playerDamage = r.playerDamage;
        v.isLocked = r.isLocked;
    }
    StartRoutine(DeferredSave::delaySave(), "delaySave");
}

void Vorn_PlayerSelection::WriteCoins() {
    if (uIElements.totalCoins) uIElements.totalCoins->text = CoinsText(SaveData::Instance().Coins);
}

// Shows the current vehicle and hides the others, then sets the buttons by its lock. Call it after
// any change to playerCounter or to a lock, since nothing repaints by itself.
void Vorn_PlayerSelection::GetPlayerInfo() {
    WriteCoins();
    for (int i = 0; i < static_cast<int>(playerProps.size()); ++i) {
        PlayerProperties& v = playerProps[static_cast<std::size_t>(i)];
        if (i != playerCounter) {
            ShowObject(v.playerObject, false);
            continue;
        }
        if (playerStats.speedText)
            playerStats.speedText->text = Shortest(static_cast<float>(v.playerHealth) + 100.0f) + "km/h";
        if (playerStats.accelText) playerStats.accelText->text = std::to_string(v.playerDamage) + "m/s";
        if (playerStats.brakeText) playerStats.brakeText->text = std::to_string(v.playerRange) + "watt";
        ShowObject(v.playerObject, true);
        if (!v.isLocked) {
            ShowOf(uIElements.buyingCoinSlot, false);
            ShowOf(uIElements.buyBtn, false);
            // Next and buy exclude each other, so the button that leads on is hidden while a
            // locked vehicle is on show.
            ShowOf(uIElements.nextBtn, true);
        } else {
            if (v.unlockType == UnlockType::withCoins) ShowOf(uIElements.buyingCoinSlot, true);
            // The price goes into the Text on the slot's first child, and is skipped when the slot
            // has no child or the child has no Text.
            if (uIElements.buyingCoinSlot && uIElements.buyingCoinSlot->transform().childCount() > 0)
                if (auto* t = uIElements.buyingCoinSlot->transform().GetChild(0)->gameObject().GetComponent<Text>())
                    t->text = std::to_string(v.unlockCoins);
            ShowOf(uIElements.buyBtn, true);
            ShowOf(uIElements.nextBtn, false);
        }
    }
}

void Vorn_PlayerSelection::LateUpdate() {
    if (!Valid(playerCounter)) return;
    const PlayerProperties& v = playerProps[static_cast<std::size_t>(playerCounter)];
    // The share of the remaining distance covered this frame. The cap at 1 makes a very long frame
    // land on the target instead of overshooting it.
    float t = std::clamp(kStatSpeed * static_cast<float>(Time::deltaTime()), 0.0f, 1.0f);
    auto glide = [t](const Ref<Image>& bar, int stat) {
        if (!bar) return;
        float fill = bar->fillAmount();
        // Stats count out of 100. With fill 0.2, stat 80 and t 0.5, the bar goes to 0.2 + (0.8 -
        // 0.2) * 0.5 = 0.5.
        bar->SetFillAmount(std::clamp(fill + (static_cast<float>(stat) / 100.0f - fill) * t, 0.0f, 1.0f));
    };
    glide(playerStats.healthFill, v.playerHealth);
    glide(playerStats.damageFill, v.playerDamage);
    glide(playerStats.rangeFill, v.playerRange);
}

void Vorn_PlayerSelection::SelectVehicle(int vehicleIndex) {
    PlayIfSet(soundProps.selectionBtnSFX);
    int count = static_cast<int>(playerProps.size());
    if (count == 0) return;
    playerCounter += vehicleIndex;
    // Wraps around at both ends. With 5 vehicles, a step of 1 from 4 gives 5 and then 0, and a
    // step of -1 from 0 gives -1 and then 4.
    if (playerCounter >= count) playerCounter = 0;
    if (playerCounter < 0) playerCounter += count;
    // Steps larger than one are not bound, but must not leave the list.
    playerCounter = std::clamp(playerCounter, 0, count - 1);
    GameManager::Instance().selectedPlayer = playerCounter;
    // The message was about the vehicle just left, so it goes before the next one is shown.
    if (uIElements.notEnoughCoins) uIElements.notEnoughCoins->SetEnabled(false);
    GetPlayerInfo();
}

// Stops at the last vehicle instead of wrapping as SelectVehicle does.
void Vorn_PlayerSelection::RightSeletionBtn() {
    PlayIfSet(soundProps.selectionBtnSFX);
    int last = static_cast<int>(playerProps.size()) - 1;
    if (playerCounter < last) {
        ShowObject(uIElements.leftBtn, true);
        ++playerCounter;
        GetPlayerInfo();
    }
    // Tested after the step, so the button goes with the press that reaches the end: of 3
    // vehicles, moving from 1 to 2 hides it.
    if (playerCounter == last) ShowObject(uIElements.rightBtn, false);
    GameManager::Instance().selectedPlayer = playerCounter;
}

// Mirror of RightSeletionBtn: any step left makes a step right possible again, so the right button
// returns before the move.
void Vorn_PlayerSelection::LeftSelectionBtn() {
    PlayIfSet(soundProps.selectionBtnSFX);
    if (playerCounter > 0) {
        ShowObject(uIElements.rightBtn, true);
        --playerCounter;
        GetPlayerInfo();
    }
    if (playerCounter == 0) ShowObject(uIElements.leftBtn, false);
    GameManager::Instance().selectedPlayer = playerCounter;
}

void Vorn_PlayerSelection::ScrollSelect(int selectIndex) {
    // Checked before anything is stored, so neither the manager nor playerCounter takes a bad
    // index.
    if (!Valid(selectIndex)) {
        Engine::Current().log.Warning("ScrollSelect: no vehicle " + std::to_string(selectIndex) + "; nothing changes");
        return;
    }
    GameManager::Instance().selectedPlayer = selectIndex;
    PlayIfSet(soundProps.selectionBtnSFX);
    playerCounter = selectIndex;
    GetPlayerInfo();
}

void Vorn_PlayerSelection::BuyBtn() {
    PlayIfSet(soundProps.defaultBtnSFX);
    // The price is filled in before the attempt, because BuyWithCoins may open the pop-up.
    if (Valid(playerCounter) && uIElements.requiredCoins)
        uIElements.requiredCoins->text =
            std::to_string(playerProps[static_cast<std::size_t>(playerCounter)].unlockCoins);
    BuyWithCoins();
}

void Vorn_PlayerSelection::BuyWithCoins() {
    PlayIfSet(soundProps.defaultBtnSFX);
    if (!Valid(playerCounter)) return;
    PlayerProperties& v = playerProps[static_cast<std::size_t>(playerCounter)];
    SaveData& save = SaveData::Instance();
    // An exact amount is enough: 500 coins buy a vehicle priced 500 and leave 0, shown as "000".
    // With too few, nothing is deducted or unlocked.
    if (save.Coins < v.unlockCoins) {
        ShowObject(uIElements.buyingPopup, true);
        if (uIElements.notEnoughCoins) uIElements.notEnoughCoins->SetEnabled(true);
        return;
    }
    PlayIfSet(soundProps.purchaseSFX);
    ShowObject(uIElements.buyingPopup, false);
    save.Coins -= v.unlockCoins;
    // The record keeps the purchase across sessions, while v.isLocked is what GetPlayerInfo reads
    // now; changing only one would make screen and save disagree.
    if (playerCounter < static_cast<int>(save.Players.size()))
        save.Players[static_cast<std::size_t>(playerCounter)].isLocked = false;
    v.isLocked = false;
    StartRoutine(DeferredSave::delaySave(), "delaySave");
    // Repainting swaps the buy button for the next button straight away.
    GetPlayerInfo();
    WriteCoins();
}

void Vorn_PlayerSelection::CancelPopup() {
    PlayIfSet(soundProps.defaultBtnSFX);
    if (uIElements.notEnoughCoins) uIElements.notEnoughCoins->SetEnabled(false);
    ShowObject(uIElements.buyingPopup, false);
}

void Vorn_PlayerSelection::PlayLevel() {
    GameManager& gm = GameManager::Instance();
    gm.SessionStatus = 1;
    // GameManager carries the choice to the next scene, so it is stored before the load starts.
    // The texture index follows the vehicle index.
    gm.selectedPlayer = playerCounter;
    gm.selectedTexture = playerCounter;
    SceneChange::Begin(uIElements.loadingFillBar, uIElements.loadingPanel, {});
    Vorn_AdsManager::HideBanner();
    LogEvents::Instance().Event("player_selection_completed", "player_selection_completed", "completed");
    PlayIfSet(soundProps.nextBtnSFX);  // at the press, not when the load begins
    StartRoutine(LoadScene(), "LoadScene");
}

Routine Vorn_PlayerSelection::LoadScene() {
    // Made first and awaited by name: GCC 12 destroys the temporaries of a co_await expression twice
    // when the routine is stopped while it waits (this scene unloading), and these hold Refs.
    Routine load = SceneChange::LoadScene(std::string(SceneName(NextScene)), SceneChange::kMenuDelay,
                                          uIElements.loadingFillBar, {});
    co_await load;
}

// Loads the previous scene directly, without the delay and fill bar of PlayLevel, and leaves
// selectedPlayer as browsing last set it.
void Vorn_PlayerSelection::BackBtn() {
    PlayIfSet(soundProps.backBtnSFX);
    ShowObject(uIElements.loadingPanel, true);
    Vorn_AdsManager::HideBanner();
    LogEvents::Instance().Event("player_selection_to_main_menu", "player_selection_to_main_menu", "completed");
    SceneManager::LoadScene(SceneName(PreviousScene));
}

}  // namespace vorn

/*
 * Drives the screen where a mode, a level and a sky are picked before the gameplay scene loads.
 * SelectMode takes the level counts and the progress counter for a mode, and CheckLevelStatus and
 * CheckSkyStatus redraw the cards and skies from them, so a change to those fields needs a new
 * redraw. A tap on a card stores selectedLevel and opens the sky panel; SelectSky then goes on to
 * PlayLevel, which passes the level to GameManager and starts the load. Special levels follow the
 * normal ones in the card list and are bought with coins in order, counted by EventsUnlocked in
 * the save.
 */
#include "game/screens/Vorn_LevelSelection.h"

#include <algorithm>
#include <iterator>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/device/Device.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/time/Time.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/Vorn_AdsManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelRecords.h"
#include "game/core/LogEvents.h"
#include "game/core/Medals.h"
#include "game/core/DeferredSave.h"
#include "game/core/SaveData.h"
#include "game/core/SceneChange.h"
#include "game/core/ScreenStart.h"
#include "game/core/Vorn_SaveLoad.h"
#include "game/scenes/LevelDifficulty.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/StoreLinks.h"

namespace vorn {

namespace {
// This helper and Show accept an unset reference, so optional sounds and objects need no check at
// each call.
void PlaySound(const Ref<AudioSource>& s) {
    if (s) s->Play();
}
void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void SendEvent(const char* name, const char* value) { LogEvents::Instance().Event(name, name, value); }
}  // namespace

// An unknown mode gives an empty result rather than some default scene, so the caller has to test
// it before loading.
std::optional<Scenes> Vorn_LevelSelection::ModeScene(int mode) {
    switch (mode) {
        case 0: return Scenes::MyGamePlayGT;
        case 1: return Scenes::MyGamePlayMega;
        case 2: return Scenes::MyGamePlayImpossible;
        case 3: return Scenes::MyGamePlayMultiPlayer;
        default: return std::nullopt;
    }
}

// Pads 1 to 9 to two digits: 7 gives "07", while 12 stays "12".
std::string Vorn_LevelSelection::LevelNumber(int n) {
    std::string digits = std::to_string(n);
    if (n >= 1 && n <= 9) digits.insert(digits.begin(), '0');
    return digits;
}

void Vorn_LevelSelection::Start() {
    _gamemanager = &GameManager::Instance();
    SaveData::Instance();
    _savedata = SaveData::instance;
    Application::SetTargetFrameRate(kFrameRate);
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    // Opened before the save was read (started in this scene): read it first, so the progress shown
    // and later saved is the player's, never a new game written over it.
    if (ScreenStart::LoadSaveIfNotInitialized()) StartRoutine(delaySave(), "delaySave");
    WriteCoins();
    SetupSkies();
    LevelSelectionSettings();
    // Fills levelCards, which CheckLevelStatus walks on the next line; in the other order no card
    // would be drawn until a later call.
    SetupLevels();
    CheckLevelStatus();
    RefreshSpecialButtons();
    ShowAds(SequenceID);
    SendEvent("level_selection_started", "started");
}

Routine Vorn_LevelSelection::delaySave() {
    // Real time, so the time scale has no say in when the save is written.
    co_await WaitRealSeconds(0.2);
    Vorn_SaveLoad::SaveProgress();
}

void Vorn_LevelSelection::WriteCoins() {
    std::string coins = std::to_string(SaveData::Instance().Coins);
    for (const Ref<Text>* label :
         {&levelSelectionUI.totalCoins, &levelSelectionUI.totalCoins2, &levelSelectionUI.totalCoins3})
        if (*label) (*label)->text = coins;
}

void Vorn_LevelSelection::LevelSelectionSettings() {
    SoundManager::ApplyMusicSetting(SaveData::Instance().isMusic);
    SoundManager::ApplySoundSetting(SaveData::Instance().isSound);
}

// Children without a SkyInfo are passed over, so a place in skyInfo can differ from the child's
// place. The list is appended to, never cleared, so a second call would enter the skies twice.
void Vorn_LevelSelection::SetupSkies() {
    if (!levelSelectionUI.skiesContent) return;
    Transform& t = levelSelectionUI.skiesContent->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* sky = t.GetChild(i)->gameObject().GetComponent<SkyInfo>()) skyInfo.emplace_back(sky);
}

// A button selects its child's place in the content, while CheckLevelStatus numbers cards by their
// place in levelCards. The two agree only as long as no child without a LevelCard stands before
// one that has it. Like SetupSkies it appends, and it also adds a listener per button, so it must
// run once.
void Vorn_LevelSelection::SetupLevels() {
    if (!levelsContent) return;
    Transform& t = levelsContent->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i)->gameObject();
        if (auto* card = child.GetComponent<LevelCard>()) levelCards.emplace_back(card);
        if (auto* button = child.GetComponent<Button>()) {
            button->onClick.AddListener([this, i] {
                selectedLevel = i;
                CheckLevelStatus();
                PlaySound(soundProps.selectionBtnSFX);
                Show(levelSelectionUI.skyPanel, true);
            });
        }
    }
}

// Redraws the cards from the counts of the current mode. With 10 normal levels, 2 of 3 special
// ones bought and a counter of 4, cards 1 to 3 read CLEARED, card 4 AVAILABLE, 5 to 10 are locked,
// 11 and 12 read AVAILABLE and 13 is locked.
void Vorn_LevelSelection::CheckLevelStatus() {
    for (std::size_t k = 0; k < levelCards.size(); ++k) {
        if (!levelCards[k]) continue;
        LevelCard& card = *levelCards[k];
        int i = static_cast<int>(k), n = i + 1;
        bool open = CardOpen(i);
        // With normalLevels at 0 there is no border between normal and special, so no card counts
        // as special.
        bool special = normalLevels > 0 && i >= normalLevels;
        // Only the picked mode's cards: its normal levels and the special ones after them.
        if (shownLevels > 0) card.gameObject().SetActive(i < shownLevels);
        if (card.levelNo) card.levelNo->text = open ? LevelNumber(n) : std::string();
        Show(card.filledStars, false);
        // A locked card gets an empty record, so no best score from the mode's records appears on
        // it.
        const LevelRecord record =
            open ? LevelRecords::Instance().Get(GameManager::Instance().currentMode, i) : LevelRecord{};
        if (card.bestStunt)
            card.bestStunt->text =
                record.bestStuntScore > 0 ? "BEST " + std::to_string(record.bestStuntScore) : std::string();
        ShowMedal(card, Medals::FromKey(record.medal));
        // Has to follow the texts set above, since it shows their backings by whether they are
        // empty, and to precede the locked branch below, which reads the lock badge it sets.
        ShowLook(card, i, open);
        if (open) {
            // Set before the label check, so a card without a status label still follows its lock,
            // though its colours and background are left as they are.
            if (card.levelBtn) card.levelBtn->interactable = true;
            if (!card.levelStatus) continue;
            // The counter is the number of the level to be won next, so equality means open but
            // not yet won. Buying a special level does not raise the counter, so a bought card may
            // lie past it and is AVAILABLE all the same.
            if (n == unlockedLevels || (special && i >= unlockedLevels)) {
                card.levelStatus->text = "AVAILABLE";
                if (card.levelNo) card.levelNo->color = availableColor;
                if (card.backgroundImage) card.backgroundImage->sprite = availableSprite;
            } else {
                Show(card.filledStars, true);
                card.levelStatus->text = "CLEARED";
                if (card.levelNo) card.levelNo->color = clearedColor;
                if (card.backgroundImage) card.backgroundImage->sprite = clearedSprite;
            }
        } else {
            if (card.levelBtn) card.levelBtn->interactable = false;
            if (!card.levelStatus) continue;
            card.levelStatus->text.clear();
            if (card.levelNo) card.levelNo->color = lockedColor;
            if (card.backgroundImage) card.backgroundImage->sprite = lockedSprite;
            // The picture's own lock stands in for the one on the plain locked face.
            if (card.backgroundImage && card.lockBadge && card.lockBadge->activeSelf() && lockedPictureSprite)
                card.backgroundImage->sprite = lockedPictureSprite;
        }
    }
}

// The medal's value is the index into medalSprites, so the sprites must stand in the order of the
// enum. The slot for None is read too, before the test, and must exist. None, or a medal without a
// sprite, hides the badge, the icon and the letter together.
void Vorn_LevelSelection::ShowMedal(LevelCard& card, Medal medal) const {
    const auto& sprite = medalSprites[static_cast<std::size_t>(medal)];
    bool shown = medal != Medal::None && sprite;
    if (GameObject* badge = card.medalBadge.get()) badge->SetActive(shown);
    if (Image* icon = card.medalIcon.get()) {
        icon->gameObject().SetActive(shown);
        if (shown) {
            icon->sprite = sprite;
            icon->color = Medals::Colour(medal);
        }
    }
    if (Text* letter = card.medalLetter.get()) {
        letter->gameObject().SetActive(shown);
        letter->text = shown ? Medals::Letter(medal) : std::string();
        letter->color = Medals::Colour(medal);
    }
}

void Vorn_LevelSelection::ShowLook(LevelCard& card, int i, bool open) const {
    const int mode = GameManager::Instance().currentMode;
    // Stays null when the mode or the level has no entry in cardLooks; the card then shows no
    // picture, no lock badge and no difficulty.
    const CardLook* look = nullptr;
    if (mode >= 0 && mode < static_cast<int>(cardLooks.size()) && i < static_cast<int>(cardLooks[mode].size()))
        look = &cardLooks[static_cast<std::size_t>(mode)][static_cast<std::size_t>(i)];
    const bool pictured = look && look->picture;
    if (Image* picture = card.rendererImage.get()) {
        picture->gameObject().SetActive(pictured);
        if (pictured) {
            picture->sprite = look->picture;
            // A locked level shows what is to come, dimmed under its lock.
            picture->color = open ? glm::vec4(1) : glm::vec4(0.42f, 0.44f, 0.5f, 1);
        }
    }
    Show(card.lockBadge, pictured && !open);
    // The number's and the best score's backings show only under a text.
    for (Text* text : {card.levelNo.get(), card.bestStunt.get()})
        if (text)
            if (auto* back = text->gameObject().GetComponent<Image>()) back->SetEnabled(!text->text.empty());
    const bool rated = look && look->difficulty;
    if (Text* label = card.levelDifficulty.get()) label->text = rated ? LevelDifficulty::Label(*look->difficulty) : "";
    if (GameObject* pips = card.difficultyPips.get()) {
        pips->SetActive(rated);
        const int filled = rated ? LevelDifficulty::TierOf(*look->difficulty).pips : 0;
        Transform& t = pips->transform();
        // With a tier of 2 pips and 3 children, the first two get pipSprite and the third
        // emptyPipSprite.
        for (int k = 0; k < t.childCount(); ++k)
            if (auto* pip = t.GetChild(k)->gameObject().GetComponent<Image>())
                pip->sprite = k < filled ? pipSprite : emptyPipSprite;
    }
}

// A normal level opens with the mode's counter; a bought special level opens with its purchase.
bool Vorn_LevelSelection::CardOpen(int i) const {
    // This also closes special levels not yet bought: with 10 normal levels and 2 bought,
    // playableLevels is 12, so index 12 stays closed whatever the counter says. An index that gets
    // past this line and lies beyond the normal levels has therefore been bought.
    if (i >= playableLevels) return false;
    if (normalLevels > 0 && i >= normalLevels) return true;
    return i < unlockedLevels;
}

// Clamped because the saved count may lie outside the levels this scene offers. As purchases go in
// order, the result is both the number owned and the index of the next level for sale.
int Vorn_LevelSelection::SpecialBought() const {
    return std::clamp(SaveData::Instance().EventsUnlocked, 0, static_cast<int>(specialLevelProps.size()));
}

void Vorn_LevelSelection::SelectMode(int indexValue) {
    GameManager::Instance().currentMode = indexValue;
    const SaveData& save = SaveData::Instance();
    // Both arrays are in mode order, 0 to 3, the same numbering ModeScene uses; a new mode needs
    // an entry in each.
    int counts[] = {gtPlayableLevels, megaPlayableLevels, imposiblePlayableLevels, multiPlayableLevels};
    int counters[] = {save.GTLevelsUnlocked, save.MegaLevelsUnlocked, save.ImpossibleLevelsUnlocked,
                      save.MultiplayerLevelsUnlocked};
    if (indexValue >= 0 && indexValue <= 3) {
        normalLevels = counts[indexValue];
        // playableLevels ends after the bought special levels and shownLevels after all of them:
        // 10 normal levels with 2 of 3 bought give 12 and 13, so the last card is visible but
        // locked.
        playableLevels = normalLevels + SpecialBought();
        shownLevels = normalLevels + static_cast<int>(specialLevelProps.size());
        unlockedLevels = counters[indexValue];
    }
    if (Text* name = levelSelectionUI.modeName.get())
        name->text =
            indexValue >= 0 && indexValue < static_cast<int>(std::size(kModeNames)) ? kModeNames[indexValue] : "";
    // Both redraws read the mode and the counts, so they come after the assignments above.
    CheckLevelStatus();
    CheckSkyStatus();
    Show(levelSelectionUI.modePanel, false);
    PlaySound(soundProps.defaultBtnSFX);
}

void Vorn_LevelSelection::CheckSkyStatus() {
    for (auto& ref : skyInfo) {
        if (!ref) continue;
        SkyInfo& sky = *ref;
        int need = sky.LevelToUnlock(GameManager::Instance().currentMode);
        // Winning the mode's last level raises the counter to one past its levels, and no further:
        // a sky that asks for more could never open, so it opens with that last win.
        if (normalLevels > 0 && need > normalLevels + 1) {
            // Logged before need is lowered, so the message gives the figure the sky itself asks
            // for. The difference of the two addresses is the sky's place in the list.
            Engine::Current().log.Warning("sky " + std::to_string(&ref - skyInfo.data()) + " asks for level " +
                                          std::to_string(need - 1) + " of a mode with " + std::to_string(normalLevels) +
                                          "; it opens after the last one");
            // With 10 levels, a sky that asks for 15 gets 11 here, and its label then names level
            // 10.
            need = normalLevels + 1;
        }
        // need is the counter value that opens the sky: with need 6 and a counter of 5 it is
        // locked and reads "Unlocks After Level 5", and a counter of 6 opens it.
        bool locked = need > unlockedLevels;
        if (sky.unlockInfo) {
            sky.unlockInfo->SetEnabled(locked);
            // The counter reaches the count when the level before it is won: that is the level
            // to name. Naming the count itself told the player one level too many.
            if (locked) sky.unlockInfo->text = "Unlocks After Level " + std::to_string(need - 1);
        }
        if (sky.skyBtn) sky.skyBtn->interactable = !locked;
    }
}

void Vorn_LevelSelection::SelectSky(int skyIndex) {
    GameManager::Instance().selectedSky = skyIndex;
    Show(levelSelectionUI.skyPanel, false);
    PlayLevel();
}

void Vorn_LevelSelection::PlayLevel() {
    Show(iconAd1, false);
    PlaySound(soundProps.nextBtnSFX);
    GameManager& gm = GameManager::Instance();
    // The pick is held in this behaviour until now, so choosing a card and stepping back leaves
    // GameManager's level as it was. Levels count from 0 here, unlike the numbers on the cards.
    gm.selectedLevel = selectedLevel;
    SceneChange::Begin(levelSelectionUI.barFill, levelSelectionUI.loadingPanel, {});
    Vorn_AdsManager::HideBanner();
    SendEvent("level_selection_completed", "completed");
    if (auto scene = ModeScene(gm.currentMode))
        StartRoutine(LoadScene(std::string(SceneName(*scene))), "LoadScene");
    else
        Engine::Current().log.Warning("PlayLevel: no gameplay scene for mode " + std::to_string(gm.currentMode));
}

// Takes the name by value, because the routine goes on after the call that starts it has returned,
// and a reference to the caller's temporary string would dangle by then.
Routine Vorn_LevelSelection::LoadScene(std::string loadScene) {
    // Made first and awaited by name: GCC 12 destroys the temporaries of a co_await expression twice
    // when the routine is stopped while it waits, and these hold Refs.
    Routine load = SceneChange::LoadScene(std::move(loadScene), SceneChange::kMenuDelay, levelSelectionUI.barFill);
    co_await load;
}

void Vorn_LevelSelection::BackBtn() {
    PlaySound(soundProps.backBtnSFX);
    Show(levelSelectionUI.loadingPanel, true);
    Vorn_AdsManager::HideBanner();
    SendEvent("level_selection_to_player_selection", "completed");
    StartRoutine(LoadScene(std::string(SceneName(PreviousScene))), "LoadScene");
}

// Undoes one step per call, checking in this order: the unlock panel, the sky panel, then the
// return to the mode panel, and only from there out of the scene. Without a mode panel the last
// step leaves directly. While the loading panel is up nothing happens, so a scene change under way
// is not followed by another.
void Vorn_LevelSelection::StepBack() {
    LevelSelectionUI& u = levelSelectionUI;
    auto isOpen = [](const Ref<GameObject>& o) { return o && o->activeSelf(); };
    if (isOpen(u.loadingPanel)) return;
    if (isOpen(u.unlockPanel))
        CancleBtn();
    else if (isOpen(u.skyPanel))
        u.skyPanel->SetActive(false);
    else if (u.modePanel && !u.modePanel->activeSelf()) {
        PlaySound(soundProps.backBtnSFX);
        u.modePanel->SetActive(true);
    } else
        BackBtn();
}

// The counterpart of SpecialEvents: each shows its own panel, hides the other's and swaps which of
// the two buttons is visible.
void Vorn_LevelSelection::NormalLevels() {
    PlaySound(soundProps.defaultBtnSFX);
    Show(levelSelectionUI.normalLevelPanel, true);
    Show(levelSelectionUI.specialLevelPanel, false);
    Show(levelSelectionUI.eventsBtn, true);
    Show(levelSelectionUI.levelsBtn, false);
}

void Vorn_LevelSelection::SpecialEvents() {
    PlaySound(soundProps.defaultBtnSFX);
    if (levelSelectionUI.totalCoins) {
        // The label's parent may be switched off, and a text under an inactive parent would not be
        // seen.
        if (Transform* parent = levelSelectionUI.totalCoins->transform().parent()) parent->gameObject().SetActive(true);
        levelSelectionUI.totalCoins->text = std::to_string(SaveData::Instance().Coins);
    }
    Show(levelSelectionUI.normalLevelPanel, false);
    Show(levelSelectionUI.specialLevelPanel, true);
    Show(levelSelectionUI.eventsBtn, false);
    Show(levelSelectionUI.levelsBtn, true);
}

// Leaves one button at most that can be pressed, the next level in order: with 2 bought, entries 0
// and 1 are owned, 2 is for sale and 3 onward must wait. Once all are bought, none can be pressed.
void Vorn_LevelSelection::RefreshSpecialButtons() {
    int bought = SpecialBought();
    for (int i = 0; i < static_cast<int>(specialLevelProps.size()); ++i) {
        SpecialLevelProperties& s = specialLevelProps[static_cast<std::size_t>(i)];
        s.isLocked = i >= bought;
        if (s.gamelLevel) s.gamelLevel->interactable = i == bought;
    }
}

void Vorn_LevelSelection::UnlockBtn(int levelIndex) {
    PlaySound(soundProps.defaultBtnSFX);
    if (levelIndex < 0 || levelIndex >= static_cast<int>(specialLevelProps.size())) {
        Engine::Current().log.Warning("UnlockBtn: no special level " + std::to_string(levelIndex));
        return;
    }
    // RefreshSpecialButtons already disables the other buttons; this test keeps the order of
    // purchase for a call that arrives by another way.
    if (levelIndex != SpecialBought()) {
        Engine::Current().log.Info(levelIndex < SpecialBought() ? "Special level already unlocked"
                                                                : "Unlock the earlier special levels first");
        return;
    }
    if (levelSelectionUI.notEnoughCoins) levelSelectionUI.notEnoughCoins->SetEnabled(false);
    // Only the choice is remembered and its price shown here; the coins are taken in
    // PurchaseWithCoins.
    lockedLevelIndex = levelIndex;
    Show(levelSelectionUI.unlockPanel, true);
    if (levelSelectionUI.unlockCoinsLabel)
        levelSelectionUI.unlockCoinsLabel->text =
            std::to_string(specialLevelProps[static_cast<std::size_t>(levelIndex)].unlockCoins);
}

void Vorn_LevelSelection::PurchaseWithCoins() {
    if (levelSelectionUI.notEnoughCoins) levelSelectionUI.notEnoughCoins->SetEnabled(false);
    PlaySound(soundProps.buyingBtnSFX);
    // Tested again at the moment of paying: after a purchase SpecialBought has moved one past
    // lockedLevelIndex, so a second press on the same offer takes no more coins.
    if (lockedLevelIndex < 0 || lockedLevelIndex >= static_cast<int>(specialLevelProps.size()) ||
        lockedLevelIndex != SpecialBought())
        return;
    int price = specialLevelProps[static_cast<std::size_t>(lockedLevelIndex)].unlockCoins;
    SaveData& save = SaveData::Instance();
    // Coins equal to the price are enough: 500 coins buy a level that costs 500 and leave 0.
    if (save.Coins < price) {
        if (levelSelectionUI.notEnoughCoins) levelSelectionUI.notEnoughCoins->SetEnabled(true);
        Engine::Current().log.Info("Not Enough Coins");
        return;
    }
    Show(levelSelectionUI.unlockPanel, false);
    // Raised before the lines below, because SpecialBought reads it for the new playableLevels and
    // for the buttons.
    save.EventsUnlocked += 1;
    save.Coins -= price;
    if (levelSelectionUI.totalCoins) levelSelectionUI.totalCoins->text = std::to_string(save.Coins);
    int mode = GameManager::Instance().currentMode;
    int counts[] = {gtPlayableLevels, megaPlayableLevels, imposiblePlayableLevels, multiPlayableLevels};
    // With 10 normal levels and a third special one just bought this gives 13. shownLevels needs
    // no change, as it counts the special levels whether bought or not. At 0 there is no count to
    // bring up to date, and SelectMode will include the purchase when it works one out.
    if (mode >= 0 && mode <= 3 && playableLevels > 0) playableLevels = counts[mode] + SpecialBought();
    // Passes the one active button on to the next special level; the call after it opens the card
    // of the level just bought.
    RefreshSpecialButtons();
    CheckLevelStatus();
    // Paid for now, so written now: a game closed on this screen must not lose the purchase.
    StartRoutine(DeferredSave::delaySave(), "delaySave");
}

// lockedLevelIndex keeps its value, but UnlockBtn sets it anew before it shows the panel again.
void Vorn_LevelSelection::CancleBtn() {
    PlaySound(soundProps.defaultBtnSFX);
    Show(levelSelectionUI.unlockPanel, false);
}

// Works with the counts SelectMode last set: the coins are read from the save again, the mode's
// progress counter is not.
void Vorn_LevelSelection::UpdateStatus() {
    if (levelSelectionUI.totalCoins) levelSelectionUI.totalCoins->text = std::to_string(SaveData::Instance().Coins);
    CheckLevelStatus();
}

// Turns the chosen entry green and the others white. An index outside the list, such as -1,
// matches nothing and so turns them all white.
void Vorn_LevelSelection::SetColors(int selectedIndex) {
    for (std::size_t i = 0; i < normalLevelProps.size(); ++i) {
        if (!normalLevelProps[i].gamelLevel) continue;
        if (auto* image = normalLevelProps[i].gamelLevel->gameObject().GetComponent<Image>())
            image->color = static_cast<int>(i) == selectedIndex ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 1, 1, 1);
    }
}

void Vorn_LevelSelection::PromoBtn() {
    StoreLinks::Open(StoreLinks::StorePage(StoreLinks::Get().gamePackageId), "PromoBtn");
}

void Vorn_LevelSelection::ShowAds(PlaceholderName id) {
    // The instance may be null, so it is tested before it is asked; without it no ad is requested.
    if (AdsRemoteConfigManager::Instance && AdsRemoteConfigManager::Instance->CanShowInterstitialAd(id))
        Vorn_AdsManager::ShowInterstitial(id, "MyLevelSelection");
}

}  // namespace vorn

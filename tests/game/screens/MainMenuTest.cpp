// The main menu: profile name, settings put back, volume on later screens, daily-reward claims,
// the offer coins and the reset.
#include <gtest/gtest.h>

#include <array>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/presentation/SoundManager.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/DailyRewardWindow.h"
#include "game/screens/Vorn_MainMenu.h"
#include "game/screens/Vorn_PlayerSelection.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Loads the real menu scene instead of building a menu by hand, so a test sees the labels, pills
// and panels as the scene wires them. A test that cares what the menu shows on opening fills
// SaveData first and calls Open afterwards.
class MainMenu : public test::GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        GameManager::Instance().Initialized = true;
    }
    // Can be called again within one test, as the table tests do: menu and window are looked up
    // anew after each load, so a pointer taken before the call must not be used after it. Returns
    // void because gtest's fatal assertions need that.
    void Open() {
        SceneManager::LoadScene("MyMainMenu");
        Frames(2);
        menu = FindObjectOfType<Vorn_MainMenu>();
        window = FindObjectOfType<DailyRewardWindow>();
        ASSERT_TRUE(menu && window);
    }
    Vorn_MainMenu* menu = nullptr;
    DailyRewardWindow* window = nullptr;
};

// An empty field gives the default name, while two spaces count as a name and are stored as typed.
// The cases share one open menu, so the empty one follows RIDER and shows that the default
// replaces an earlier name rather than leaving it.
TEST_F(MainMenu, ProfileNameInUpperCaseOrPlayerName) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"rider", "RIDER"}, {"", "Player Name"}, {"  ", "  "}, {"Max7", "MAX7"}};
    Open();
    for (const Case& c : cases) {
        menu->ShowProfile();
        menu->menu_UI.inputName->SetText(c.typed);
        menu->CreateProfile();
        EXPECT_EQ(SaveData::Instance().ProfileName, c.stored);
        EXPECT_EQ(menu->menu_UI.profileName->text, c.stored);
        EXPECT_TRUE(SaveData::Instance().ProfileCreated);
        EXPECT_TRUE(menu->menu_UI.menuPanel->activeSelf());
        EXPECT_FALSE(menu->menu_UI.profilePanel->activeSelf());
    }
    // The file is written with a delay of about 0.2 s, so time has to pass before reading it. It
    // then holds the name from the last case.
    Advance(0.25);
    EXPECT_EQ(SavedFile()["ProfileName"], "MAX7");
}

// Upper case by the Unicode tables, not only A-Z; the limit counts letters, and a byte that is not
// UTF-8 becomes U+FFFD rather than half a letter.
TEST_F(MainMenu, ProfileNameUpperCasesEveryLetterAndCountsLetters) {
    // Some literals are split in two because a hex escape swallows every hex digit after it: in
    // "\xB1and" the letter a would become part of the escape.
    struct Case {
        std::string typed, stored;
    } cases[] = {
        {"jos\xC3\xA9", "JOS\xC3\x89"},  // josé
        {"\xC3\xB1"
         "and\xC3\xBA",
         "\xC3\x91"
         "AND\xC3\x9A"},  // ñandú
        {"\xD0\xBC\xD0\xB8\xD1\x80", "\xD0\x9C\xD0\x98\xD0\xA0"},  // мир
        {"jos\xE9", "JOS\xEF\xBF\xBD"},  // a Latin-1 byte
    };
    for (const Case& c : cases) EXPECT_EQ(Vorn_MainMenu::ProfileNameFor(c.typed), c.stored) << c.typed;
    // Seventeen two-byte letters make 34 bytes, and the result keeps sixteen letters in 32 bytes.
    // A limit of 16 bytes would have left only eight letters.
    std::string seventeen;
    for (int i = 0; i < 17; ++i) seventeen += "\xC3\xA9";
    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += "\xC3\x89";
    EXPECT_EQ(Vorn_MainMenu::ProfileNameFor(seventeen), sixteen) << "16 letters, 32 bytes";
}

// Each ON/OFF pill toggles its setting as the button beside it does, and vibration shows its state.
TEST_F(MainMenu, SettingsPillsToggleAndShowEverySetting) {
    Open();
    // The pills sit in the settings panel, open as the player sees them.
    GameObject::Find("ShowSettingsPanel")->GetComponent<Button>()->onClick.Invoke();
    Settings_Props& sp = menu->settingsProps;
    struct Case {
        Ref<GameObject> on, off;
        // A pointer to member lets one loop read and check three different settings through
        // SaveData::Instance().*c.field.
        bool SaveData::*field;
    } cases[] = {
        {sp.soundOn, sp.soundOff, &SaveData::isSound},
        {sp.musicOn, sp.musicOff, &SaveData::isMusic},
        {sp.vibrationOn, sp.vibrationOff, &SaveData::isVibration},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.on && c.off);
        SCOPED_TRACE(c.on->name);
        // Read instead of assumed, so the test holds whichever way a setting starts. The pill
        // clicked below is the one on show: the ON pill if the setting is true, the OFF pill
        // otherwise.
        bool before = SaveData::Instance().*c.field;
        EXPECT_EQ(c.on->activeSelf(), before);
        EXPECT_EQ(c.off->activeSelf(), !before);
        auto* pill = (before ? c.on : c.off)->GetComponent<Button>();
        ASSERT_NE(pill, nullptr) << "the pill is a control";
        pill->onClick.Invoke();
        EXPECT_EQ(SaveData::Instance().*c.field, !before);
        EXPECT_EQ(c.on->activeSelf(), !before);
        EXPECT_EQ(c.off->activeSelf(), before);
    }
}

// The menu's title pops in when the menu opens; the controls answer at once.
TEST_F(MainMenu, TheTitlePopsInAndTheControlsAreThereAtOnce) {
    SceneManager::LoadScene("MyMainMenu");
    // Long enough for the title to be found, short enough that its scale is still under 0.9. After
    // a further 1.5 s it has settled at 1.
    Frames(2);
    GameObject* title = GameObject::Find("gameTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_LT(title->transform().localScale().x, 0.9f) << "still popping";
    EXPECT_TRUE(GameObject::Find("PlayBtn")) << "play is active";
    Advance(1.5);
    EXPECT_NEAR(title->transform().localScale().x, 1, 1e-3f);
    EXPECT_TRUE(GameObject::Find("gameSubtitle"));
}

// The card tells what the next claim gives, not the balance.
TEST_F(MainMenu, TheDailyCardShowsTheDaysReward) {
    // The balance is unlike either reward, so a card that showed the balance would fail. The claim
    // adds day 1's 500 to it, which gives the 1734 checked at the end.
    SaveData::Instance().Coins = 1234;
    Open();
    Text* card = GameObject::Find("dailyCoins")->GetComponent<Text>();
    EXPECT_EQ(card->text, "+500") << "day 1 of content/daily_rewards.json";
    window->ClaimRewardBtn();
    EXPECT_EQ(card->text, "+200") << "day 2 next";
    EXPECT_EQ(menu->menu_UI.totalCoins->text, "1734");
}

// Whatever changes the balance, every coin label of the menu shows the new one by the next frame.
TEST_F(MainMenu, EveryCoinLabelShowsTheBalanceAfterAReset) {
    SaveData::Instance().Coins = 50;
    Open();
    // Hands the window a reward directly, without going through the claim button or the reward
    // list: 50 + 250 = 300.
    window->OnClaim(3, {250, "Coins", "shape:coin"});
    EXPECT_EQ(window->totalCoins->text, "300");
    menu->ResetSaveData();
    Frames(1);
    EXPECT_EQ(window->totalCoins->text, "0");
    EXPECT_EQ(menu->menu_UI.totalCoins->text, "0");
    SaveData::Instance().Coins = 77;  // changed from outside the menu's own code
    Frames(1);
    EXPECT_EQ(window->totalCoins->text, "77");
    EXPECT_EQ(menu->menu_UI.totalCoins->text, "77");
}

// CANCEL treats the settings differently: music returns to its value from before the toggle, in
// the save and in the group volume, while vibration keeps the change.
TEST_F(MainMenu, HideSettingsPopupRestoresRecordedMusicAndSavesIt) {
    Open();
    menu->ShowSettingsPanel();
    menu->AdjustMusic();
    EXPECT_FALSE(SaveData::Instance().isMusic);
    EXPECT_EQ(engine.audio.groupVolume(AudioGroup::Music), 0);
    menu->AdjustVibration();
    menu->HideSettingsPopup();
    EXPECT_TRUE(SaveData::Instance().isMusic);
    EXPECT_EQ(engine.audio.groupVolume(AudioGroup::Music), 1);
    // The two steps straddle the save delay: at 0.1 s the file is still empty, at 0.25 s it has
    // been written.
    Advance(0.1);
    EXPECT_EQ(SavedText(), "") << "not before 0.2 s";
    Advance(0.15);
    EXPECT_EQ(SavedFile()["isMusic"], true);
    EXPECT_EQ(SavedFile()["isVibration"], false) << "vibration keeps its new value";
}

// Sound off mutes the effects of this and later screens, never the music; CANCEL puts it back,
// DONE keeps it, and it is in the save file. Muted means heard through a group at volume 0.
TEST_F(MainMenu, SoundToggleMutesEffectsNotMusicAndIsSaved) {
    // Returns the counts in the order effects, muted effects, music, muted music. Whatever is not
    // in the Music group counts as an effect, UI clicks included, and a source's own mute flag
    // counts as muted just like a group volume of 0.
    auto effectsAndMusic = [this] {
        int effects = 0, mutedEffects = 0, music = 0, mutedMusic = 0;
        for (AudioSource* s : FindObjectsOfType<AudioSource>(true)) {
            bool isMusic = s->group == AudioGroup::Music;
            bool muted = s->mute || engine.audio.groupVolume(s->group) == 0;
            (isMusic ? music : effects) += 1;
            (isMusic ? mutedMusic : mutedEffects) += muted ? 1 : 0;
        }
        return std::array<int, 4>{effects, mutedEffects, music, mutedMusic};
    };
    Open();
    menu->ShowSettingsPanel();
    menu->AdjustSound();
    EXPECT_FALSE(SaveData::Instance().isSound);
    EXPECT_FALSE(menu->settingsProps.soundOn->activeSelf());
    EXPECT_TRUE(menu->settingsProps.soundOff->activeSelf());
    auto a = effectsAndMusic();
    // The counts must be above zero first, or the comparison of muted with total would pass as 0
    // == 0 on a screen without sources.
    EXPECT_GT(a[0], 0);
    EXPECT_GT(a[2], 0) << "the menu has music";
    EXPECT_EQ(a[1], a[0]) << "every effect muted";
    EXPECT_EQ(a[3], 0) << "the music plays on";
    menu->HideSettingsPopup();  // CANCEL
    EXPECT_TRUE(SaveData::Instance().isSound);
    EXPECT_EQ(effectsAndMusic()[1], 0);
    EXPECT_TRUE(menu->settingsProps.soundOn->activeSelf());

    // The second round leaves out HideSettingsPopup, since that call would restore the sound. The
    // toggle therefore stands when the file is read and the next scene loads.
    menu->ShowSettingsPanel();
    menu->AdjustSound();  // and DONE, which only closes
    Advance(0.25);
    EXPECT_EQ(SavedFile()["isSound"], false);
    SceneManager::LoadScene("MyPlayerSelection");
    Frames(2);
    a = effectsAndMusic();
    EXPECT_GT(a[0], 0);
    EXPECT_EQ(a[1], a[0]) << "a later screen opens with its effects muted";
    EXPECT_EQ(a[3], 0);
}

TEST_F(MainMenu, MusicOffKeepsTheMusicSilentOnLaterScreensAndOnlyTheMusic) {
    Open();
    // Toggled once, and not touched again while three other screens load, so the silence has to
    // carry over by itself.
    menu->AdjustMusic();
    for (const char* scene : {"MySplashScreen", "MyPlayerSelection", "MyLevelSelection"}) {
        SceneManager::LoadScene(scene);
        Frames(3);
        EXPECT_EQ(engine.audio.groupVolume(AudioGroup::Music), 0) << scene;
        EXPECT_EQ(engine.audio.groupVolume(AudioGroup::UI), 1) << scene << ": the clicks stay";
        // The listener's overall volume stays at 1, which shows that the silence comes from the
        // Music group alone.
        EXPECT_EQ(AudioListener::volume(), 1) << scene;
    }
}

TEST_F(MainMenu, SelectAvatarIgnoresIndicesOutsideTheList) {
    Open();
    menu->SelectAvatar(2);
    EXPECT_EQ(SaveData::Instance().SelectedAvatar, 2);
    EXPECT_EQ(menu->menu_UI.profileImg->sprite, menu->playerAvatars[2]);
    // One index below the list and two past its end. A valid choice was made before, so a bad
    // index must leave 2 in place, not fall back to 0.
    for (int bad : {-1, 4, 100}) {
        menu->SelectAvatar(bad);
        EXPECT_EQ(SaveData::Instance().SelectedAvatar, 2);
    }
}

// A returning player sees the saved name and avatar; a reset goes back to the defaults.
TEST_F(MainMenu, ShowsTheSavedProfileOnOpeningAndTheDefaultsAfterAReset) {
    // The last case has a saved avatar index outside the list: the picture falls back to avatar 0,
    // but the saved name is still shown.
    struct Case {
        bool created;
        int avatar;
        const char* name;
        const char* shown;
        int shownAvatar;
    } cases[] = {{true, 2, "RIDER", "RIDER", 2}, {false, 0, "", "Player Name", 0}, {true, 99, "MAX", "MAX", 0}};
    for (const Case& c : cases) {
        SaveData& save = SaveData::Instance();
        save.ProfileCreated = c.created;
        save.ProfileName = c.name;
        save.SelectedAvatar = c.avatar;
        Open();
        EXPECT_EQ(menu->menu_UI.profileName->text, c.shown) << c.name;
        EXPECT_EQ(menu->menu_UI.ReplaceableAvatar->sprite, menu->playerAvatars[static_cast<std::size_t>(c.shownAvatar)])
            << c.name;
    }
    // Avatar 3 differs from the default 0, and the name is still MAX from the last case, so the
    // reset has both to undo.
    SaveData::Instance().SelectedAvatar = 3;
    Open();
    menu->ResetSaveData();
    EXPECT_EQ(menu->menu_UI.profileName->text, "Player Name");
    EXPECT_EQ(menu->menu_UI.ReplaceableAvatar->sprite, menu->playerAvatars[0]);
}

// The vehicles drive with the layout the settings show: after a restart and after CANCEL.
TEST_F(MainMenu, TheDrivingLayoutFollowsTheSavedControls) {
    struct Case {
        bool saved;
        MobileController kind;
    } cases[] = {{false, MobileController::SteeringWheel}, {true, MobileController::TouchScreen}};
    for (const Case& c : cases) {
        // Starts from the layout opposite to the saved one, so the check after Open passes only if
        // opening the menu applies the save.
        VehicleSettings::Instance().mobileController =
            c.saved ? MobileController::SteeringWheel : MobileController::TouchScreen;
        SaveData::Instance().isRightControls = c.saved;
        Open();
        EXPECT_EQ(VehicleSettings::Instance().mobileController, c.kind) << c.saved;
        menu->ShowSettingsPanel();
        // Picks the side that is not saved, so that CANCEL has a change to undo.
        if (c.saved)
            menu->LeftControls();
        else
            menu->RightControls();
        menu->HideSettingsPopup();
        EXPECT_EQ(VehicleSettings::Instance().mobileController, c.kind) << "CANCEL puts the layout back";
    }
}

// The records start out locked, so an unlocked one after a claim was opened by that claim.
std::vector<PlayerProps> Records(int n) {
    std::vector<PlayerProps> r(static_cast<std::size_t>(n));
    for (auto& p : r) p.isLocked = true;
    return r;
}

TEST_F(MainMenu, DailyRewardDaysUnlockVehicles) {
    // Day 2 opens index 1 with three records but not with two, day 10 opens index 3 with five but
    // not with four, day 15 opens all of them, and day 7 opens none.
    struct Case {
        int day;
        int records;
        std::vector<bool> locked;
    } cases[] = {
        {2, 3, {true, false, true}},           {2, 2, {true, true}},
        {10, 4, {true, true, true, true}},     {10, 5, {true, true, true, false, true}},
        {15, 4, {false, false, false, false}}, {7, 5, {true, true, true, true, true}},
    };
    Open();
    window->vehicles.clear();  // the rule on the records alone; the showroom's vehicles come below
    for (const Case& c : cases) {
        // Fresh records and coins for each case, so unlocks do not carry over and the balance is
        // 10 + 250 = 260 each time.
        SaveData::Instance().Players = Records(c.records);
        SaveData::Instance().Coins = 10;
        window->OnClaim(c.day, {250, "Coins", "shape:circle"});
        std::vector<bool> locked;
        for (auto& p : SaveData::Instance().Players) locked.push_back(p.isLocked);
        EXPECT_EQ(locked, c.locked) << "day " << c.day << " with " << c.records;
        EXPECT_EQ(SaveData::Instance().Coins, 260);
        EXPECT_EQ(window->rewardText->text, "You got 250 Coins!");
        EXPECT_EQ(window->totalCoins->text, "260");
        EXPECT_TRUE(window->rewardPanel->activeSelf());
    }
    Advance(0.25);
    EXPECT_EQ(SavedFile()["Coins"], 260);
}

// A new player who claims before ever opening the showroom still gets the vehicle the day
// promises: the records are made from the showroom's vehicles first, and the showroom shows it.
TEST_F(MainMenu, DailyRewardUnlocksVehiclesBeforeTheShowroomWasOpened) {
    // Index 0 is unlocked on days 2 and 10 as well, because the records made from the showroom's
    // vehicles start with the first one open. An empty list means that the file holds no records.
    struct Case {
        int day;
        std::vector<bool> locked;
    } cases[] = {
        {2, {false, false, true, true, true, true}},
        {10, {false, true, true, false, true, true}},
        {15, {false, false, false, false, false, false}},
        {3, {}},  // coins only: no records are needed yet
    };
    for (const Case& c : cases) {
        SaveData::Instance().Players.clear();
        Open();
        ASSERT_EQ(window->vehicles.size(), 6u);
        window->OnClaim(c.day, {200, "Coins", "shape:circle"});
        Advance(0.25);
        std::vector<bool> locked;
        // Kept in a local so that the parsed file outlives the loop over its Players.
        const auto file = SavedFile();
        for (const auto& p : file["Players"]) locked.push_back(p["isLocked"].get<bool>());
        EXPECT_EQ(locked, c.locked) << "day " << c.day;
        if (c.locked.empty()) continue;
        // The name shows that the record was filled from the showroom's vehicle and is not a blank
        // one.
        EXPECT_EQ(SaveData::Instance().Players[1].playerName, "ROCK CRAWLER");
        SceneManager::LoadScene("MyPlayerSelection");
        Frames(2);
        auto* showroom = FindObjectOfType<Vorn_PlayerSelection>();
        ASSERT_TRUE(showroom);
        for (int i = 0; i < 6; ++i) {
            showroom->ScrollSelect(i);
            // The next button is active only for an unlocked vehicle, so it serves to read the
            // lock state as the player meets it.
            EXPECT_EQ(showroom->uIElements.nextBtn->gameObject().activeSelf(), !c.locked[static_cast<std::size_t>(i)])
                << "day " << c.day << " vehicle " << i;
        }
    }
}

TEST_F(MainMenu, DailyRewardBelowOneGrantsNothing) {
    Open();
    SaveData::Instance().Players = Records(5);
    SaveData::Instance().Coins = 10;
    Advance(0.3);  // the opening save is done
    // Day 15 opens every vehicle when the amount is positive, so a record still locked here shows
    // that an amount of 0 holds back the unlocks too. The text then leaves out the number.
    window->OnClaim(15, {0, "a Lucky Star", ""});
    EXPECT_EQ(window->rewardText->text, "You got a Lucky Star!");
    EXPECT_EQ(SaveData::Instance().Coins, 10);
    EXPECT_TRUE(SaveData::Instance().Players[0].isLocked);
    std::string before = SavedText();
    // Longer than the save delay, so a save started by the claim would have reached the file by
    // now.
    Advance(0.3);
    EXPECT_EQ(SavedText(), before) << "nothing saved";
}

TEST_F(MainMenu, ClaimButtonClaimsOncePerDay) {
    Open();
    EXPECT_EQ(window->dayText->text, "Day 1");
    int coins = SaveData::Instance().Coins;
    window->ClaimRewardBtn();
    EXPECT_GT(SaveData::Instance().Coins, coins);
    int after = SaveData::Instance().Coins;
    EXPECT_FALSE(window->ClaimReward->interactable);
    EXPECT_EQ(window->dayText->text, "Day 2 tomorrow") << "not a day that looks open";
    // Calls the method directly, past the disabled button, so the claim itself has to refuse a
    // second time on the same day.
    window->ClaimRewardBtn();
    EXPECT_EQ(SaveData::Instance().Coins, after);
}

// The attention sweep crosses the screen and leaves the card where it was.
TEST_F(MainMenu, TheDailyCardComesBackAfterItsSweep) {
    Open();
    Transform& card = menu->dailyRewardContent->transform();
    // A copy, not a reference, because the card moves during the sweep and is compared with where
    // it started.
    const glm::vec3 rest = card.localPosition();
    menu->dailyRewards();
    Advance(1);
    EXPECT_LT(card.localPosition().x, rest.x - 400) << "it sweeps";
    Advance(3.2);
    EXPECT_NEAR(card.localPosition().x, rest.x, 0.01f);
    EXPECT_EQ(card.localPosition().y, rest.y);
}

TEST_F(MainMenu, OfferCoinsAddThousandAndSave) {
    SaveData::Instance().Coins = 5;
    Open();
    EXPECT_EQ(menu->menu_UI.totalCoins->text, "5");
    // Adds 1000 to the balance and updates the label within the call, with no frame in between.
    // The file follows after the save delay.
    menu->UpdateStatus();
    EXPECT_EQ(menu->menu_UI.totalCoins->text, "1005");
    Advance(0.25);
    EXPECT_EQ(SavedFile()["Coins"], 1005);
}

TEST_F(MainMenu, ResetInstallsANewGameOnDisk) {
    SaveData::Instance().Coins = 700;
    SaveData::Instance().GTLevelsUnlocked = 6;
    Open();
    // Lets the old game reach the disk first, so that the reset has something to overwrite there.
    Advance(0.3);
    ASSERT_EQ(SavedFile()["Coins"], 700);
    menu->ShowResetConfirm();
    EXPECT_TRUE(menu->menu_UI.resetConfirmPanel->activeSelf());
    menu->ResetSaveData();
    EXPECT_EQ(SaveData::Instance().Coins, 0);
    // Read with no time passed: unlike the other changes, a reset writes the file at once.
    EXPECT_EQ(SavedFile()["Coins"], 0);
    EXPECT_EQ(SavedFile()["GTLevelsUnlocked"], 1);
    EXPECT_EQ(menu->menu_UI.totalCoins->text, "0");
}

TEST_F(MainMenu, PlayLoadsVehicleSelectionAfterOneSecond) {
    Open();
    menu->PlayBtn();
    EXPECT_TRUE(menu->menu_UI.loadingPanel->activeSelf());
    // The loading panel shows at once, but the scene changes only after the delay: still the menu
    // at 0.9 s, the vehicle selection by 1.2 s.
    Advance(0.9);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyMainMenu");
    Advance(0.3);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyPlayerSelection");
}

}  // namespace
}  // namespace vorn

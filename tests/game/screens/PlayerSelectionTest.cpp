// Vehicle selection: record synchronisation, coin label, buying, wrapping, leaving.
#include <gtest/gtest.h>

#include "engine/scenes/SceneLoader.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/Vorn_PlayerSelection.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Checks the vehicle selection screen against the saved record, mostly on a small scene built by
// Open rather than the game's own. Open fills the screen with five vehicles, lets the test adjust
// them, then runs one frame, in which the screen matches its vehicles with the saved players and
// picks the one to show. The tests then call the screen's button methods and compare three places
// that have to agree: the screen, GameManager's selected player and SaveData, which reaches the
// file only after a short delay.
class PlayerSelection : public test::GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        GameManager::Instance().Initialized = true;
    }
    // A screen of the test's own with five vehicles priced 100 each, vehicle 0 owned.
    void Open(std::function<void(Vorn_PlayerSelection&)> configure = {}) {
        Build("TestPlayerSelection", [&] {
            screen = GameObject::Create("Vorn_PlayerSelection").AddComponent<Vorn_PlayerSelection>();
            for (int i = 0; i < 5; ++i) {
                PlayerProperties p;
                p.playerName = "CAR" + std::to_string(i);
                // The stats grow with the index so that each vehicle can be told apart: vehicle 2
                // gets health 30, damage 15 and range 9.
                p.playerHealth = 10 * (i + 1);
                p.playerDamage = 5 * (i + 1);
                p.playerRange = 3 * (i + 1);
                p.isLocked = i != 0;
                p.unlockCoins = 100;
                screen->playerProps.push_back(p);
            }
            coins = GameObject::Create("totalCoins").AddComponent<Text>();
            screen->uIElements.totalCoins = coins;
            // Runs last inside the build, so it finds all five vehicles in place, and its changes
            // are there before the first frame.
            if (configure) configure(*screen);
        });
        Frame();
    }
    Vorn_PlayerSelection* screen = nullptr;
    Text* coins = nullptr;
};

TEST_F(PlayerSelection, SynchronisesThreeSavedRecordsWithFiveVehicles) {
    auto& saved = SaveData::Instance().Players;
    // The lock states are the reverse of the designer's for vehicles 0 and 1: record 0 is locked
    // and record 1 is open. A lock taken from the wrong side would therefore show up.
    for (int i = 0; i < 3; ++i) saved.push_back({"OLD" + std::to_string(i), 1, 2, 3, i != 1});
    Open([](Vorn_PlayerSelection& s) { s.playerProps[2].updateNow = true; });
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_EQ(saved[0], (PlayerProps{"OLD0", 1, 2, 3, true})) << "saved stats stay";
    EXPECT_EQ(saved[1].isLocked, false) << "saved lock state stays";
    EXPECT_EQ(saved[2], (PlayerProps{"CAR2", 30, 15, 9, true})) << "updateNow pushes name and stats, keeps the lock";
    EXPECT_EQ(saved[3], (PlayerProps{"CAR3", 40, 20, 12, true})) << "added from the designer values";
    EXPECT_EQ(saved[4].playerName, "CAR4");
    EXPECT_EQ(screen->playerProps[0].playerName, "OLD0") << "records copied back";
    EXPECT_FALSE(screen->playerProps[1].isLocked);
    // Long enough to pass the 0.2 s delay before the save is written.
    Advance(0.25);
    EXPECT_EQ(SavedFile()["Players"].size(), 5u);
}

TEST_F(PlayerSelection, CoinLabelAndPurchaseAtAndBelowThePrice) {
    struct Case {
        int coins;
        bool bought;
        const char* label;
    } cases[] = {{100, true, "000"}, {99, false, "99"}, {250, true, "150"}};
    for (const Case& c : cases) {
        // A fresh record for each case. Saved locks win over the designer's, so vehicle 1, bought
        // in the first case, would otherwise still be owned in the 99 coin case.
        SaveData::instance = std::make_shared<SaveData>();
        SaveData::Instance().Coins = c.coins;
        Open();
        screen->SelectVehicle(1);
        screen->BuyBtn();
        EXPECT_EQ(!screen->playerProps[1].isLocked, c.bought) << c.coins;
        EXPECT_EQ(!SaveData::Instance().Players[1].isLocked, c.bought);
        // With a price of 100, a balance of 100 leaves 0, shown as "000"; 99 buys nothing and
        // stays; 250 leaves 150.
        EXPECT_EQ(coins->text, c.label);
    }
    // The file is expected to hold the last case, 150 coins with vehicle 1 owned.
    Advance(0.1);
    EXPECT_EQ(SavedText(), "") << "not saved before 0.2 s";
    Advance(0.15);
    EXPECT_FALSE(SavedFile()["Players"][1]["isLocked"]);
    EXPECT_EQ(SavedFile()["Coins"], 150);
}

TEST_F(PlayerSelection, ZeroBalanceShowsThreeZeros) {
    // Zero and below give three zeros, but a positive balance is not padded: 5 gives "5", not
    // "005".
    for (auto [balance, text] : {std::pair{0, "000"}, {-3, "000"}, {5, "5"}})
        EXPECT_EQ(Vorn_PlayerSelection::CoinsText(balance), text);
}

// The showroom opens on the chosen vehicle when the player owns it, else on the first.
TEST_F(PlayerSelection, OpensOnTheChosenVehicle) {
    struct Case {
        int chosen;
        bool owned;
        int shown;
    } cases[] = {{3, true, 3}, {3, false, 0}, {9, true, 0}, {0, true, 0}};
    for (const Case& c : cases) {
        // Without this the locks saved by the case before would override the ones set below, and
        // vehicle 3 would still be owned in the second case.
        SaveData::Instance().Players.clear();
        GameManager::Instance().selectedPlayer = c.chosen;
        Open([&](Vorn_PlayerSelection& s) {
            for (std::size_t i = 0; i < s.playerProps.size(); ++i) {
                // Vehicle 0 is owned in each case, so there is something to fall back on. A choice
                // of 9 matches no vehicle and leaves only vehicle 0 open.
                s.playerProps[i].isLocked = !(i == 0 || (c.owned && static_cast<int>(i) == c.chosen));
                s.playerProps[i].playerObject = &GameObject::Create("model" + std::to_string(i));
            }
        });
        EXPECT_EQ(screen->playerCounter, c.shown) << "chosen " << c.chosen;
        // The fallback is written back too, so the game does not go on with a vehicle that is
        // locked or does not exist.
        EXPECT_EQ(GameManager::Instance().selectedPlayer, c.shown);
        EXPECT_TRUE(screen->playerProps[static_cast<std::size_t>(c.shown)].playerObject->activeSelf());
    }
}

TEST_F(PlayerSelection, SelectVehicleWrapsBothWays) {
    Open();
    // The argument is a step, not an index: from 0, a step of -1 lands on 4, the last of five, and
    // +1 returns to 0.
    screen->SelectVehicle(-1);
    EXPECT_EQ(screen->playerCounter, 4);
    EXPECT_EQ(GameManager::Instance().selectedPlayer, 4);
    screen->SelectVehicle(1);
    EXPECT_EQ(screen->playerCounter, 0);
    screen->ScrollSelect(9);
    EXPECT_EQ(screen->playerCounter, 0) << "out of range ignored";
}

TEST_F(PlayerSelection, BackLeavesAtOncePlayAfterOneSecond) {
    Open();
    screen->BackBtn();
    Frame();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyMainMenu");
    // Back has already left the test's own scene, so the real one is loaded and its screen looked
    // up; the fixture's screen pointer belongs to the old scene.
    SceneManager::LoadScene("MyPlayerSelection");
    Frames(2);
    auto* s = FindObjectOfType<Vorn_PlayerSelection>();
    ASSERT_TRUE(s);
    s->PlayLevel();
    EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
    Advance(0.9);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyPlayerSelection");
    Advance(0.3);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyLevelSelection");
}

TEST_F(PlayerSelection, StatsLabelsAndBarsGlide) {
    Image* bar = nullptr;
    Text* speed = nullptr;
    Open([&](Vorn_PlayerSelection& s) {
        bar = GameObject::Create("healthFill").AddComponent<Image>();
        speed = GameObject::Create("speedText").AddComponent<Text>();
        s.playerStats.healthFill = bar;
        s.playerStats.speedText = speed;
    });
    EXPECT_EQ(speed->text, "110km/h");
    // The label is right after the first frame, but the bar needs time to glide to its value, 0.1
    // for vehicle 0 with health 10.
    Advance(3);
    EXPECT_NEAR(bar->fillAmount(), 0.1f, 0.01f);
}

}  // namespace
}  // namespace vorn

// The offer wall on the main menu: no video before the 2 s sample, the rewards by type.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scenes/SceneLoader.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/Vorn_MainMenu.h"
#include "game/screens/Vorn_OfferWall.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Loads the real main menu and drives its offer wall through the first offer, index 0. Presses and
// finished videos are triggered by direct calls, with no ad manager, and the outcome is read from
// the coins, the button's visibility and the calls its Animator recorded.
class OfferWall : public test::GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        GameManager::Instance().Initialized = true;
        SceneManager::LoadScene("MyMainMenu");
        Frames(2);
        wall = FindObjectOfType<Vorn_OfferWall>();
        ASSERT_TRUE(wall);
        animator = wall->videosProperties[0].AdVideoBtn->GetComponent<Animator>();
    }
    bool PlayedNoVideo() const {
        for (const auto& c : animator->calls())
            if (c.name == "NoVideoAnim") return true;
        return false;
    }
    Vorn_OfferWall* wall = nullptr;
    Animator* animator = nullptr;
};

TEST_F(OfferWall, WithoutAVideoAPressPlaysNoVideoAnim) {
    ASSERT_TRUE(wall->videosProperties[0].AdVideoBtn->Click());
    EXPECT_TRUE(PlayedNoVideo());
    Advance(2.1);
    EXPECT_FALSE(wall->isVideo) << "no ad manager, no video";
}

TEST_F(OfferWall, RewardsByType) {
    struct Case {
        RewardType type;
        int coins;
        bool visible;
    } cases[] = {
        {RewardType::coinsBoost, 1000, true}, {RewardType::revivePlayer, 0, true}, {RewardType::skipLevel, 0, false}};
    for (const Case& c : cases) {
        // Shows the offer again, so the visible column tells what this reward alone did to the
        // button.
        wall->EnableOfferWalls();
        SaveData::Instance().Coins = 0;
        // One button takes each type in turn, and rewardIndex 0 points the reward at it. Of the
        // three, coinsBoost alone pays coins and skipLevel alone hides the button.
        wall->videosProperties[0].rewardType = c.type;
        wall->rewardIndex = 0;
        wall->RewardedVideoCompleted();
        EXPECT_EQ(SaveData::Instance().Coins, c.coins);
        EXPECT_EQ(wall->videosProperties[0].AdVideoBtn->gameObject().activeSelf(), c.visible);
    }
}

TEST_F(OfferWall, TheSampledVideoIsUsedUpByTheFirstPress) {
    wall->isVideo = true;
    wall->ShowRewardedVideo(0);
    EXPECT_FALSE(wall->isVideo);
    // Has to come before the second press, because PlayedNoVideo searches all the recorded calls.
    EXPECT_FALSE(PlayedNoVideo());
    wall->ShowRewardedVideo(0);
    EXPECT_TRUE(PlayedNoVideo());
}

}  // namespace
}  // namespace vorn

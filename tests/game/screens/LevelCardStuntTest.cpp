// Level cards show the best stunt score kept for the level in the shown mode.
#include <gtest/gtest.h>

#include "engine/scenes/SceneLoader.h"
#include "game/core/GameManager.h"
#include "game/core/LevelRecords.h"
#include "game/core/SaveData.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/Vorn_LevelSelection.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Offers stunt scores to the level records, opens the level selection scene and reads the score
// label of single cards as the mode is switched. The scores are offered before the scene loads,
// and a mode must be selected before the labels are read.
class LevelCardStunts : public test::GameFixture {};

TEST_F(LevelCardStunts, OpenCardsShowTheModesBestStuntScore) {
    RegisterGameScenes(engine);
    GameManager::Instance().Initialized = true;
    SaveData::Instance().GTLevelsUnlocked = 3;
    SaveData::Instance().MegaLevelsUnlocked = 3;
    // Arguments are mode, card index from 0, and score.
    LevelRecords::Instance().OfferStuntScore(0, 1, 2300);
    LevelRecords::Instance().OfferStuntScore(1, 0, 450);
    // With the counter at 3, cards 0 to 2 are open, so index 5 is locked.
    LevelRecords::Instance().OfferStuntScore(0, 5, 900);  // a locked card keeps it hidden
    SceneManager::LoadScene("MyLevelSelection");
    Frames(2);
    auto* screen = FindObjectOfType<Vorn_LevelSelection>();
    ASSERT_TRUE(screen);
    auto best = [&](int i) { return screen->levelCards[static_cast<std::size_t>(i)]->bestStunt->text; };
    screen->SelectMode(0);
    EXPECT_EQ(best(0), "");
    EXPECT_EQ(best(1), "BEST 2300");
    EXPECT_EQ(best(5), "");
    screen->SelectMode(1);
    EXPECT_EQ(best(0), "BEST 450");
    // This card is open but has no score in mode 1; the 2300 from mode 0 must not linger.
    EXPECT_EQ(best(1), "");
}

}  // namespace
}  // namespace vorn

// Coins, unlocks and result panels at the end of a level.
#include <gtest/gtest.h>

#include "game/gameplay/GameplayFixture.h"

namespace vorn {
namespace {

using test::GameplayFixture;

// Plays a level through the fixture, ends it with a win or a failure, and checks what reaches the
// saved coins, the unlock counters, the analytics events and the panels. The inputs of the coin
// sum are set between Play and the call that ends the level, because the sum is worked out in that
// call. Coins change at once, while the panel after LevelComplete waits for a delay that Advance
// has to run through.
class RewardFlow : public GameplayFixture {};

// coinsAfter is the whole balance and shown is this play's share, so the two differ only in the
// row where coinsBefore is not zero: 10 + 49 = 59.
struct BonusCase {
    const char* name;
    int minutes, seconds;  // left on the clock
    int kills, objectives;
    int coinsBefore;
    bool win;
    int coinsAfter;
    const char* shown;  // the play's coins on the result text
};

// The time bonus is floor((seconds left - 1) / limit * timeReward). With 60 of 120 s left that is
// floor(59 / 120 * 100) = 49, on top of 200 for the win. Three kills at 10 and two objectives at 5
// add 40 more, which gives 289. With nothing left the floor of -0.83 is -1, so a win pays 199 and
// a failure 50 - 1 = 49.
TEST_F(RewardFlow, BonusesOfTimeKillsAndObjectivesAddToTheLevelReward) {
    for (BonusCase c : {
             BonusCase{"worked example", 0, 60, 0, 0, 0, true, 249, "249"},
             BonusCase{"kills and objectives", 0, 60, 3, 2, 0, true, 289, "289"},
             BonusCase{"late failure", 0, 0, 0, 0, 10, false, 59, "49"},
             BonusCase{"late, nothing to lose", 0, 0, 0, 0, 0, true, 199, "199"},
         }) {
        SCOPED_TRACE(c.name);
        Play(2, 0, [](Gameplay_Level_Props& l, int) {
            l.isTimeBased = true;
            l.timeInSeconds = 120;
            l.timeReward = 100;
            l.isKillingIncluded = true;
            l.perKillReward = 10;
            l.isObjecttiveIncluded = true;
            l.perObjectiveReward = 5;
        });
        SaveData::Instance().Coins = c.coinsBefore;
        GameManager::Instance().totalKills = c.kills;
        GameManager::Instance().objectivesAchieved = c.objectives;
        gc->totalMinutes = c.minutes;
        gc->totalSeconds = c.seconds;
        c.win ? gc->LevelComplete() : gc->LevelFailed();
        EXPECT_EQ(SaveData::Instance().Coins, c.coinsAfter);
        auto& text = c.win ? gc->gameplay_UI.levelCompleteCoins : gc->gameplay_UI.levelFailedCoins;
        EXPECT_EQ(text->text, c.shown);
        // The total is written to levelCompleteTotal after a failure too, unlike the play's coins,
        // which have a text for each outcome.
        EXPECT_EQ(gc->gameplay_UI.levelCompleteTotal->text, std::to_string(c.coinsAfter));
    }
}

TEST_F(RewardFlow, ANegativeTimeBonusNeverTakesTheBalanceBelowZero) {
    Play(2, 0, [](Gameplay_Level_Props& l, int) {
        l.isTimeBased = true;
        l.timeInSeconds = 10;
        l.timeReward = 500;
        // Without a lose reward nothing offsets the penalty: 20 + 0 - 50 would be -30, and the
        // balance stops at 0.
        l.loseReward = 0;
    });
    SaveData::Instance().Coins = 20;
    gc->totalMinutes = 0;
    gc->totalSeconds = 0;  // T = floor(-1 / 10 * 500) = -50
    gc->LevelFailed();
    EXPECT_EQ(SaveData::Instance().Coins, 0);
}

// level counts from 0 and the event name from 1, so level 4 reports level_5. The counter holds how
// many levels are open: at 5, level 4 is the highest open one and winning it gives 6, while level
// 2 at a counter of 6 is a replay and leaves it alone.
struct UnlockCase {
    int level;
    int counterBefore;
    int counterAfter;
    const char* event;
};

TEST_F(RewardFlow, CompletingTheHighestOpenLevelOpensTheNextOneAndIsSaved) {
    for (UnlockCase c :
         {UnlockCase{4, 5, 6, "gt_stunts_level_5_completed"}, UnlockCase{2, 6, 6, "gt_stunts_level_3_completed"}}) {
        SCOPED_TRACE(c.level);
        SaveData::Instance().GTLevelsUnlocked = c.counterBefore;
        Play(0, c.level, {}, 8);
        gc->LevelComplete();
        Advance(1.3);
        EXPECT_EQ(SaveData::Instance().GTLevelsUnlocked, c.counterAfter);
        EXPECT_TRUE(Shown(gc->gameplay_UI.levelCompletePanel));
        EXPECT_EQ(SavedFile()["GTLevelsUnlocked"], c.counterAfter);
        auto names = Events();
        EXPECT_NE(std::find(names.begin(), names.end(), c.event), names.end());
        EXPECT_TRUE(LogHas("After Completion"));
    }
}

// Winning the last level counts like any other win (what opens after it, a sky, must be reachable),
// and still sends the mode event alone and shows the game-complete panel; a replay counts nothing.
TEST_F(RewardFlow, TheLastLevelOfAModeSendsTheModeEventAndCountsTheWin) {
    for (auto [before, after] : {std::pair{3, 4}, std::pair{4, 4}}) {
        SCOPED_TRACE(before);
        SaveData::Instance().MegaLevelsUnlocked = before;
        // Index 2 of 3 levels is the last. The counter may go one past the number of levels, to 4,
        // which is how a finished mode differs from one whose last level is merely open.
        Play(1, 2, {}, 3);
        gc->LevelComplete();
        Advance(1.3);
        EXPECT_TRUE(Shown(gc->gameplay_UI.gameCompletePanel));
        EXPECT_FALSE(Shown(gc->gameplay_UI.levelCompletePanel));
        EXPECT_EQ(SaveData::Instance().MegaLevelsUnlocked, after);
        EXPECT_EQ(SavedFile()["MegaLevelsUnlocked"], after);
        auto names = Events();
        EXPECT_NE(std::find(names.begin(), names.end(), "mega_ramp_mode_completed"), names.end());
        EXPECT_EQ(std::find(names.begin(), names.end(), "mega_ramp_level_3_completed"), names.end());
    }
}

TEST_F(RewardFlow, TheEndPauseWaitsInScaledTime) {
    Play(2, 0, {}, 3);
    gc->LevelComplete();
    gc->PauseGame();
    // Three seconds would be more than enough for the panel if the delay ran in real time, since
    // 1.05 s bring it up after resuming.
    Advance(3);
    EXPECT_FALSE(Shown(gc->gameplay_UI.levelCompletePanel));
    gc->ResumeGame();
    Advance(1.05);
    EXPECT_TRUE(Shown(gc->gameplay_UI.levelCompletePanel));
}

TEST_F(RewardFlow, DoublingGrantsThePlaysCoinsAgainAndAFailureHasNoneToDouble) {
    Play(2, 0);
    gc->LevelComplete();
    EXPECT_EQ(gc->gameplay_UI.levelCompleteCoins->text, "200");
    gc->DoubleYourReward();
    EXPECT_EQ(SaveData::Instance().Coins, 400);
    EXPECT_EQ(gc->gameplay_UI.levelCompleteCoins->text, "400");
    EXPECT_EQ(gc->gameplay_UI.totalCoins->text, "400");

    // Starting again from zero lets the failure's 50 coins show on their own.
    SaveData::Instance().Coins = 0;
    Play(2, 0);
    gc->LevelFailed();
    EXPECT_EQ(SaveData::Instance().Coins, 50);
    // Doubling adds totalReward once more, so a failure that leaves it at 0 makes the call below
    // change nothing.
    EXPECT_EQ(gc->totalReward, 0);
    gc->DoubleYourReward();
    EXPECT_EQ(SaveData::Instance().Coins, 50);
}

TEST_F(RewardFlow, WithoutARewardedInterstitialTheOfferGoesStraightToTheResult) {
    Play(2, 0);
    // LevelComplete is not called here, so the flag that marks the win is set by hand. No time is
    // advanced either: the result panel must be open when StartCountdownPanel returns.
    gc->isLevelComplete = true;
    gc->StartCountdownPanel();
    EXPECT_FALSE(Shown(gc->CountdownForRewardedInterAd));
    EXPECT_TRUE(Shown(gc->gameplay_UI.levelCompletePanel));
}

}  // namespace
}  // namespace vorn

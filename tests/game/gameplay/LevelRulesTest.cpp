// The rules of one play: each outcome is paid and reported once, however revives and failures
// follow each other; the clock runs only while the play is undecided and reads the time left
// correctly; time-up is final; the coin labels follow the balance.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/gameplay/GameplayFixture.h"

namespace vorn {
namespace {

using test::GameplayFixture;

class LevelRules : public GameplayFixture {
protected:
    int Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    void Timed(int seconds, int chances = 0) {
        Play(2, 0, [seconds, chances](Gameplay_Level_Props& l, int) {
            l.isTimeBased = true;
            l.timeInSeconds = seconds;
            l.failOnTimeUp = true;
            l.survivalChances = chances;
            l.loseReward = 50;
        });
    }
    const std::string& Clock() const { return gc->gameplay_UI.levelTime->text; }
};

TEST_F(LevelRules, ARevivedPlayThatFailsAgainPaysTheLoseRewardOnceAndReportsTheFailureOnce) {
    Play(2, 0, [](Gameplay_Level_Props& l, int) { l.survivalChances = 0; });
    gc->CheckLevelStatus();  // no chances: failed
    Advance(1.2);
    EXPECT_EQ(SaveData::Instance().Coins, 50);
    gc->RevivePlayer();  // the video on the revive offer
    EXPECT_TRUE(Shown(controls));
    gc->CheckLevelStatus();  // and a second failure
    Advance(1.2);
    EXPECT_TRUE(Shown(gc->gameplay_UI.levelFailPanel));
    EXPECT_EQ(SaveData::Instance().Coins, 50);
    EXPECT_EQ(gc->gameplay_UI.levelFailedCoins->text, "50");
    EXPECT_EQ(gc->gameplay_UI.levelFailTotal->text, "50");
    auto names = Events();
    EXPECT_EQ(Count(names, "impossible_level_1_failed"), 1);
    // Driving on after a second revive and winning still pays the win, once.
    gc->RevivePlayer();
    gc->LevelComplete();
    gc->LevelComplete();
    Advance(1.2);
    EXPECT_EQ(SaveData::Instance().Coins, 250);
    names = Events();
    EXPECT_EQ(Count(names, "impossible_level_1_completed"), 1);
    EXPECT_EQ(Count(names, "impossible_level_1_failed"), 1);
}

TEST_F(LevelRules, TimeUpIsFinalNoReviveBringsTheCarBackAndNoWinFollows) {
    Timed(3);
    gc->StartPlaying();
    Advance(3.1);
    ASSERT_TRUE(GameManager::Instance().showStats);
    EXPECT_EQ(SaveData::Instance().Coins, 50);
    Advance(1.2);
    ASSERT_TRUE(Shown(gc->gameplay_UI.levelFailPanel));
    gc->RevivePlayer();  // however the reward arrives
    EXPECT_FALSE(Shown(controls));
    EXPECT_TRUE(Shown(gc->gameplay_UI.levelFailPanel));
    gc->LevelComplete();  // the finish line crossed after the time
    Advance(1.2);
    EXPECT_EQ(SaveData::Instance().Coins, 50);
    EXPECT_EQ(SaveData::Instance().ImpossibleLevelsUnlocked, 1);
    auto names = Events();
    EXPECT_EQ(Count(names, "impossible_level_1_failed"), 1);
    EXPECT_EQ(Count(names, "impossible_level_1_completed"), 0);
}

TEST_F(LevelRules, TheClockStopsAtTheFinish) {
    Timed(5);
    gc->StartPlaying();
    Advance(2.05);
    ASSERT_EQ(Clock(), "00 : 03");
    gc->LevelComplete();
    Advance(10);
    EXPECT_EQ(Clock(), "00 : 03");  // the tick goes with the count
    EXPECT_FALSE(GameManager::Instance().showStats);
    EXPECT_TRUE(Shown(gc->gameplay_UI.levelCompletePanel));
    EXPECT_FALSE(Shown(gc->gameplay_UI.levelFailPanel));
}

TEST_F(LevelRules, TheClockHoldsFromAFailureThroughTheReviveOfferAndRunsOnAfterARevive) {
    Timed(10);
    gc->StartPlaying();
    Advance(2.05);
    ASSERT_EQ(Clock(), "00 : 08");
    gc->CheckLevelStatus();  // no chances: failed, the offer would be up now
    Advance(5);
    EXPECT_EQ(Clock(), "00 : 08");
    gc->RevivePlayer();
    Advance(0.9);
    EXPECT_EQ(Clock(), "00 : 08");
    Advance(0.2);
    EXPECT_EQ(Clock(), "00 : 07");
}

TEST_F(LevelRules, TheClockReadsTheTimeLeftAcrossAMinute) {
    Timed(62);
    EXPECT_EQ(Clock(), "01 : 02");
    gc->StartPlaying();
    const double start = Now();
    int second = 0;
    for (const char* shows : {"01 : 01", "01 : 00", "00 : 59", "00 : 58"}) {
        ++second;
        Advance(start + second - 0.05 - Now());
        EXPECT_NE(Clock(), shows) << "before the second is up";
        Advance(0.1);
        EXPECT_EQ(Clock(), shows);
    }
}

TEST_F(LevelRules, EveryCoinLabelFollowsTheBalance) {
    SaveData::Instance().Coins = 1000;
    Play(2, 0, [](Gameplay_Level_Props& l, int) { l.survivalChances = 0; });
    EXPECT_EQ(gc->gameplay_UI.totalCoins->text, "1000");
    gc->CheckLevelStatus();
    Frame();
    EXPECT_EQ(gc->gameplay_UI.totalCoins->text, "1050");
    EXPECT_EQ(gc->gameplay_UI.levelFailTotal->text, "1050");
    SaveData::Instance().Coins += 24;  // the offer wall, or any other payer
    Frame();
    for (auto* t : {&gc->gameplay_UI.totalCoins, &gc->gameplay_UI.levelFailTotal, &gc->gameplay_UI.levelCompleteTotal,
                    &gc->gameplay_UI.gameCompleteTotal})
        EXPECT_EQ((*t)->text, "1074") << (*t)->gameObject().name;
}

TEST_F(LevelRules, ChancesLeftCountDownWithTheRevives) {
    Play(2, 0, [](Gameplay_Level_Props& l, int) { l.survivalChances = 2; });
    EXPECT_EQ(gc->ChancesLeft(), 2);
    gc->CheckLevelStatus();
    EXPECT_EQ(gc->ChancesLeft(), 1);
    Advance(4.2);
    gc->CheckLevelStatus();
    EXPECT_EQ(gc->ChancesLeft(), 0);
    Advance(4.2);
    gc->CheckLevelStatus();
    EXPECT_EQ(gc->ChancesLeft(), 0);
}

}  // namespace
}  // namespace vorn

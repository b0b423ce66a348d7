// Stunts in the real gameplay scene: the pop-up and the running score as a stunt lands, and at the
// result the coins (paid once), the tally on the panel, the best score in the records file and the
// "stunt_score" event.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Rumble.h"
#include "engine/storage/Files.h"
#include "game/core/LevelRecords.h"
#include "game/core/SaveData.h"
#include "game/gameplay/GameplaySessionFixture.h"
#include "game/gameplay/StuntBoard.h"
#include "game/gameplay/StuntTracker.h"

namespace vorn {
namespace {

class StuntBoardTest : public test::GameplaySessionFixture {
protected:
    StuntBoard& Board() {
        auto* b = FindObjectOfType<StuntBoard>();
        EXPECT_NE(b, nullptr);
        return *b;
    }
    static StuntFlight Flight(float air, int backFlips, StuntLanding landing = StuntLanding::Clean) {
        StuntFlight f;
        f.airTime = air;
        f.backFlips = backFlips;
        f.landing = landing;
        return f;
    }
    std::vector<AnalyticsEvent> Sent() {
        Advance(0.7);
        analytics->Settle();
        return analytics->Events();
    }
};

TEST_F(StuntBoardTest, ThePlayersCarReportsToTheScenesBoard) {
    Vorn_GameController& gc = Open(0, 0);
    ASSERT_TRUE(gc.activeCar);
    auto* tracker = gc.activeCar->GetComponent<StuntTracker>();
    ASSERT_NE(tracker, nullptr);
    Frame();
    EXPECT_EQ(tracker->board.get(), &Board());
    EXPECT_EQ(gc.stuntBoard.get(), &Board());
    EXPECT_EQ(tracker->detector().rules().pointsPerCoin, Board().rules.pointsPerCoin);
}

TEST_F(StuntBoardTest, ALandedStuntPopsUpForTwoSecondsAndAddsToTheRunningScore) {
    Open(0, 0);
    WaitForHandOver();
    StuntBoard& board = Board();
    EXPECT_FALSE(board.stuntPopup->activeSelf());
    EXPECT_EQ(board.stuntScore->text, "STUNTS 0");
    board.OnStunt(Flight(1.5f, 2));
    EXPECT_TRUE(board.stuntPopup->activeSelf());
    EXPECT_EQ(board.stuntName->text, "DOUBLE BACKFLIP + 1.5 s AIR \u00d72");
    EXPECT_EQ(board.stuntPoints->text, "+2300");
    EXPECT_EQ(board.stuntScore->text, "STUNTS 2300");
    EXPECT_TRUE(board.stuntSFX->isPlaying());
    Advance(1.9);
    EXPECT_TRUE(board.stuntPopup->activeSelf());
    Advance(0.2);
    EXPECT_FALSE(board.stuntPopup->activeSelf());

    // A crash shows that the stunt is lost and changes nothing.
    board.OnStunt(Flight(1.0f, 1, StuntLanding::Crashed));
    EXPECT_EQ(board.stuntName->text, "CRASHED");
    EXPECT_EQ(board.stuntPoints->text, "STUNT LOST");
    EXPECT_EQ(board.stuntScore->text, "STUNTS 2300");
    EXPECT_TRUE(board.stuntLostSFX->isPlaying());
}

// What the controller was asked to shake, in order.
struct RecordingRumble : RumbleSink {
    struct Shake {
        float low, high;
        int milliseconds;
    };
    std::vector<Shake> shakes;
    void Rumble(float low, float high, int milliseconds) override { shakes.push_back({low, high, milliseconds}); }
};

TEST_F(StuntBoardTest, CrashesHardLandingsAndNitroRumbleOnlyWithVibrationOn) {
    Vorn_GameController& gc = Open(0, 0);
    WaitForHandOver();
    RecordingRumble rumble;
    engine.input.rumbleSink = &rumble;
    StuntBoard& board = Board();
    for (bool on : {true, false}) {
        SaveData::Instance().isVibration = on;
        rumble.shakes.clear();
        board.OnStunt(Flight(1.0f, 1, StuntLanding::Clean));  // a clean landing: no shake
        EXPECT_TRUE(rumble.shakes.empty()) << on;
        board.OnStunt(Flight(1.0f, 1, StuntLanding::Crashed));
        board.OnStunt(Flight(1.0f, 1, StuntLanding::Rough));
        gc.NitroDown();
        gc.NitroUp();
        if (!on) {
            EXPECT_TRUE(rumble.shakes.empty());
            continue;
        }
        ASSERT_EQ(rumble.shakes.size(), 3u);
        // The crash is the hardest and longest; every shake is within the motors' range.
        EXPECT_GT(rumble.shakes[0].low, rumble.shakes[1].low);
        EXPECT_GT(rumble.shakes[0].milliseconds, rumble.shakes[1].milliseconds);
        for (const auto& s : rumble.shakes) {
            EXPECT_GT(s.low + s.high, 0.0f);
            EXPECT_LE(std::max(s.low, s.high), 1.0f);
            EXPECT_GT(s.milliseconds, 0);
        }
    }
    engine.input.rumbleSink = nullptr;
}

TEST_F(StuntBoardTest, TheResultPaysTheStuntCoinsOnceAndKeepsTheBest) {
    Vorn_GameController& gc = Open(0, 0);
    WaitForHandOver();
    StuntBoard& board = Board();
    board.OnStunt(Flight(1.5f, 2));  // 2300 points: 46 coins at 50 points a coin
    SaveData::Instance().Coins = 100;
    const Gameplay_Level_Props* level = gc.Level();
    ASSERT_NE(level, nullptr);
    gc.LevelComplete();
    EXPECT_EQ(board.coinsPaid(), 46);
    EXPECT_EQ(SaveData::Instance().Coins, 100 + level->winReward + 46);
    EXPECT_EQ(board.levelCompleteStunts->text, "STUNTS 2300  +46 COINS");
    EXPECT_EQ(LevelRecords::Instance().Get(0, 0).bestStuntScore, 2300);
    // A second result of the same play (as after a revive by video) pays only what is new.
    int after = SaveData::Instance().Coins;
    EXPECT_EQ(board.PayAtResult(0, 0), 0);
    EXPECT_EQ(SaveData::Instance().Coins, after);
    StuntFlight later = Flight(1.0f, 0);  // 100 more, long after: 2400 points are 48 coins
    later.takeOffAt = 100;
    board.OnStunt(later);
    EXPECT_EQ(board.PayAtResult(0, 0), 2);
    EXPECT_EQ(SaveData::Instance().Coins, after + 2);

    // The event carries the score; the level's own events keep their names and order.
    Advance(gc.GameWinDelay + 0.5);
    std::vector<AnalyticsEvent> sent = Sent();
    std::vector<std::string> scores;
    std::vector<std::string> names;
    for (const auto& e : sent) {
        if (e.name == "stunt_score") {
            EXPECT_EQ(e.parameterName, "stunt_score");
            scores.push_back(e.parameterValue);
        } else {
            names.push_back(e.name);
        }
    }
    EXPECT_EQ(scores, (std::vector<std::string>{"2300", "2300", "2400"}));
    EXPECT_EQ(names, (std::vector<std::string>{"gt_stunts_level_1_started", "gt_stunts_level_1_completed"}));

    // The file beside the save holds the best, and the save file knows nothing of it.
    auto text = ReadFile(folder / "records.json");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"bestStuntScore\": 2400"), std::string::npos);
    EXPECT_EQ(SavedText().find("Stunt"), std::string::npos);
}

TEST_F(StuntBoardTest, ALowerScoreLeavesTheBestAsItWas) {
    LevelRecord r;
    r.bestStuntScore = 5000;
    LevelRecords::Instance().Set(0, 0, r);
    Vorn_GameController& gc = Open(0, 0);
    WaitForHandOver();
    Board().OnStunt(Flight(1.5f, 2));
    gc.LevelFailed();
    EXPECT_EQ(Board().levelFailedStunts->text, "STUNTS 2300  +46 COINS");
    EXPECT_EQ(LevelRecords::Instance().Get(0, 0).bestStuntScore, 5000);
}

}  // namespace
}  // namespace vorn

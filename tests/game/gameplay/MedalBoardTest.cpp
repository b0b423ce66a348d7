// Medals in the real gameplay scene: the level's times from its medal file, the medal a win earns
// by the time the level clock shows, kept in the records file (never lowered by a slower win), and
// the result panels' line and badge.
#include <gtest/gtest.h>

#include "engine/storage/Files.h"
#include "game/core/LevelRecords.h"
#include "game/gameplay/GameplaySessionFixture.h"
#include "game/gameplay/MedalBoard.h"
#include "game/scenes/LevelMedals.h"

namespace vorn {
namespace {

// Every play here goes through the real scene, while LevelRecords outlives the scene: a test can
// put a medal in the records before it opens a level, and the win or failure that follows is
// weighed against it.
class MedalBoardTest : public test::GameplaySessionFixture {
protected:
    // Looked up anew at each call, because each Open brings up a scene with its own board.
    MedalBoard& Board() {
        auto* b = FindObjectOfType<MedalBoard>();
        EXPECT_NE(b, nullptr);
        return *b;
    }
    // One play of GT level 1 with the board's times set, won after `seconds` of driving.
    Vorn_GameController& Win(double seconds, const MedalTimes& times) {
        Vorn_GameController& gc = Open(0, 0);
        // The times go in before the finish is touched, so the win is judged by them and not by
        // the level's medal file.
        Board().times = times;
        WaitForHandOver();
        Advance(seconds);
        DriveInto(gc, "Finish");
        Advance(2.5);
        EXPECT_TRUE(gc.gameplay_UI.levelCompletePanel->activeSelf());
        return gc;
    }
    std::string Line(const Vorn_GameController& gc) const {
        return gc.medalBoard && gc.medalBoard->levelCompleteMedal ? gc.medalBoard->levelCompleteMedal->text : "";
    }
    // Fastest first: author 10, gold 12, silver 15, bronze 20 seconds. A win at 11 is therefore
    // gold, 16 bronze, 9 author, and 21 earns nothing.
    const MedalTimes kTimes{10, 12, 15, 20};
};

TEST_F(MedalBoardTest, TheBoardHasTheLevelsTimesFromItsMedalFile) {
    Vorn_GameController& gc = Open(1, 3);
    ASSERT_TRUE(gc.medalBoard);
    ASSERT_TRUE(gc.medalBoard->times);
    // Compared with what LevelMedals reads for the same level, so new times in the medal file need
    // no change here.
    auto shipped = LevelMedals::For(1, 3);
    ASSERT_TRUE(shipped);
    EXPECT_DOUBLE_EQ(gc.medalBoard->times->author, shipped->author);
    EXPECT_DOUBLE_EQ(gc.medalBoard->times->bronze, shipped->bronze);
    EXPECT_EQ(gc.medalBoard->levelCompleteMedal->gameObject().name, "levelCompleteMedal");
    EXPECT_EQ(gc.medalBoard->levelFailedMedal->gameObject().name, "levelFailedMedal");
    EXPECT_EQ(gc.medalBoard->gameCompleteMedal->gameObject().name, "gameCompleteMedal");
}

TEST_F(MedalBoardTest, AWinEarnsTheMedalOfItsTimeAndShowsTheNextToChase) {
    Vorn_GameController& gc = Win(11, kTimes);
    // The clock the medals judge ran from the hand-over to the finish.
    ASSERT_GE(gc.ElapsedSeconds(), 11);
    // The 2.5 seconds Win waits after the finish must not count: with them the clock would pass 13
    // and the medal would be silver.
    ASSERT_LT(gc.ElapsedSeconds(), 11.5);
    EXPECT_EQ(Board().lastMedal(), Medal::Gold);
    EXPECT_EQ(Line(gc), "GOLD " + Medals::Clock(gc.ElapsedSeconds()) + " \u2014 next: AUTHOR 0:10.00");
    Image* badge = Board().levelCompleteMedalIcon.get();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->gameObject().activeInHierarchy());
    ASSERT_TRUE(badge->sprite);
    EXPECT_EQ(badge->sprite->name, Medals::Shape(Medal::Gold));
    EXPECT_EQ(LevelRecords::Instance().Get(0, 0).medal, "gold");
    // In the records file, not in the save.
    auto records = nlohmann::json::parse(ReadFile(folder / "records.json").value_or(""), nullptr, false);
    // The file names the mode and counts levels from one, so mode 0, level 0 is found under "gt"
    // and "1".
    EXPECT_EQ(records["modes"]["gt"]["1"]["medal"], "gold");
    EXPECT_EQ(SavedText().find("medal"), std::string::npos);
    EXPECT_EQ(SavedText().find("gold"), std::string::npos);
}

TEST_F(MedalBoardTest, ASlowerWinNeverLowersTheMedalAndAFasterOneRaisesIt) {
    // A better medal is already kept, which gives the bronze win below something it could wrongly
    // overwrite.
    LevelRecords::Instance().OfferMedal(0, 0, Medal::Gold);
    Vorn_GameController& slow = Win(16, kTimes);
    EXPECT_EQ(Board().lastMedal(), Medal::Bronze);
    EXPECT_EQ(Line(slow).substr(0, 7), "BRONZE ");
    // The next medal follows from the kept one, not from this run. Gold is kept, so the line names
    // author; going by the bronze just won it would name silver at 0:15.00.
    EXPECT_NE(Line(slow).find("next: AUTHOR 0:10.00"), std::string::npos) << Line(slow);
    EXPECT_EQ(LevelRecords::Instance().Get(0, 0).medal, "gold");

    // The second win opens the level again, so everything read through `slow` has to come before
    // this line.
    Vorn_GameController& fast = Win(9, kTimes);
    EXPECT_EQ(Board().lastMedal(), Medal::Author);
    EXPECT_NE(Line(fast).find("every medal won"), std::string::npos) << Line(fast);
    EXPECT_EQ(LevelRecords::Instance().Get(0, 0).medal, "author");
}

TEST_F(MedalBoardTest, AWinSlowerThanBronzeEarnsNoneAndShowsNoBadge) {
    Vorn_GameController& gc = Win(21, kTimes);
    EXPECT_EQ(Board().lastMedal(), Medal::None);
    EXPECT_EQ(Line(gc).substr(0, 9), "NO MEDAL ");
    EXPECT_NE(Line(gc).find("next: BRONZE 0:20.00"), std::string::npos) << Line(gc);
    EXPECT_FALSE(Board().levelCompleteMedalIcon->gameObject().activeSelf());
    EXPECT_EQ(LevelRecords::Instance().Get(0, 0).medal, "");
}

TEST_F(MedalBoardTest, AFailureShowsTheMedalToChaseAndKeepsNothing) {
    // With silver kept, the medal to chase after the failure is gold, at 12 seconds.
    LevelRecords::Instance().OfferMedal(2, 0, Medal::Silver);
    Vorn_GameController& gc = Open(2, 0);
    Board().times = kTimes;
    Frames(2);
    Press("EnableCameras");
    // One death more than the chances: with 2 chances the deaths numbered 0 and 1 are revived and
    // number 2 fails the level. The wait lets each revive end before the next hit.
    for (int death = 0; death <= gc.Level()->survivalChances; ++death) {
        DriveInto(gc, "DeadZone");
        Advance(4.2);
    }
    ASSERT_TRUE(gc.gameplay_UI.levelFailPanel->activeSelf());
    EXPECT_EQ(Board().levelFailedMedal->text, "next: GOLD 0:12.00");
    EXPECT_FALSE(Board().levelFailedMedalIcon->gameObject().activeSelf());
    EXPECT_EQ(LevelRecords::Instance().Get(2, 0).medal, "silver");
}

TEST_F(MedalBoardTest, ALevelWithoutTimesShowsNoLineAndKeepsNothing) {
    Vorn_GameController& gc = Open(0, 0);
    // Win would set times again, so this play is driven by hand with the board's times emptied.
    Board().times.reset();
    WaitForHandOver();
    DriveInto(gc, "Finish");
    Advance(2.5);
    ASSERT_TRUE(gc.gameplay_UI.levelCompletePanel->activeSelf());
    EXPECT_EQ(Line(gc), "");
    EXPECT_EQ(LevelRecords::Instance().Get(0, 0).medal, "");
}

}  // namespace
}  // namespace vorn

// The replays/ folder: the last runs are kept, the fastest win of a level stays as its best file
// (a slower win leaves it byte for byte), and a file that is not a usable replay is moved aside.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/Files.h"
#include "game/core/LevelRecords.h"
#include "game/core/ReplayFile.h"
#include "game/gameplay/ReplayGhost.h"
#include "game/gameplay/ReplayRecorder.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

class ReplayStore : public test::GameFixture {
protected:
    // LevelRecords is one shared instance, so it is cleared before and after each test. A best
    // time left behind would make the next test's first win look slower than the record.
    void SetUp() override { LevelRecords::Reset(); }
    void TearDown() override {
        LevelRecords::Reset();
        GameFixture::TearDown();
    }

    // Builds a complete run that differs only in result, time and number. All belong to mode 1,
    // level 2, so they compete for the same best file.
    static ReplayRun Run(const std::string& result, double seconds, int n) {
        ReplayRun run;
        run.version = "test";
        run.mode = 1;
        run.level = 2;
        run.time.tick = 0.001;
        // Starting at 10 keeps the seconds at two digits, so names sort in the order of n: run 0
        // ends in 10, run 24 in 34.
        run.recordedAt = "20270101T0000" + std::to_string(10 + n) + "Z";
        run.result = result;
        run.seconds = seconds;
        // A single split at half the time, so a 30 second run is recognised in the records by
        // 15.0.
        run.splits = {seconds / 2};
        run.ticks.assign(60, 17);
        // The hash carries the run's number, and the tests read it back to tell which run a file
        // holds.
        run.hash = std::to_string(n);
        return run;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(ReplayRecorder::Folder()))
            out.push_back(e.path().filename().string());
        // The directory is listed in no fixed order.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string Best() const { return ReplayRecorder::Folder() + "/" + ReplayRecorder::BestFileName(1, 2); }
};

TEST_F(ReplayStore, KeepsTheLastRunsAndTheFastestWinWithItsTimeInTheRecords) {
    // Run 3 is the fastest win; the others are slower wins, failures and quits.
    for (int n = 0; n < ReplayRecorder::kKeepRuns + 5; ++n) {
        // Run 0 wins first, with 40 seconds, so run 3 has to replace an existing best and later
        // wins such as run 6, with 46, must leave it alone.
        const char* result = n % 3 == 0 ? "won" : n % 3 == 1 ? "failed" : "quit";
        ASSERT_FALSE(ReplayRecorder::Store(Run(result, n == 3 ? 30.0 : 40.0 + n, n)).empty());
    }
    std::vector<std::string> names = Names();
    // The extra file is the best one, which is kept beside the last runs and does not count
    // against their limit.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(ReplayRecorder::kKeepRuns) + 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), ReplayRecorder::BestFileName(1, 2)), 1);
    // The oldest five went; the newest stayed.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.find("T000010Z") != std::string::npos; }),
              0);
    // Run 24, the last one stored when kKeepRuns is 20. The number in the name has to move with
    // that constant.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.find("T000034Z") != std::string::npos; }),
              1);

    auto best = ReplayFile::Decode(*ReadFile(Best()), nullptr);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->hash, "3");
    LevelRecord record = LevelRecords::Instance().Get(1, 2);
    ASSERT_TRUE(record.bestTime);
    EXPECT_EQ(*record.bestTime, 30.0);
    EXPECT_EQ(record.splits, std::vector<double>{15.0});
}

TEST_F(ReplayStore, ASlowerWinLeavesTheBestFileByteForByteAndAFasterOneReplacesIt) {
    ASSERT_FALSE(ReplayRecorder::Store(Run("won", 30.0, 0)).empty());
    std::string before = *ReadFile(Best());
    ASSERT_FALSE(ReplayRecorder::Store(Run("won", 30.5, 1)).empty());
    ASSERT_FALSE(ReplayRecorder::Store(Run("failed", 10.0, 2)).empty());  // quicker, but not a win
    EXPECT_EQ(*ReadFile(Best()), before);
    // A hundredth of a second is enough to take the best file over.
    ASSERT_FALSE(ReplayRecorder::Store(Run("won", 29.99, 3)).empty());
    EXPECT_NE(*ReadFile(Best()), before);
    EXPECT_EQ(*LevelRecords::Instance().Get(1, 2).bestTime, 29.99);
}

TEST_F(ReplayStore, DeletingTheBestPromotesTheNextBest) {
    for (int n = 0; n < 3; ++n) ASSERT_FALSE(ReplayRecorder::Store(Run("won", 30.0 + n, n)).empty());
    EXPECT_EQ(ReplayFile::Decode(*ReadFile(Best()), nullptr)->hash, "0");
    ASSERT_TRUE(DeleteFile(Best()));
    // LoadBest is what promotes: with the 30 second file gone, it takes the fastest win left, run
    // 1 with 31, and puts it in the best file's place.
    auto best = ReplayRecorder::LoadBest(1, 2);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->hash, "1");
    EXPECT_EQ(ReplayFile::Decode(*ReadFile(Best()), nullptr)->hash, "1");
    // The record follows the file, even to a slower time; it does not stay at the deleted run's
    // 30.
    EXPECT_EQ(*LevelRecords::Instance().Get(1, 2).bestTime, 31.0);
}

TEST_F(ReplayStore, AnUnusableBestIsMovedAsideAndTheNextTakesItsPlace) {
    for (int n = 0; n < 2; ++n) ASSERT_FALSE(ReplayRecorder::Store(Run("won", 30.0 + n, n)).empty());
    ASSERT_TRUE(WriteFileAtomic(Best(), "torn", nullptr));
    auto best = ReplayRecorder::LoadBest(1, 2);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->hash, "1");
    int aside = 0;
    // Counts only names that begin this way. The level is written from one, so level 2 appears as
    // 03.
    for (const std::string& n : Names()) aside += n.find("best-mega-03.vrr.aside-") == 0;
    EXPECT_EQ(aside, 1);
}

struct SplitCase {
    double delta;
    const char* text;
};

TEST(ReplaySplit, IsSignedToTheHundredth) {
    // The sign is chosen after rounding: -0.004 rounds to zero and reads "+0.00", never "-0.00".
    const SplitCase cases[] = {{-0.404, "-0.40"}, {1.256, "+1.26"},  {0.004, "+0.00"},
                               {-0.004, "+0.00"}, {-12.5, "-12.50"}, {0, "+0.00"}};
    for (const SplitCase& c : cases) EXPECT_EQ(ReplayRecorder::SplitText(c.delta), c.text) << c.delta;
}

TEST(ReplayGhostPose, FollowsThePosesByTimeAndHoldsAtEitherEnd) {
    ReplayGhost ghost;
    ghost.poses = {
        {{0, 0, 0}, glm::quat(1, 0, 0, 0)}, {{10, 0, 0}, glm::quat(1, 0, 0, 0)}, {{10, 0, 10}, glm::quat(1, 0, 0, 0)}};
    // The cases are multiples of the recording interval, so they hold for another interval too.
    const double step = ReplayRun::kPoseEvery;
    struct Case {
        double at;
        glm::vec3 where;
    };
    // Between two poses the position is a straight blend. At 1.25 steps the ghost is a quarter of
    // the way from the second pose to the third: x stays 10 and z is 2.5. Times before the first
    // pose or after the last hold that pose.
    const Case cases[] = {{-1, {0, 0, 0}},
                          {0, {0, 0, 0}},
                          {step / 2, {5, 0, 0}},
                          {step, {10, 0, 0}},
                          {step * 1.25, {10, 0, 2.5f}},
                          {step * 2, {10, 0, 10}},
                          {100, {10, 0, 10}}};
    for (const Case& c : cases) {
        glm::vec3 p = ghost.At(c.at).position;
        EXPECT_NEAR(glm::length(p - c.where), 0.0f, 1e-4f) << c.at;
    }
}

TEST_F(ReplayStore, MovesATornOrForeignFileAsideAndNeverDeletesIt) {
    // The files are planted before the first Store, so the folder has to be made here.
    ASSERT_TRUE(CreateDirectories(ReplayRecorder::Folder()));
    std::string good = ReplayFile::Encode(Run("won", 30.0, 0));
    const std::string torn = ReplayRecorder::Folder() + "/20260101T000000Z-mega-03.vrr";
    const std::string foreign = ReplayRecorder::Folder() + "/20260101T000001Z-mega-03.vrr";
    // Half of a valid file: it begins like a replay and breaks off, unlike the foreign one, which
    // was never a replay.
    ASSERT_TRUE(WriteFileAtomic(torn, good.substr(0, good.size() / 2), nullptr));
    ASSERT_TRUE(WriteFileAtomic(foreign, "a note someone left here", nullptr));
    // Storing any run also checks the files already in the folder. A quit is enough to set that
    // off, and it cannot become the best.
    ASSERT_FALSE(ReplayRecorder::Store(Run("quit", 5.0, 1)).empty());
    EXPECT_FALSE(PathExists(torn));
    EXPECT_FALSE(PathExists(foreign));
    int aside = 0;
    // The old name stays at the front of the new one, so what was moved can still be recognised.
    for (const std::string& n : Names()) aside += n.find(".vrr.aside-") != std::string::npos;
    EXPECT_EQ(aside, 2);
    int told = 0;
    // One log line for each file moved, so the player can learn why a replay is gone from the
    // list.
    for (const std::string& line : LogLines()) told += line.find("is not a usable replay") != std::string::npos;
    EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace vorn

// The records file survives a kill at any moment, as the save file does: a small game process
// keeps new bests over and over and is killed with SIGKILL at random points; every next start
// finds the last finished write or the one under way, never a damaged file, and no temporary file
// once it has started.
//
// VORN_KILL_CYCLES sets the number of kills (scripts/soak runs many more).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <regex>
#include <set>

#include "support/ChildProcess.h"
#include "support/KillCycles.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

struct RecordsReport {
    int best = -1, levels = -1, aside = -1, temps = -1;
};

bool ParseRecordsReport(const std::string& line, RecordsReport& r) {
    static const std::regex re(R"(loaded best=(\d+) levels=(\d+) aside=(\d+) temps=(\d+))");
    std::smatch m;
    if (!std::regex_match(line, m, re)) return false;
    r.best = std::stoi(m[1]);
    r.levels = std::stoi(m[2]);
    r.aside = std::stoi(m[3]);
    r.temps = std::stoi(m[4]);
    return true;
}

TEST(RecordsKill, EveryStartAfterAKillFindsTheOldOrTheNewRecords) {
    test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    std::mt19937 random(27);
    int acknowledged = 0, kills = 0, midWrite = 0, temporariesFound = 0;
    for (int cycle = 0; cycle < test::KillCycles(100); ++cycle) {
        test::ChildProcess child({VORN_RECORDS_CYCLER, dir.path(), "cycle"});
        ASSERT_TRUE(child.started());
        std::string line;
        ASSERT_TRUE(child.ReadLine(line)) << "cycle " << cycle;
        RecordsReport r;
        ASSERT_TRUE(ParseRecordsReport(line, r)) << line;
        SCOPED_TRACE("cycle " + std::to_string(cycle) + ": " + line);
        ASSERT_EQ(r.aside, 0) << "a kill never leaves a file that has to be moved aside";
        ASSERT_TRUE(r.best == acknowledged || r.best == acknowledged + 1) << "acknowledged " << acknowledged;
        if (r.best != acknowledged) ++midWrite;
        temporariesFound += r.temps > 0;
        acknowledged = r.best;

        int writes = std::uniform_int_distribution<int>(0, 4)(random);
        for (int i = 0; i < writes && child.ReadLine(line); ++i) acknowledged = std::stoi(line.substr(6));
        auto spin = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(random));
        for (auto until = std::chrono::steady_clock::now() + spin; std::chrono::steady_clock::now() < until;) {}
        child.Kill();
        while (child.ReadLine(line))
            if (line.starts_with("saved ")) acknowledged = std::stoi(line.substr(6));
        int status = child.Wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the cycler ended on its own: " << status;
        ++kills;
    }
    test::ChildProcess check({VORN_RECORDS_CYCLER, dir.path(), "check"});
    std::string line;
    ASSERT_TRUE(check.ReadLine(line));
    RecordsReport r;
    ASSERT_TRUE(ParseRecordsReport(line, r)) << line;
    EXPECT_GE(r.best, acknowledged);
    EXPECT_EQ(check.Wait(), 0);
    std::set<std::string> left = dir.Entries();
    EXPECT_EQ(left, (std::set<std::string>{"records.json", "records.json.bak", "vornstunts.log"}));
    std::printf(
        "[ kill harness ] %d kills of the records file, %d landed between a write and its report, %d starts "
        "cleaned up temporary files\n",
        kills, midWrite, temporariesFound);
}

}  // namespace
}  // namespace vorn

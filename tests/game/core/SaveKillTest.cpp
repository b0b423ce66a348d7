// Saves survive a kill at any moment: a small game process saves over and over and is killed with
// SIGKILL at random points; every next start must find the state of the last finished save or of
// the one under way, with a valid digest, without falling back to the backup or a new game, and
// with no temporary file left once it has started.
//
// VORN_KILL_CYCLES sets the number of kills (scripts/soak runs many more).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <regex>
#include <set>

#include "engine/storage/Files.h"
#include "support/ChildProcess.h"
#include "support/KillCycles.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

struct Report {
    int coins = -1, prefs = -1, aside = -1, temps = -1;
    bool digestOk = false, backup = true;
};

bool ParseReport(const std::string& line, Report& r) {
    static const std::regex re(
        R"(loaded coins=(\d+) prefs=(\d+) digest=(ok|bad) backup=([01]) aside=(\d+) temps=(\d+))");
    std::smatch m;
    if (!std::regex_match(line, m, re)) return false;
    r.coins = std::stoi(m[1]);
    r.prefs = std::stoi(m[2]);
    r.digestOk = m[3] == "ok";
    r.backup = m[4] == "1";
    r.aside = std::stoi(m[5]);
    r.temps = std::stoi(m[6]);
    return true;
}

TEST(SaveKill, EveryStartAfterAKillFindsTheOldOrTheNewStateWithAValidDigest) {
    test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    std::mt19937 random(12);
    // The last state known to be on disk: reported saved by the killed process, or found by a start.
    int acknowledged = 0, prefsAcknowledged = 0;
    int kills = 0, midCycle = 0, temporariesFound = 0;
    const int cycles = test::KillCycles(150);
    for (int cycle = 0; cycle < cycles; ++cycle) {
        test::ChildProcess child({VORN_SAVE_CYCLER, dir.path(), "cycle"});
        ASSERT_TRUE(child.started());
        std::string line;
        ASSERT_TRUE(child.ReadLine(line)) << "cycle " << cycle;
        Report r;
        ASSERT_TRUE(ParseReport(line, r)) << line;
        SCOPED_TRACE("cycle " + std::to_string(cycle) + ": " + line);
        ASSERT_TRUE(r.digestOk);
        ASSERT_FALSE(r.backup) << "a kill never leaves an unreadable file";
        ASSERT_EQ(r.aside, 0);
        ASSERT_TRUE(r.coins == acknowledged || r.coins == acknowledged + 1) << "acknowledged " << acknowledged;
        ASSERT_TRUE(r.prefs == prefsAcknowledged || r.prefs == acknowledged + 1)
            << "acknowledged " << prefsAcknowledged;
        ASSERT_LE(r.prefs, r.coins) << "the store is written after the save";
        if (r.coins != acknowledged) ++midCycle;
        temporariesFound += r.temps > 0;
        acknowledged = r.coins;
        prefsAcknowledged = r.prefs;

        // Let it run through a few saves, then kill it somewhere inside the next one.
        int saves = std::uniform_int_distribution<int>(0, 4)(random);
        for (int i = 0; i < saves && child.ReadLine(line); ++i)
            acknowledged = prefsAcknowledged = std::stoi(line.substr(6));
        auto spin = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(random));
        for (auto until = std::chrono::steady_clock::now() + spin; std::chrono::steady_clock::now() < until;) {}
        child.Kill();
        // Lines already in the pipe were saves that finished before the kill.
        while (child.ReadLine(line))
            if (line.starts_with("saved ")) acknowledged = prefsAcknowledged = std::stoi(line.substr(6));
        int status = child.Wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the cycler ended on its own: " << status;
        ++kills;
    }
    // The last start cleans up after the last kill.
    test::ChildProcess check({VORN_SAVE_CYCLER, dir.path(), "check"});
    std::string line;
    ASSERT_TRUE(check.ReadLine(line));
    Report r;
    ASSERT_TRUE(ParseReport(line, r)) << line;
    EXPECT_TRUE(r.digestOk);
    EXPECT_EQ(check.Wait(), 0);
    std::set<std::string> left = dir.Entries();
    EXPECT_EQ(left,
              (std::set<std::string>{"SavedGame.json", "SavedGame.json.bak", "prefs.json", "prefs.json.bak",
                                     "vornstunts.log"}));
    RecordProperty("kills", kills);
    RecordProperty("killedMidSave", midCycle);
    RecordProperty("startsThatFoundTemporaries", temporariesFound);
    std::printf(
        "[ kill harness ] %d kills, %d landed between a save and its report, %d starts cleaned up "
        "temporary files\n",
        kills, midCycle, temporariesFound);
}

}  // namespace
}  // namespace vorn

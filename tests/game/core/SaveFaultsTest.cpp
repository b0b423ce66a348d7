// What a trusted store checks: every open, read, write, fsync and rename of a start and of a save,
// failed one at a time (the N-th, for every N) with the errors a busy or broken system gives
// (EIO, EMFILE, EINTR, ENOMEM). Nothing the player had is lost, and nothing valid is moved aside.
//
// The failing call comes from a preloaded library (tests/helpers/FaultShim.c) around the small
// save cycler (tests/helpers/SaveCycler.cpp), which starts and saves the way the game does.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/storage/Files.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_STATIC_SANITIZER_RUNTIME 1
#endif
#endif

namespace vorn {
namespace {

struct Loaded {
    int status = -1;
    int coins = -1, aside = -1;
    bool digestOk = false;
    std::string output;
};

Loaded RunCycler(const std::string& dir, const char* mode, const std::vector<std::string>& env = {}) {
    test::ChildProcess child({VORN_SAVE_CYCLER, dir, mode}, env);
    Loaded r;
    r.output = child.ReadAll();
    r.status = child.Wait();
    static const std::regex re(R"(loaded coins=(\d+) prefs=\d+ digest=(ok|bad) backup=[01] aside=(\d+) temps=\d+)");
    std::smatch m;
    std::string first = r.output.substr(0, r.output.find('\n'));
    if (std::regex_match(first, m, re)) {
        r.coins = std::stoi(m[1]);
        r.digestOk = m[2] == "ok";
        r.aside = std::stoi(m[3]);
    }
    return r;
}

std::vector<std::string> Fault(const std::string& dir, const std::string& call, const std::string& err, long n,
                               const std::string& countFile = {}) {
    return {"LD_PRELOAD=" + std::string(VORN_FAULT_SHIM),
            "VORN_FAULT=nth",
            "VORN_FAULT_DIR=" + dir,
            "VORN_FAULT_CALL=" + call,
            "VORN_FAULT_ERRNO=" + err,
            "VORN_FAULT_N=" + std::to_string(n),
            "VORN_FAULT_COUNT=" + countFile,
            "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
}

void CopyFolder(const std::string& from, const std::string& to) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

struct Case {
    const char* call;
    const char* err;
};

class SaveFaults : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
#ifdef VORN_STATIC_SANITIZER_RUNTIME
        GTEST_SKIP() << "a preloaded library cannot replace the file calls of a clang sanitizer build";
#endif
        ASSERT_TRUE(dir.ok());
        // A returning player: a save of 2 coins with the backup of 1 beside it.
        good = dir / "good";
        std::filesystem::create_directory(good);
        ASSERT_EQ(RunCycler(good, "once").status, 0);
        ASSERT_EQ(RunCycler(good, "once").status, 0);
        Loaded check = RunCycler(good, "check");
        ASSERT_EQ(check.coins, 2) << check.output;
    }

    // How many calls of the kind a run makes in the folder.
    long Calls(const char* mode) {
        std::string scratch = dir / "count";
        CopyFolder(good, scratch);
        std::string countFile = dir / "count.txt";
        RunCycler(scratch, mode, Fault(scratch, GetParam().call, GetParam().err, 0, countFile));
        return std::stol(ReadFile(countFile).value_or("0"));
    }

    test::TempFolder dir;
    std::string good;
};

TEST_P(SaveFaults, AFailedCallOfAStartLosesNothingAndMovesNothingAside) {
    long calls = Calls("check");
    std::string scratch = dir / "run";
    for (long n = 1; n <= calls; ++n) {
        SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(calls));
        CopyFolder(good, scratch);
        Loaded faulty = RunCycler(scratch, "check", Fault(scratch, GetParam().call, GetParam().err, n));
        EXPECT_EQ(faulty.status, 0) << faulty.output;
        // The run itself plays on (from the file, or from memory when it could not be read).
        EXPECT_EQ(faulty.aside, 0) << faulty.output;
        Loaded after = RunCycler(scratch, "check");
        EXPECT_EQ(after.coins, 2) << faulty.output << after.output;
        EXPECT_TRUE(after.digestOk);
        EXPECT_EQ(after.aside, 0) << faulty.output << after.output;
    }
}

TEST_P(SaveFaults, AFailedCallOfASaveKeepsTheOldOrTheNewProgress) {
    long calls = Calls("once");
    std::string scratch = dir / "run";
    for (long n = 1; n <= calls; ++n) {
        SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(calls));
        CopyFolder(good, scratch);
        Loaded faulty = RunCycler(scratch, "once", Fault(scratch, GetParam().call, GetParam().err, n));
        EXPECT_EQ(faulty.status, 0) << faulty.output;
        Loaded after = RunCycler(scratch, "check");
        EXPECT_TRUE(after.coins == 2 || after.coins == 3) << faulty.output << after.output;
        EXPECT_TRUE(after.digestOk);
        EXPECT_EQ(after.aside, 0) << faulty.output << after.output;
    }
}

std::vector<Case> AllCases() {
    std::vector<Case> out;
    for (const char* call : {"open", "read", "write", "fsync", "rename"})
        for (const char* err : {"EIO", "EMFILE", "EINTR", "ENOMEM"}) out.push_back({call, err});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryCall, SaveFaults, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& c) {
                             return std::string(c.param.call) + "_" + c.param.err;
                         });

}  // namespace
}  // namespace vorn

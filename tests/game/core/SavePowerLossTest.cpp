// Saves survive a power cut at any moment. One save cycle of the small save cycler (and one write
// of the records cycler) is recorded call by call by the fault shim; then, after every prefix of
// the calls, each state a power cut may leave on the disk (support/CrashReplay.h has the crash
// model: unsynced data lost, kept, torn or zeroed; folder changes kept only up to the folder's
// last fsync) is rebuilt in a copy of the folder and started. Every start must load the old or the
// new progress from the file itself, with a valid digest, moving nothing aside and leaving no
// temporary file; once the cycle has ended, the new progress must be there even if nothing more
// reaches the disk.
//
// The same replay of broken variants of the record (the fsync after the rename, no fsync, no
// folder fsync) must find a start that fails: the check can see the faults it is there for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>

#include "engine/storage/Files.h"
#include "support/ChildProcess.h"
#include "support/CrashReplay.h"
#include "support/TempFolder.h"

#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_STATIC_SANITIZER_RUNTIME 1
#endif
#endif

namespace vorn {
namespace {

// What a start on a rebuilt folder says is wrong; empty when it is right.
using Judge = std::function<std::string(const std::string& folder, bool mustBeNew)>;

std::string RunProgram(const char* program, const std::string& folder, const char* mode,
                       const std::vector<std::string>& env, int& status) {
    test::ChildProcess child({program, folder, mode}, env);
    std::string out = child.ReadAll();
    status = child.Wait();
    return out;
}

std::string TemporariesLeft(const std::string& folder) {
    std::string left;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().find(".tmp.") != std::string::npos) left += " " + e.path().filename().string();
    return left.empty() ? left : "temporary files left after the start:" + left;
}

// The save cycler's start: progress of 2 before the cycle, 3 after it.
std::string JudgeSave(const std::string& folder, bool mustBeNew) {
    int status = 0;
    std::string out = RunProgram(VORN_SAVE_CYCLER, folder, "check", {}, status);
    static const std::regex re(
        R"(loaded coins=(\d+) prefs=(\d+) digest=(ok|bad) backup=([01]) aside=(\d+) temps=\d+\n?)");
    std::smatch m;
    if (status != 0 || !std::regex_match(out, m, re)) return "the start failed: " + out;
    int coins = std::stoi(m[1]), prefs = std::stoi(m[2]);
    if (m[3] != "ok") return "the digest is bad: " + out;
    if (m[4] == "1") return "the save itself was unusable and the backup was loaded: " + out;
    if (m[5] != "0") return "a file was moved aside: " + out;
    if (coins != 2 && coins != 3) return "neither the old nor the new progress: " + out;
    if (prefs != 2 && prefs != 3) return "neither the old nor the new store: " + out;
    if (prefs > coins) return "the store is ahead of the save it is written after: " + out;
    if (mustBeNew && (coins != 3 || prefs != 3)) return "the finished cycle's progress is not on the disk: " + out;
    return TemporariesLeft(folder);
}

// The records cycler's start: a best of 2 before the write, 3 after it.
std::string JudgeRecords(const std::string& folder, bool mustBeNew) {
    int status = 0;
    std::string out = RunProgram(VORN_RECORDS_CYCLER, folder, "check", {}, status);
    static const std::regex re(R"(loaded best=(\d+) levels=\d+ aside=(\d+) temps=\d+\n?)");
    std::smatch m;
    if (status != 0 || !std::regex_match(out, m, re)) return "the start failed: " + out;
    int best = std::stoi(m[1]);
    if (m[2] != "0") return "a file was moved aside: " + out;
    if (best != 2 && best != 3) return "neither the old nor the new records: " + out;
    if (mustBeNew && best != 3) return "the finished write's records are not on the disk: " + out;
    return TemporariesLeft(folder);
}

struct Replay {
    int prefixes = 0, states = 0, starts = 0;
    std::vector<std::string> failures;
};

// Every crash state after every prefix of ops, started once per distinct folder; stops at the
// first failures when only their existence matters.
Replay ReplayEveryPrefix(const std::vector<test::TraceOp>& ops, const std::map<std::string, std::string>& before,
                         const std::string& scratch, const Judge& judge, std::size_t enoughFailures) {
    Replay r;
    test::CrashModel model(before);
    std::map<std::string, std::string> verdicts;  // folder key -> what was wrong
    auto judgeState = [&](const test::FolderState& state, const std::string& when, bool mustBeNew) {
        ++r.states;
        std::string key = state.Key() + (mustBeNew ? "\1new" : "");
        auto it = verdicts.find(key);
        if (it == verdicts.end()) {
            std::string error;
            std::string verdict = test::WriteFolder(scratch, state, &error) ? judge(scratch, mustBeNew) : error;
            ++r.starts;
            it = verdicts.emplace(key, verdict).first;
        }
        if (!it->second.empty()) r.failures.push_back(when + ", " + state.how + ": " + it->second);
    };
    for (std::size_t k = 0; k <= ops.size() && r.failures.size() < enoughFailures; ++k) {
        if (k > 0) {
            std::string error;
            if (!model.Apply(ops[k - 1], &error)) {
                r.failures.push_back("the record cannot be replayed: " + error);
                return r;
            }
        }
        ++r.prefixes;
        const std::string when =
            k == 0 ? "before the first call" : "after call " + std::to_string(k) + " \"" + ops[k - 1].line + "\"";
        for (const test::FolderState& state : model.CrashStates()) {
            judgeState(state, when, false);
            if (r.failures.size() >= enoughFailures) return r;
        }
    }
    // The cycle is over and reported: nothing that was not synced may be needed.
    judgeState(model.OnlySynced(), "after the last call", true);
    return r;
}

class PowerLoss : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef VORN_STATIC_SANITIZER_RUNTIME
        GTEST_SKIP() << "a preloaded library cannot see the file calls of a clang sanitizer build";
#endif
        ASSERT_TRUE(root.ok());
    }

    // Runs program once twice (the folder then holds the second state and the first as backup),
    // then records a third run; ops and before are what the replay needs.
    void Record(const char* program, const char* ack) {
        std::string good = root / "good";
        std::filesystem::create_directory(good);
        int status = 0;
        for (int i = 0; i < 2; ++i) {
            RunProgram(program, good, "once", {}, status);
            ASSERT_EQ(status, 0);
        }
        std::string error;
        ASSERT_TRUE(test::ReadFolder(good, before, &error)) << error;
        std::string recorded = root / "recorded";
        std::filesystem::copy(good, recorded);
        std::string trace = root / "trace.txt";
        std::string out =
            RunProgram(program, recorded, "once",
                       {"LD_PRELOAD=" + std::string(VORN_FAULT_SHIM), "VORN_FAULT=record", "VORN_FAULT_DIR=" + recorded,
                        "VORN_FAULT_RECORD=" + trace, "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"},
                       status);
        ASSERT_EQ(status, 0) << out;
        ASSERT_NE(out.find(ack), std::string::npos) << out;
        ops = test::ParseTrace(ReadFile(trace).value_or(""), &error);
        ASSERT_FALSE(ops.empty()) << error;

        // The model holds what the process left: the record has every change it made.
        test::CrashModel model(before);
        for (const auto& op : ops) ASSERT_TRUE(model.Apply(op, &error)) << error;
        std::map<std::string, std::string> after;
        ASSERT_TRUE(test::ReadFolder(recorded, after, &error)) << error;
        ASSERT_EQ(model.Current().Contents(), after);
    }

    void ExpectEveryCrashStateLoads(const Judge& judge) {
        Replay r = ReplayEveryPrefix(ops, before, root / "crash", judge, 5);
        for (const std::string& f : r.failures) ADD_FAILURE() << f;
        EXPECT_GT(r.starts, 10);
        RecordProperty("calls", static_cast<int>(ops.size()));
        RecordProperty("crashStates", r.states);
        RecordProperty("starts", r.starts);
        std::printf("[ power loss ] %zu calls, %d crash states, %d distinct folders started\n", ops.size(), r.states,
                    r.starts);
    }

    void ExpectCaught(const std::vector<test::TraceOp>& broken, const Judge& judge, const char* fault) {
        Replay r = ReplayEveryPrefix(broken, before, root / "crash", judge, 1);
        ASSERT_FALSE(r.failures.empty()) << "no start failed on a save path with " << fault;
        EXPECT_EQ(r.failures[0].find("cannot be replayed"), std::string::npos) << r.failures[0];
        std::printf("[ power loss ] %s is caught: %s\n", fault, r.failures[0].c_str());
    }

    test::TempFolder root = test::TempFolder::InMemory();
    std::map<std::string, std::string> before;
    std::vector<test::TraceOp> ops;
};

// The model itself, on small records: what a power cut at their end may leave in file "f".
TEST(CrashModel, KeepsOnlyWhatWasSyncedAndTearsTheRest) {
    const std::string zeros(3, '\0');
    struct Case {
        const char* name;
        std::map<std::string, std::string> before;
        const char* record;
        std::set<std::string> f;  // "-" for no f at all
    } cases[] = {
        {"a synced new file without the folder's fsync may have no name",
         {},
         "open 3 41 f\nwrite 3 0 6e6577\nfsync 3\n",
         {"-", "new"}},
        {"an unsynced write may be lost, torn, kept or zeros",
         {{"f", "old"}},
         "open 3 1 f\nwrite 3 3 6e6577\n",
         {"old", "oldn", "oldne", "oldnew", std::string("old") + zeros}},
        {"a rename before the data's fsync may put an empty file in place",
         {{"f", "old"}},
         "open 3 41 t\nwrite 3 0 6e6577\nrename t f\n",
         {"old", "", "n", "ne", "new", zeros}},
        {"data synced before the rename, then the folder's fsync: only the new file",
         {{"f", "old"}},
         "open 3 41 t\nwrite 3 0 6e6577\nfsync 3\nrename t f\nopen 4 10000 .\nfsync 4\n",
         {"new"}},
        {"a truncate in place loses the old bytes before the new ones are synced",
         {{"f", "old"}},
         "open 3 201 f\nwrite 3 0 6e6577\n",
         {"old", "", "n", "ne", "new", zeros}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto ops = test::ParseTrace(c.record, &error);
        ASSERT_FALSE(ops.empty()) << error;
        test::CrashModel model(c.before);
        for (const auto& op : ops) ASSERT_TRUE(model.Apply(op, &error)) << error;
        std::set<std::string> seen;
        for (const auto& state : model.CrashStates()) {
            auto contents = state.Contents();
            seen.insert(contents.count("f") ? contents["f"] : "-");
        }
        EXPECT_EQ(seen, c.f);
    }
}

TEST(CrashModel, RefusesARecordItCannotModel) {
    for (const char* record :
         {"write 7 0 61\n", "rename a b\n", "mkdir sub\n", "open 3 41 sub/f\n", "outside rename f\n"}) {
        SCOPED_TRACE(record);
        std::string error;
        auto ops = test::ParseTrace(record, &error);
        ASSERT_FALSE(ops.empty()) << error;
        test::CrashModel model({});
        EXPECT_FALSE(model.Apply(ops[0], &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(PowerLoss, EveryCrashStateOfASaveLoadsTheOldOrTheNewProgress) {
    ASSERT_NO_FATAL_FAILURE(Record(VORN_SAVE_CYCLER, "saved 3"));
    ExpectEveryCrashStateLoads(JudgeSave);
}

TEST_F(PowerLoss, EveryCrashStateOfARecordsWriteLoadsTheOldOrTheNewRecords) {
    ASSERT_NO_FATAL_FAILURE(Record(VORN_RECORDS_CYCLER, "saved 3"));
    ExpectEveryCrashStateLoads(JudgeRecords);
}

TEST_F(PowerLoss, TheReplayCatchesASavePathThatSyncsTooLateOrNotAtAll) {
    ASSERT_NO_FATAL_FAILURE(Record(VORN_SAVE_CYCLER, "saved 3"));
    ExpectCaught(test::SyncAfterRename(ops), JudgeSave, "the fsync after the rename");
    ExpectCaught(test::WithoutSyncs(ops, false), JudgeSave, "no fsync of the new file");
    ExpectCaught(test::WithoutSyncs(ops, true), JudgeSave, "no fsync of the folder");
}

}  // namespace
}  // namespace vorn

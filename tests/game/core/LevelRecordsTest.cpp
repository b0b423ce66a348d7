// The records file beside the save: records per mode and level, kept across runs, with a backup;
// a damaged file is moved aside (never deleted) and the backup used; keys of later builds kept.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Files.h"
#include "game/core/LevelRecords.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Exercises the shared LevelRecords instance against real files in the fixture's folder. An
// accepted offer writes the file, and Reopen discards what is in memory, so a value checked after
// it must have come from disk. Calls take a zero-based mode and level, while the file uses a mode
// key and a one-based level number: mode 0, level 2 is "gt", "3". Tests that plant a file or
// change the folder do so before Reopen, because that is when the records are read.
class LevelRecordsTest : public test::GameFixture {
protected:
    std::string Path() const { return folder / "records.json"; }
    std::string Backup() const { return Path() + ".bak"; }
    // A fresh run: the records read again from the folder.
    LevelRecords& Reopen() {
        // Treat a reference taken before this call as stale and go on with the one returned.
        LevelRecords::Reset();
        return LevelRecords::Instance();
    }
    void Write(const std::string& path, const std::string& text) const {
        std::string error;
        // A fatal assertion leaves only this helper, not the test that called it, so the test goes
        // on after a failed write.
        ASSERT_TRUE(WriteFileAtomic(path, text, &error)) << error;
    }
    int Aside() const {
        int n = 0;
        // The end of the name varies, so files are counted by prefix, each match adding 1. A
        // backup that was moved aside starts with "records.json.bak" and is not counted here.
        for (auto& name : folder.Entries()) n += name.starts_with("records.json.corrupt-");
        return n;
    }
    bool LogContains(const std::string& part) const {
        for (auto& l : engine.log.lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LevelRecordsTest, ABestIsKeptPerModeAndLevelAcrossRuns) {
    LevelRecords& r = LevelRecords::Instance();
    EXPECT_FALSE(PathExists(Path())) << "nothing is written before there is a record";
    EXPECT_TRUE(r.OfferStuntScore(0, 2, 1200));
    EXPECT_TRUE(r.OfferStuntScore(3, 2, 300));
    EXPECT_FALSE(r.OfferStuntScore(0, 2, 1100));
    // An equal score is no record: only a strictly higher one is accepted. That is also why 0 is
    // refused below on a level that has none yet, since a missing record reads as 0.
    EXPECT_FALSE(r.OfferStuntScore(0, 2, 1200));
    EXPECT_FALSE(r.OfferStuntScore(1, 0, 0));
    EXPECT_FALSE(r.OfferStuntScore(7, 0, 500)) << "no such mode";
    EXPECT_TRUE(r.OfferStuntScore(0, 2, 1500));

    LevelRecords& again = Reopen();
    EXPECT_EQ(again.Get(0, 2).bestStuntScore, 1500);
    EXPECT_EQ(again.Get(3, 2).bestStuntScore, 300);
    EXPECT_EQ(again.Get(0, 1).bestStuntScore, 0);
    EXPECT_EQ(again.Get(1, 2).bestStuntScore, 0);
    // With exceptions turned off, text that cannot be parsed gives a discarded value instead of
    // throwing.
    auto doc = nlohmann::ordered_json::parse(ReadFile(Path()).value_or(""), nullptr, false);
    EXPECT_EQ(doc["modes"]["gt"]["3"]["bestStuntScore"], 1500);
    EXPECT_EQ(doc["modes"]["race"]["3"]["bestStuntScore"], 300);
    // The file it replaced is the backup.
    auto backup = nlohmann::ordered_json::parse(ReadFile(Backup()).value_or(""), nullptr, false);
    EXPECT_EQ(backup["modes"]["gt"]["3"]["bestStuntScore"], 1200);
}

TEST_F(LevelRecordsTest, TimesMedalsSplitsAndUnknownKeysSurvive) {
    Write(Path(), R"({"format": 1, "future": {"x": 1}, "modes": {"mega": {"4": {"bestStuntScore": 10,
        "bestTime": 61.25, "medal": "gold", "splits": [12.5, 30], "ghost": "run-7"}}}})");
    LevelRecords& r = Reopen();
    LevelRecord got = r.Get(1, 3);
    EXPECT_EQ(got.bestStuntScore, 10);
    ASSERT_TRUE(got.bestTime);
    EXPECT_DOUBLE_EQ(*got.bestTime, 61.25);
    EXPECT_EQ(got.medal, "gold");
    EXPECT_EQ(got.splits, (std::vector<double>{12.5, 30}));
    // The new best forces the file to be written again, so "future" and "ghost", which LevelRecord
    // does not expose here, have to survive a write and not just a read.
    EXPECT_TRUE(r.OfferStuntScore(1, 3, 99));
    auto doc = nlohmann::ordered_json::parse(ReadFile(Path()).value_or(""), nullptr, false);
    EXPECT_EQ(doc["future"]["x"], 1);
    EXPECT_EQ(doc["modes"]["mega"]["4"]["ghost"], "run-7");
    EXPECT_EQ(doc["modes"]["mega"]["4"]["medal"], "gold");
    EXPECT_EQ(doc["modes"]["mega"]["4"]["bestStuntScore"], 99);
}

struct RecordsDamage {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique.
    const char* name;
    std::string text;
};

class DamagedRecords : public LevelRecordsTest, public ::testing::WithParamInterface<RecordsDamage> {};

TEST_P(DamagedRecords, AreMovedAsideAndTheBackupIsUsed) {
    Write(Backup(), R"({"format": 1, "modes": {"gt": {"1": {"bestStuntScore": 700}}}})");
    Write(Path(), GetParam().text);
    LevelRecords& r = Reopen();
    EXPECT_EQ(r.Get(0, 0).bestStuntScore, 700);
    EXPECT_EQ(Aside(), 1);
    EXPECT_TRUE(LogContains("the backup"));
    // What the player had is on disk again, and the next record keeps it.
    EXPECT_TRUE(r.OfferStuntScore(0, 1, 5));
    EXPECT_EQ(Reopen().Get(0, 0).bestStuntScore, 700);
}

TEST_P(DamagedRecords, WithNoUsableBackupStartEmptyAndKeepBoth) {
    // This backup is valid JSON, but "modes" is a number, so it has to be refused for its
    // structure rather than its syntax.
    Write(Backup(), "{\"modes\": 3}");
    Write(Path(), GetParam().text);
    LevelRecords& r = Reopen();
    EXPECT_EQ(r.Get(0, 0).bestStuntScore, 0);
    EXPECT_EQ(Aside(), 1);
    int backupsAside = 0;
    for (auto& name : folder.Entries()) backupsAside += name.starts_with("records.json.bak.corrupt-");
    EXPECT_EQ(backupsAside, 1);
    EXPECT_TRUE(r.OfferStuntScore(0, 0, 40));
    EXPECT_EQ(Reopen().Get(0, 0).bestStuntScore, 40);
}

// The kinds fail at different stages: "torn" and "not_json" do not parse, "wrong_type" and
// "negative" parse but hold an unusable score, "too_deep" nests 40 arrays, and "oversized" carries
// 4,194,314 characters of padding, just over 4 MiB.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedRecords,
    ::testing::Values(RecordsDamage{"torn", R"({"format": 1, "modes": {"gt": {"1": {"bestSt)"},
                      RecordsDamage{"not_json", "\x01\x02 garbage"},
                      RecordsDamage{"wrong_type", R"({"modes": {"gt": {"1": {"bestStuntScore": "lots"}}}})"},
                      RecordsDamage{"negative", R"({"modes": {"gt": {"1": {"bestStuntScore": -4}}}})"},
                      RecordsDamage{"too_deep", std::string(40, '[') + std::string(40, ']')},
                      RecordsDamage{"oversized", "{\"pad\": \"" + std::string((4u << 20) + 10, 'x') + "\"}"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(LevelRecordsTest, WithoutADataFolderTheyLastForTheRun) {
    // Cleared before Reopen, so the fresh instance starts without a path; offers are still
    // accepted but live in memory only.
    engine.dataFolder.clear();
    LevelRecords& r = Reopen();
    EXPECT_TRUE(r.OfferStuntScore(0, 0, 10));
    EXPECT_EQ(r.Get(0, 0).bestStuntScore, 10);
    EXPECT_TRUE(r.path().empty());
}

}  // namespace
}  // namespace vorn

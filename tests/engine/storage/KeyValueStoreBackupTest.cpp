// The per-user store's backup: each write keeps the file it replaces as prefs.json.bak; an
// unusable store file gives way to the backup before the store starts empty; leftovers of a
// killed run go when the store opens.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

// The engine is here for its log alone: each test opens its own KeyValueStore on it. The clock is
// declared before the engine because members are constructed in order and the engine takes the
// clock.
class StoreBackup : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log.SetEcho(false);
        ASSERT_TRUE(dir.ok());
    }
    std::string path() const { return dir / "prefs.json"; }
    std::string backup() const { return dir / "prefs.json.bak"; }

    ManualClock clock;
    Engine engine{clock};
    test::TempFolder dir;
};

// The backup lags one write behind. The first SetInt has no file to replace, so no backup appears;
// the second leaves the IsFirsttime file there, and the third the one with BannerShow at 0.
TEST_F(StoreBackup, EachWriteKeepsThePreviousFile) {
    KeyValueStore store(engine.log);
    store.Open(path());
    store.SetInt("IsFirsttime", 1);
    EXPECT_FALSE(PathExists(backup()));
    store.SetInt("BannerShow", 0);
    EXPECT_EQ(ReadFile(backup()), "{\n  \"IsFirsttime\": 1\n}\n");
    store.SetInt("BannerShow", 1);
    EXPECT_NE(ReadFile(backup()).value_or("").find("\"BannerShow\": 0"), std::string::npos);
}

TEST_F(StoreBackup, AnUnusableFileGivesWayToTheBackup) {
    struct Case {
        const char* name;
        std::string main, backup;
        int expected;  // IsFirsttime after opening; -1: absent
    };
    // The nested case is well-formed JSON whose value is not an integer, so it fails on content
    // where the torn one fails on syntax.
    const Case cases[] = {
        {"torn main, good backup", R"({"IsFirsttime": )", R"({"IsFirsttime": 1})", 1},
        {"nested main, good backup", R"({"IsFirsttime": {"a": [[[[[[[[[[1]]]]]]]]]]}})", R"({"IsFirsttime": 1})", 1},
        {"both unusable", "[", "nope", -1},
        {"no backup", "[", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the .bak and .corrupt files of one from changing how the
        // next one opens.
        test::TempFolder own;
        std::string p = own / "prefs.json";
        ASSERT_TRUE(WriteFileAtomic(p, c.main, nullptr));
        // An empty string in the table means that no backup file is written.
        if (!c.backup.empty()) {
            ASSERT_TRUE(WriteFileAtomic(p + ".bak", c.backup, nullptr));
        }
        engine.log.Clear();
        KeyValueStore store(engine.log);
        // Open returns false even when the backup saved the values: its result tells the state of
        // the main file, not whether data was loaded.
        EXPECT_FALSE(store.Open(p));
        EXPECT_EQ(store.GetInt("IsFirsttime", -1), c.expected);
        EXPECT_EQ(ReadFile(p + ".corrupt"), c.main) << "the unusable file is kept";
        ASSERT_EQ(engine.log.lines().size(), 1u);
        const std::string& said = engine.log.lines()[0].text;
        EXPECT_EQ(said.find("prefs: store file " + p + " is unusable ("), 0u) << said;
        if (c.expected == 1) {
            EXPECT_NE(said.find("loaded the backup " + p + ".bak"), std::string::npos) << said;
            // The main file is good again, and the backup still the previous good one.
            KeyValueStore reread(engine.log);
            EXPECT_TRUE(reread.Open(p));
            EXPECT_EQ(reread.GetInt("IsFirsttime"), 1);
            EXPECT_EQ(ReadFile(p + ".bak"), c.backup);
        } else {
            EXPECT_NE(said.find("starting empty"), std::string::npos) << said;
        }
    }
}

TEST_F(StoreBackup, OpeningRemovesTheTemporaryFilesOfAKilledRun) {
    ASSERT_TRUE(WriteFileAtomic(path(), R"({"Coins": 3})", nullptr));
    // One leftover belongs to the main file and one to the backup, with differently shaped
    // endings, and both must be recognised.
    for (const char* name : {".prefs.json.tmp.Ab12Cd", ".prefs.json.bak.tmp.77.1"})
        ASSERT_TRUE(WriteFileAtomic(dir / name, "{", nullptr));
    KeyValueStore store(engine.log);
    EXPECT_TRUE(store.Open(path()));
    EXPECT_EQ(store.GetInt("Coins"), 3);
    // The exact set also shows that opening a good file makes no backup.
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"prefs.json"}));
}

}  // namespace
}  // namespace vorn

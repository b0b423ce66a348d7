/*
 * Exercises an integer key-value store that game code reaches through static PlayerPrefs calls and
 * that writes its values to a JSON file once Open has named one. Many cases change the store and
 * then load the file into a second KeyValueStore, so what they compare comes from the disk and not
 * from the first store's memory. The others put damaged content, a folder or an oversized key in
 * the way and look at the log lines, at saved() and at what is left in the temporary folder. gtest
 * builds a new fixture for each test, so no values, files or log lines carry over between them.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/storage/Files.h"
#include "support/TempFolder.h"

using namespace vorn;
using vorn::test::TempFolder;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log.SetEcho(false);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // folder that was not created.
        ASSERT_TRUE(dir.ok());
        path = dir / "prefs.json";
    }
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller opens it. Binary mode keeps the bytes exactly as given.
    void WriteRaw(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    // Members are built in the order they are declared, and the engine takes the clock in its
    // constructor, so the clock has to stay above it.
    ManualClock clock;
    Engine engine{clock};
    TempFolder dir;
    std::string path;
};

}  // namespace

TEST_F(KeyValueStoreTest, GameCodeSeesTheRunningEnginesStore) {
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 7), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));

    PlayerPrefs::SetInt("Coins", 100);
    PlayerPrefs::SetInt("Level", -3);
    PlayerPrefs::SetInt("Sound", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 7), 100);
    EXPECT_TRUE(PlayerPrefs::HasKey("Level"));
    EXPECT_EQ(engine.prefs.Keys(), (std::vector<std::string>{"Coins", "Level", "Sound"}));

    PlayerPrefs::DeleteKey("Level");
    // Deleting a key that was never set is allowed and silent: the log is still empty at the end
    // of the test.
    PlayerPrefs::DeleteKey("NeverSet");
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 5), 5);
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(engine.prefs.Keys().empty());
    EXPECT_TRUE(dir.Entries().empty()) << "nothing touches the disk before Open";
    EXPECT_TRUE(engine.log.lines().empty());
}

TEST_F(KeyValueStoreTest, SurvivesTheProcessEndingAnyWay) {
    enum class End { Exit, Killed };
    for (End end : {End::Exit, End::Killed}) {
        SCOPED_TRACE(end == End::Exit ? "exit without cleanup" : "killed");
        DeleteFile(path);
        // The child ends abruptly while this process stays alive to inspect the file. Both have
        // their own memory after the fork, so the file is the only way the values can get back
        // here.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ManualClock childClock;
            // The newest engine takes over the static PlayerPrefs calls, so the values below go to
            // child.prefs and its file, not to the fixture's engine that the child inherited.
            Engine child(childClock);
            child.log.SetEcho(false);
            child.prefs.Open(path);
            PlayerPrefs::SetInt("Coins", 100);
            PlayerPrefs::SetInt("Coins", 1500);
            PlayerPrefs::SetInt("UnlockedLevels", 12);
            // The two ends of the int range must survive the trip through JSON text, since the
            // loader refuses a number only from one step beyond them.
            PlayerPrefs::SetInt("Lowest", INT_MIN);
            PlayerPrefs::SetInt("Highest", INT_MAX);
            PlayerPrefs::SetInt("Temporary", 1);
            PlayerPrefs::DeleteKey("Temporary");
            // No destructor, no flush at exit: each change must already be on disk.
            if (end == End::Killed) ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        // The file may be read only after the child has ended; waiting also collects the child so
        // that it does not linger as a zombie.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Confirms that the child ended the way this round intends. A crash in the exit round
        // would show up as a signal and fail here.
        if (end == End::Killed) {
            ASSERT_TRUE(WIFSIGNALED(status));
        } else {
            ASSERT_TRUE(WIFEXITED(status));
        }

        KeyValueStore fresh(engine.log);
        EXPECT_TRUE(fresh.Open(path));
        // Keys come back sorted by name, not in the order they were set: Highest was set last but
        // is listed second.
        EXPECT_EQ(fresh.Keys(), (std::vector<std::string>{"Coins", "Highest", "Lowest", "UnlockedLevels"}));
        EXPECT_EQ(fresh.GetInt("Coins"), 1500);
        EXPECT_EQ(fresh.GetInt("UnlockedLevels"), 12);
        EXPECT_EQ(fresh.GetInt("Lowest"), INT_MIN);
        EXPECT_EQ(fresh.GetInt("Highest"), INT_MAX);
        // Beside it only the backup of the write before the last one.
        EXPECT_EQ(dir.Entries(), (std::set<std::string>{"prefs.json", "prefs.json.bak"}));
        // With the backup gone too, the one found in the second round must come from that round's
        // own writes.
        DeleteFile(path + ".bak");
    }
    EXPECT_TRUE(engine.log.lines().empty());
}

TEST_F(KeyValueStoreTest, ValuesSetBeforeOpenAreKeptOverTheFile) {
    WriteRaw(R"({"Coins": 10, "Sound": 1})");
    // No file is open yet, so this 99 exists only in memory when Open meets the 10 in the file.
    // Sound is only in the file and is taken from there.
    engine.prefs.SetInt("Coins", 99);
    EXPECT_TRUE(engine.prefs.Open(path));
    EXPECT_EQ(engine.prefs.GetInt("Coins"), 99);
    EXPECT_EQ(engine.prefs.GetInt("Sound"), 1);

    KeyValueStore reread(engine.log);
    reread.Open(path);
    EXPECT_EQ(reread.GetInt("Coins"), 99) << "the merge was written at once";

    // Switching files takes the new file's values only.
    std::string other = dir / "other.json";
    std::ofstream(other) << R"({"Other": 5})";
    // Coins was set by hand before the first Open, yet it does not follow the store into the
    // second file; the merge happens only when no file was open before.
    EXPECT_TRUE(engine.prefs.Open(other));
    EXPECT_EQ(engine.prefs.Keys(), (std::vector<std::string>{"Other"}));
}

TEST_F(KeyValueStoreTest, UnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    // Byte positions count from 1 and may lie just past the end: the broken text is 12 bytes long
    // and fails at byte 13, the empty file at byte 1. The two int cases are INT_MAX + 1 and
    // INT_MIN - 1. The last case is valid JSON, 9 bytes of text, kMaxFileBytes spaces and a brace,
    // so only its size can get it refused.
    std::vector<Case> cases = {
        {"broken JSON", R"({"Coins": 1,)", "not valid JSON at byte 13"},
        {"empty file", "", "not valid JSON at byte 1"},
        {"array", "[1, 2]", "not a JSON object"},
        {"number", "42", "not a JSON object"},
        {"fraction", R"({"Coins": 1.5})", R"(the value of "Coins" is not an integer)"},
        {"text value", R"({"Coins": "100"})", R"(the value of "Coins" is not an integer)"},
        {"boolean", R"({"Sound": true})", R"(the value of "Sound" is not an integer)"},
        {"nested", R"({"A": {"B": 1}})", R"(the value of "A" is not an integer)"},
        {"above int", R"({"Coins": 2147483648})", R"(the value of "Coins" does not fit an int)"},
        {"below int", R"({"Coins": -2147483649})", R"(the value of "Coins" does not fit an int)"},
        {"absurdly large", "{\"Pad\": 1" + std::string(KeyValueStore::kMaxFileBytes, ' ') + "}",
         path + " is larger than 1048576 bytes"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover from the previous case would push this one to a numbered name, and the
        // expected message names the plain .corrupt.
        std::filesystem::remove_all(path + ".corrupt");
        WriteRaw(c.bytes);
        engine.log.Clear();

        KeyValueStore store(engine.log);
        EXPECT_FALSE(store.Open(path));
        EXPECT_TRUE(store.Keys().empty());
        ASSERT_EQ(engine.log.lines().size(), 1u);
        EXPECT_EQ(engine.log.lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(engine.log.lines()[0].text,
                  "prefs: store file " + path + " is unusable (" + c.reason + "); moved it to " + path +
                      ".corrupt, starting empty");
        EXPECT_EQ(ReadFile(path + ".corrupt"), c.bytes) << "kept byte for byte";
        // The bad file is moved, not copied, and opening does not write an empty store in its
        // place.
        EXPECT_FALSE(PathExists(path));

        // The store works normally from then on.
        store.SetInt("Coins", 3);
        KeyValueStore reread(engine.log);
        EXPECT_TRUE(reread.Open(path));
        EXPECT_EQ(reread.GetInt("Coins"), 3);
        DeleteFile(path);
    }
}

TEST_F(KeyValueStoreTest, EarlierBadFilesAreNotOverwritten) {
    WriteRaw("first bad");
    KeyValueStore{engine.log}.Open(path);
    WriteRaw("second bad");
    KeyValueStore{engine.log}.Open(path);
    // A folder where the file should be cannot be read either; it is moved aside the same way.
    ::mkdir(path.c_str(), 0755);
    KeyValueStore{engine.log}.Open(path);

    // The first free name is used: .corrupt, then .corrupt.1, then .corrupt.2, so the oldest bad
    // file keeps the plain name.
    EXPECT_EQ(ReadFile(path + ".corrupt"), "first bad");
    EXPECT_EQ(ReadFile(path + ".corrupt.1"), "second bad");
    EXPECT_TRUE(IsFolder(path + ".corrupt.2"));
    EXPECT_TRUE(engine.log.Contains("prefs: store file " + path + " is unusable (" + path +
                                    " is a folder); moved it to " + path + ".corrupt.2, starting empty"));
    EXPECT_FALSE(PathExists(path));
}

TEST_F(KeyValueStoreTest, FailedWriteIsLoggedOnceAndTheValueStaysInMemory) {
    engine.prefs.Open(path);
    engine.prefs.SetInt("Coins", 1);

    // Something takes the file's place; root can write anywhere, but not a file over a folder.
    DeleteFile(path);
    ::mkdir(path.c_str(), 0755);
    engine.log.Clear();
    PlayerPrefs::SetInt("Coins", 2);
    PlayerPrefs::SetInt("Level", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
    // False means that memory is ahead of the file; the values themselves are still served.
    EXPECT_FALSE(engine.prefs.saved());
    // EISDIR is the system's error for putting a file where a folder stands, so the write gets as
    // far as the final replace before it fails.
    std::string failure = "prefs: could not save " + path + ": cannot replace " + path + ": " + std::strerror(EISDIR);
    ASSERT_EQ(engine.log.lines().size(), 1u) << "the same failure is not repeated";
    EXPECT_EQ(engine.log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(engine.log.lines()[0].text, failure);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"prefs.json"})) << "no temporary file left behind";

    // Once the way is clear, the owed write goes out, even for a value that did not change.
    ::rmdir(path.c_str());
    // Coins is already 2, so only the owed write can cause a save here. It carries the whole
    // store, which is why Level reaches the file as well.
    PlayerPrefs::SetInt("Coins", 2);
    EXPECT_TRUE(engine.prefs.saved());
    EXPECT_TRUE(engine.log.Contains("prefs: saved " + path + " again"));
    KeyValueStore reread(engine.log);
    reread.Open(path);
    EXPECT_EQ(reread.GetInt("Coins"), 2);
    EXPECT_EQ(reread.GetInt("Level"), 4);
}

TEST_F(KeyValueStoreTest, BadKeysAndOversizedStoresChangeNothingOnDisk) {
    engine.prefs.Open(path);
    engine.prefs.SetInt("Coins", 5);
    auto before = ReadFile(path);

    // The byte 0xFF cannot occur in UTF-8. The log line shows the replacement character in its
    // place.
    engine.prefs.SetInt("bad\xff", 1);
    EXPECT_FALSE(engine.prefs.HasKey("bad\xff"));
    EXPECT_TRUE(engine.log.Contains(R"(prefs: key "bad�" is not valid UTF-8; not stored)"));

    // A store the loader would refuse is never written.
    std::string huge(KeyValueStore::kMaxFileBytes, 'k');
    engine.prefs.SetInt(huge, 1);
    EXPECT_TRUE(
        engine.log.Contains("prefs: could not save " + path + ": the store would be larger than 1048576 bytes"));
    EXPECT_EQ(ReadFile(path), before);
    // Without the huge key the store matches the file again, so nothing is owed any more.
    engine.prefs.DeleteKey(huge);
    EXPECT_TRUE(engine.prefs.saved());

    KeyValueStore reread(engine.log);
    EXPECT_TRUE(reread.Open(path));
    EXPECT_EQ(reread.Keys(), (std::vector<std::string>{"Coins"}));
}

TEST_F(KeyValueStoreTest, SetIntsStoresTogetherAndWritesOnlyWhenSomethingChanged) {
    KeyValueStore& store = engine.prefs;
    ASSERT_TRUE(store.Open(path));
    store.SetInts({{"BannerShow", 1}, {"HideAllAds", 0}, {"MainMenu", 1}});
    {
        KeyValueStore again(engine.log);
        ASSERT_TRUE(again.Open(path));
        // The default of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(again.GetInt("HideAllAds", -1), 0);
        EXPECT_EQ(again.GetInt("MainMenu", -1), 1);
    }
    // The missing file serves as a probe: if the next call writes, the file comes back. That call
    // leaves out MainMenu, which therefore does not count as a removal.
    std::filesystem::remove(path);
    store.SetInts({{"BannerShow", 1}, {"HideAllAds", 0}});
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing changed, nothing written";
    // A bad key is dropped on its own; the good one in the same call is still stored and written.
    store.SetInts({{"HideAllAds", 1}, {"bad\xff", 1}});
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(store.GetInt("HideAllAds"), 1);
    EXPECT_FALSE(store.HasKey("bad\xff"));
}

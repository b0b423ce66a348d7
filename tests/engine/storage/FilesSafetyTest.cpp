// Files the system hands us that are not what they seem: FIFOs in a file's place, backups that are
// the file itself, links, torn last lines, files that only grow, and writes the reader would refuse.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/Files.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

using test::TempFolder;

TEST(FilesSafety, AFifoIsNeverOpenedForReadingAndSaysSo) {
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    std::string fifo = dir / "SavedGame.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Without a writer a blocking open would never return; the test would hang here.
    ReadOutcome r = ReadWholeFile(fifo);
    EXPECT_EQ(r.status, ReadStatus::NotRegular);
    EXPECT_EQ(r.reason, fifo + " is not a regular file (a FIFO, socket or device)");
    // Appending does not wait for a reader either: refused at once (no reader: ENXIO).
    std::string error;
    EXPECT_FALSE(AppendFile(fifo, "line\n", &error));
    EXPECT_TRUE(error.starts_with("cannot open " + fifo + " to append") || error.ends_with("not a regular file"))
        << error;
    EXPECT_FALSE(IsRegularFile(fifo));
}

TEST(FilesSafety, MissingAndTransientFailuresAreToldApart) {
    TempFolder dir;
    EXPECT_EQ(ReadWholeFile(dir / "none").status, ReadStatus::Missing);
    for (int err : {EIO, EMFILE, ENFILE, ENOMEM, EINTR}) EXPECT_TRUE(IsTransientError(err)) << err;
    for (int err : {ENOENT, EACCES, EISDIR}) EXPECT_FALSE(IsTransientError(err)) << err;
}

TEST(FilesSafety, TheBackupIsACopyOfItsOwnNeverALink) {
    TempFolder dir;
    std::string path = dir / "SavedGame.json", backup = path + ".bak";
    ASSERT_TRUE(WriteFileAtomic(path, "one", nullptr, backup));
    ASSERT_TRUE(WriteFileAtomic(path, "two", nullptr, backup));
    EXPECT_EQ(ReadFile(backup), "one");
    EXPECT_FALSE(SameFile(path, backup));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
    // No temporary file of the copy is left behind.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.is_regular_file();
    EXPECT_EQ(entries, 2);
}

TEST(FilesSafety, ALinkedFileIsWrittenThroughToItsTarget) {
    TempFolder dir;
    std::string target = dir / "elsewhere.json", link = dir / "SavedGame.json";
    ASSERT_TRUE(WriteFileAtomic(target, "old", nullptr));
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteFileAtomic(link, "new", nullptr, link + ".bak"));
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ReadFile(link + ".bak"), "old");
    // A link that points nowhere is refused, not replaced by a plain file.
    std::string dangling = dir / "dangling.json";
    ASSERT_EQ(::symlink((dir / "gone/x").c_str(), dangling.c_str()), 0);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dangling, "x", &error));
    EXPECT_NE(error.find("a link that points nowhere"), std::string::npos) << error;
}

TEST(FilesSafety, AWriteTheReaderWouldRefuseIsRefusedFirst) {
    TempFolder dir;
    std::string path = dir / "f";
    ASSERT_TRUE(WriteFileAtomic(path, "kept", nullptr));
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(path, "12345", &error, {}, 4));
    EXPECT_EQ(ReadFile(path), "kept");
    EXPECT_TRUE(WriteFileAtomic(path, "1234", &error, {}, 4));
    EXPECT_EQ(ReadFile(path, nullptr, 4), "1234");
}

TEST(FilesSafety, ATornLastLineIsCutBackToTheLastWholeOne) {
    struct Case {
        std::string text, kept;
    };
    std::vector<Case> cases = {
        {"{\"a\":1}\n{\"b\"", "{\"a\":1}\n"},
        {"{\"a\":1}\n", "{\"a\":1}\n"},
        {"{\"torn", ""},
        {"", ""},
        {std::string(10000, 'x') + "\n" + std::string(9000, 'y'), std::string(10000, 'x') + "\n"}};
    for (auto& c : cases) {
        TempFolder dir;
        std::string path = dir / "analytics.jsonl";
        ASSERT_TRUE(WriteFileAtomic(path, c.text, nullptr));
        EXPECT_EQ(CutTornTail(path), c.text.size() - c.kept.size());
        EXPECT_EQ(ReadFile(path), c.kept);
    }
}

TEST(FilesSafety, AFileThatOnlyGrowsKeepsOnePreviousFile) {
    TempFolder dir;
    std::string path = dir / "vornstunts.log";
    ASSERT_TRUE(AppendFile(path, "12345"));
    EXPECT_FALSE(RotateIfLarger(path, 6));
    ASSERT_TRUE(AppendFile(path, "6"));
    EXPECT_TRUE(RotateIfLarger(path, 6));
    EXPECT_EQ(ReadFile(PreviousFilePath(path)), "123456");
    EXPECT_FALSE(PathExists(path));
    ASSERT_TRUE(AppendFile(path, "abcdef"));
    EXPECT_TRUE(RotateIfLarger(path, 6));
    EXPECT_EQ(ReadFile(PreviousFilePath(path)), "abcdef");
}

}  // namespace
}  // namespace vorn

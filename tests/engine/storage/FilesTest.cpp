/*
 * Tests the file helpers against a real temporary folder: appending, atomic replacing, reading
 * with a size limit, folder and move operations, and path joining. Most tests prepare a state on
 * disk, call one helper, then check both its result and what is left in the folder, because a
 * failed call must leave old content intact and no stray files. The reason text of a failure is
 * checked too, as callers pass it on.
 */
#include "engine/storage/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "support/TempFolder.h"

using namespace vorn;
using vorn::test::TempFolder;

namespace {

// Sets up files without going through the helpers under test. The stream is a temporary, so it is
// flushed and closed at the end of the statement and the bytes can be read once this returns.
void WriteRaw(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The mask drops the file type bits and keeps the permissions with the setuid, setgid and sticky
// bits. The struct starts zeroed, so a failed stat yields 0, which matches no mode expected here.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace

TEST(Files, AppendCreatesThenAddsToTheEnd) {
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir / "lines.jsonl";
    std::string error;
    ASSERT_TRUE(AppendFile(path, "", &error)) << error;
    // Appending nothing must still create the file. The "?" stands for a failed read, so a missing
    // file can't pass as an empty one.
    EXPECT_EQ(ReadFile(path).value_or("?"), "");
    ASSERT_TRUE(AppendFile(path, "one\n", &error));
    ASSERT_TRUE(AppendFile(path, "two\n", &error));
    EXPECT_EQ(ReadFile(path).value_or(""), "one\ntwo\n");
    // The file is created on demand, but its folder is not.
    EXPECT_FALSE(AppendFile(dir / "missing/lines.jsonl", "x", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(Files, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir / "save.json";
    std::string error;

    ASSERT_TRUE(WriteFileAtomic(path, "first", &error)) << error;
    EXPECT_EQ(ReadFile(path), "first");

    // A replacement keeps the mode the player (or an earlier run) gave the file.
    ::chmod(path.c_str(), 0600);
    // The content is 100005 bytes with a zero byte near the end. Code that treated it as a C
    // string would lose the last five bytes, and a single short write would lose more.
    std::string big(100000, 'x');
    big += '\0';
    big += "tail";
    ASSERT_TRUE(WriteFileAtomic(path, big, &error)) << error;
    EXPECT_EQ(ReadFile(path), big);
    EXPECT_EQ(ModeOf(path), 0600u);

    ASSERT_TRUE(WriteFileAtomic(path, "", &error)) << error;
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"save.json"}));
}

TEST(Files, FailedAtomicWriteKeepsOldContentAndRemovesTemporaryFile) {
    // Each case prepares a folder, tries one write that must fail, and then compares the reason,
    // the folder's entries and the file that should have survived.
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> setup;
        std::string target;  // relative to the folder
        std::string reasonStart;  // what the reason says first
        std::set<std::string> after;  // entries of the folder afterwards: nothing new
        std::string kept;  // a file that must still hold "old"
        bool limitFileSize = false;  // run in a child that may not write more than a few bytes
    };
    std::vector<Case> cases = {
        {"target is a folder",
         [](const TempFolder& d) {
             ::mkdir((d / "prefs.json").c_str(), 0755);
             // The file inside lets the test see that the folder in the target's place kept its
             // contents.
             WriteRaw(d / "prefs.json/keep", "old");
         },
         "prefs.json",
         "cannot replace ",
         {"prefs.json"},
         "prefs.json/keep"},
        {"folder is missing",
         [](const TempFolder&) {},
         "missing/prefs.json",
         "cannot create a temporary file in ",
         {},
         ""},
        {"disk refuses the bytes",
         [](const TempFolder& d) { WriteRaw(d / "prefs.json", "old"); },
         "prefs.json",
         "cannot write ",
         {"prefs.json"},
         "prefs.json",
         true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_TRUE(dir.ok());
        c.setup(dir);
        std::string path = dir / c.target;
        // At 65536 bytes this is far above the 1024-byte limit set in the child, so the write
        // there can't complete.
        std::string bytes(64 * 1024, 'n');

        if (c.limitFileSize) {
            // A file-size limit is one failure root cannot bypass; keep it inside a child process.
            pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::signal(SIGXFSZ, SIG_IGN);
                // SIGXFSZ is ignored first because its default action would kill the child;
                // ignored, it leaves the write to fail with an error the helper can report. Both
                // the soft and the hard limit drop, which is why this must not happen in the test
                // process itself.
                rlimit limit{1024, 1024};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                std::string error;
                // A failed expectation in the child would not reach the parent, so the result
                // travels as an exit code. Leaving through _exit runs no destructors, so the
                // child's copy of dir can't clean up the folder the parent still has to inspect.
                bool wrote = WriteFileAtomic(path, bytes, &error);
                ::_exit(wrote ? 2 : error.rfind(c.reasonStart, 0) == 0 ? 0 : 3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the write succeeded, 3: the reason was wrong";
        } else {
            std::string error;
            EXPECT_FALSE(WriteFileAtomic(path, bytes, &error));
            // Searching backwards from position 0 can match only at 0, so this asks whether the
            // error starts with the expected words.
            EXPECT_EQ(error.rfind(c.reasonStart, 0), 0u) << error;
        }

        EXPECT_EQ(dir.Entries(), c.after);
        // True only for the case whose target is a folder; its contents are listed separately
        // because the entries above name just the folder itself.
        if (IsFolder(path)) {
            EXPECT_EQ(dir.Entries(c.target), (std::set<std::string>{"keep"}));
        }
        if (!c.kept.empty()) {
            EXPECT_EQ(ReadFile(dir / c.kept), "old");
        }
    }
}

TEST(Files, ReadFailuresSayWhy) {
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    WriteRaw(dir / "ten", "0123456789");
    ::mkdir((dir / "folder").c_str(), 0755);

    struct Case {
        std::string path;
        std::size_t maxBytes;
        std::string reason;
    };
    // The limit is inclusive: ten bytes are refused with a limit of 9 and accepted below with a
    // limit of 10. The system's part of the message comes from strerror, so it follows the
    // platform's wording.
    std::vector<Case> cases = {
        {dir / "none", SIZE_MAX, "cannot open " + (dir / "none") + ": " + std::strerror(ENOENT)},
        {dir / "folder", SIZE_MAX, (dir / "folder") + " is a folder"},
        {dir / "ten", 9, (dir / "ten") + " is larger than 9 bytes"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(ReadFile(c.path, &error, c.maxBytes), std::nullopt);
        EXPECT_EQ(error, c.reason);
    }
    EXPECT_EQ(ReadFile(dir / "ten", nullptr, 10), "0123456789");
    // Files the kernel reports as empty still read to the end.
    auto meminfo = ReadFile("/proc/meminfo");
    ASSERT_TRUE(meminfo);
    EXPECT_NE(meminfo->find("MemTotal:"), std::string::npos);
}

TEST(Files, FoldersDeletesAndMoves) {
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    std::string error;

    std::string nested = dir / "a/b/c";
    EXPECT_TRUE(CreateDirectories(nested, &error)) << error;
    EXPECT_TRUE(IsFolder(nested));
    EXPECT_TRUE(CreateDirectories(nested, &error)) << "an existing folder is fine";

    WriteRaw(dir / "file", "x");
    // An existing folder counts as success, but an existing plain file of that name does not, nor
    // can a folder be made beneath it.
    EXPECT_FALSE(CreateDirectories(dir / "file", &error));
    EXPECT_EQ(error.rfind("cannot create folder " + (dir / "file") + ": ", 0), 0u) << error;
    EXPECT_FALSE(CreateDirectories(dir / "file/sub", &error));

    WriteRaw(dir / "other", "y");
    // Both paths exist at this point. The refused move must leave the source too, since the next
    // move still needs it.
    EXPECT_FALSE(MovePath(dir / "file", dir / "other", &error));
    EXPECT_EQ(ReadFile(dir / "other"), "y") << "a move never replaces";
    EXPECT_TRUE(MovePath(dir / "file", dir / "moved", &error)) << error;
    EXPECT_FALSE(PathExists(dir / "file"));
    EXPECT_EQ(ReadFile(dir / "moved"), "x");

    EXPECT_TRUE(DeleteFile(dir / "moved", &error));
    EXPECT_FALSE(PathExists(dir / "moved"));
    EXPECT_TRUE(DeleteFile(dir / "moved", &error)) << "nothing left is success";
    // The folder still holds b/c, and the check below confirms that it stays.
    EXPECT_FALSE(DeleteFile(dir / "a", &error)) << "a folder is not a file";
    EXPECT_TRUE(IsFolder(dir / "a"));
}

TEST(Files, PathPieces) {
    struct Case {
        std::string folder, name, joined;
    };
    // Exactly one slash ends up between the parts, whichever side brought it. An empty folder adds
    // none, so "b" stays relative instead of becoming "/b".
    for (auto& c :
         std::vector<Case>{{"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"", "b", "b"}, {"/", "b", "/b"}})
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;

    struct Parent {
        std::string path, parent;
    };
    // Trailing and doubled slashes don't count as pieces: "a/b/" gives "a", just as "a/b" would. A
    // bare name has the parent ".", and "/c" keeps the root slash rather than giving an empty
    // string.
    for (auto& c : std::vector<Parent>{{"a/b/c", "a/b"}, {"c", "."}, {"/c", "/"}, {"a/b/", "a"}, {"a//b", "a"}})
        EXPECT_EQ(ParentFolder(c.path), c.parent) << c.path;
}

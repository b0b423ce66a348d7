// The log file: never blocks on something that is not a file, and never grows past its cap.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/log/Log.h"
#include "engine/storage/Files.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

TEST(LogFile, RotatesAtItsCapKeepingOnePreviousFile) {
    test::TempFolder dir;
    std::string path = dir / "vornstunts.log";
    Log log;
    log.SetEcho(false);
    log.SetMaxFileBytes(100);
    log.OpenFile(path);
    ASSERT_TRUE(log.fileOpen());
    for (int i = 0; i < 50; ++i) log.Info("line " + std::to_string(i));
    auto now = ReadFile(path), previous = ReadFile(PreviousFilePath(path));
    ASSERT_TRUE(now && previous);
    EXPECT_LE(now->size(), 100u);
    EXPECT_LE(previous->size(), 100u);
    EXPECT_NE(now->find("[info] line 49\n"), std::string::npos);
    // Only one previous file: nothing else is in the folder.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += 1 + 0 * e.is_regular_file();
    EXPECT_EQ(entries, 2);
}

TEST(LogFile, AFifoInItsPlaceIsNotOpened) {
    test::TempFolder dir;
    std::string path = dir / "vornstunts.log";
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    Log log;
    log.SetEcho(false);
    log.OpenFile(path);  // a blocking open for writing would wait for a reader for ever
    EXPECT_FALSE(log.fileOpen());
    log.Info("still logged in memory");
    EXPECT_TRUE(log.Contains("still logged in memory"));
}

}  // namespace
}  // namespace vorn

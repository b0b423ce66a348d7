// The analytics file after a full disk or a kill mid-line: the next run's first event starts a
// line of its own, the reader skips a torn line, and the file rotates at its cap.
#include <gtest/gtest.h>

#include "engine/storage/Files.h"
#include "services/analytics/LocalAnalyticsService.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

std::string Path(const test::TempFolder& dir) { return dir / LocalAnalyticsService::kFileName; }

void LogOne(const test::TempFolder& dir, std::uintmax_t maxFileBytes = std::uintmax_t{8} << 20) {
    LocalAnalyticsSettings s;
    s.folder = dir.path();
    s.offline = true;
    s.maxFileBytes = maxFileBytes;
    s.now = [] { return std::string("2030-01-01T00:00:00.000Z"); };
    LocalAnalyticsService service(s);
    service.SetAnalyticsCollectionEnabled(true);
    service.LogEvent("main_menu_completed", "value", "1");
    service.WaitIdle();
}

TEST(AnalyticsFileSafety, ATornLastLineIsCutBackBeforeTheNextRunWrites) {
    test::TempFolder dir;
    ASSERT_TRUE(WriteFileAtomic(Path(dir), "{\"name\":\"first\"}\n{\"name\":\"to", nullptr));
    LogOne(dir);
    std::size_t skipped = 99;
    auto lines = LocalAnalyticsService::ReadFileLines(Path(dir), &skipped);
    ASSERT_EQ(lines.size(), 2u) << ReadFile(Path(dir)).value_or("");
    EXPECT_EQ(skipped, 0u);
    EXPECT_EQ(lines[0]["name"], "first");
    EXPECT_EQ(lines[1]["name"], "main_menu_completed");
}

TEST(AnalyticsFileSafety, TheReaderSkipsATornLine) {
    test::TempFolder dir;
    ASSERT_TRUE(WriteFileAtomic(Path(dir), "{\"name\":\"a\"}\n{\"na\n{\"name\":\"b\"}\n[1]\n{\"name\":", nullptr));
    std::size_t skipped = 0;
    auto lines = LocalAnalyticsService::ReadFileLines(Path(dir), &skipped);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "b");
    EXPECT_EQ(skipped, 3u);
}

TEST(AnalyticsFileSafety, TheFileRotatesAtItsCapKeepingOnePreviousFile) {
    test::TempFolder dir;
    // Built by appending: GCC 12 warns falsely on a string-plus-literal here.
    std::string old(200, 'x');
    old.push_back('\n');
    ASSERT_TRUE(WriteFileAtomic(Path(dir), old, nullptr));
    LogOne(dir, 100);
    EXPECT_EQ(ReadFile(PreviousFilePath(Path(dir))), old);
    EXPECT_EQ(LocalAnalyticsService::ReadFileLines(Path(dir)).size(), 1u);
}

}  // namespace
}  // namespace vorn

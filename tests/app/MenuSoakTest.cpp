// Soak of the menus as a player clicks them: main menu and showroom, back and forth, in one
// process, with the simulated ad networks answering. A straight line fitted to resident memory
// over the screen changes must stay flat: what a round trip keeps (a record, a log line, a cached
// object) shows up as a slope long before it shows up as a crash.
//
// VORN_MENU_SOAK_CHANGES sets the number of screen changes: 10,000 by default, 2,000 in a
// sanitizer build (it runs the suite a second time, several times slower); scripts/soak runs 80,000.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define VORN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_ASAN 1
#endif
#endif
#ifdef VORN_ASAN
constexpr int kDefaultChanges = 2000;
#else
constexpr int kDefaultChanges = 10000;
#endif

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes the program holds on the heap, in MB: what it keeps, without the allocator's own slack.
// (Zero under a sanitizer, whose allocator glibc does not see.)
double HeapInUseMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Least-squares slope of y over x.
double Slope(const std::vector<double>& x, const std::vector<double>& y) {
    double n = static_cast<double>(x.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

TEST(MenuSoak, MemoryStaysFlatOverManyMainMenuShowroomRoundTrips) {
#ifdef VORN_ASAN
    // AddressSanitizer keeps freed memory in its quarantine (hundreds of MB) and counts no heap
    // in use, so resident memory only shows the quarantine filling; LeakSanitizer checks what is
    // left at exit, and the Release pass fits the slope.
    GTEST_SKIP() << "resident memory under AddressSanitizer is its quarantine";
#endif
    const char* v = std::getenv("VORN_MENU_SOAK_CHANGES");
    const int changes = v && std::atoi(v) > 0 ? std::atoi(v) : kDefaultChanges;
    // Each round trip saves the game; in memory the synced writes cost nothing.
    test::TempFolder dir = test::TempFolder::InMemory();
    ASSERT_TRUE(dir.ok());
    AppOptions o;
    o.headless = o.fast = true;  // not offline: the ad networks load and show, as in play
    o.dataDir = dir.path();
    o.seed = 7;
    App app(o);
    ASSERT_TRUE(app.Start());
    std::ostringstream out, err;
    ScriptRunner runner(app, out, err);
    int line = 0;
    auto run = [&](const std::string& text) { return runner.RunLine(text, ++line); };
    ASSERT_TRUE(run("wait 1") && run("click Yes") && run("wait 6") && run("expect scene MyMainMenu")) << err.str();

    // The first round trips fill caches and pools; the line is fitted to what comes after.
    const int warmUp = changes / 10;
    const int every = std::max(changes / 50, 2);
    std::vector<double> at, mb, heap;
    for (int c = 0; c < changes; c += 2) {
        ASSERT_TRUE(run("click PlayBtn") && run("wait 1.3") && run("expect scene MyPlayerSelection")) << err.str();
        ASSERT_TRUE(run("click BackBtn") && run("wait 1.3") && run("expect scene MyMainMenu")) << err.str();
        if (c >= warmUp && c % every == 0) {
            at.push_back(c);
            mb.push_back(ResidentMb());
            heap.push_back(HeapInUseMb());
        }
    }
    double perThousand = Slope(at, mb) * 1000;
    double heapPerThousand = Slope(at, heap) * 1000;
    std::printf(
        "[ soak ] %d screen changes, resident memory %.1f MB -> %.1f MB (slope %+.3f MB per 1,000), heap "
        "in use %.1f MB -> %.1f MB (slope %+.3f MB per 1,000)\n",
        changes, mb.front(), mb.back(), perThousand, heap.front(), heap.back(), heapPerThousand);
    RecordProperty("slopeKbPerThousand", static_cast<int>(perThousand * 1024));
    // The growth this guards against was 0.5 MB of resident memory per 1,000 changes (47 MB over
    // 80,000), all of it records kept on the heap. What the allocator keeps in reserve may creep a
    // little; what the game keeps may not.
    EXPECT_LT(perThousand, 0.25);
    EXPECT_LT(heapPerThousand, 0.02);
}

}  // namespace
}  // namespace vorn

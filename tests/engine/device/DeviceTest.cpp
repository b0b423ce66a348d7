/*
 * Runs the engine's device settings, its `/proc` parsers and its URL opening against an engine on
 * a hand-driven clock, with no window by default. Values go in through the static calls game code
 * uses (`Application`, `Screen`, `SystemInfo`, `QualitySettings`) or through `engine.device`, and
 * are read back through either side, so both must reach the same state. A setter that refuses a
 * value keeps the old one and writes a log line, which is why tests clear the log just before the
 * calls they count. The launch tests also change PATH, which the whole process shares, and put it
 * back afterwards.
 */
#include "engine/device/Device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/storage/Files.h"
#include "support/TempFolder.h"

using namespace vorn;
using vorn::test::TempFolder;

namespace {

// Gives each test a fresh engine, so overrides, recorded URLs and log lines do not carry over from
// one test to the next.
class DeviceTest : public ::testing::Test {
protected:
    // Stops the log echoing the warnings these tests provoke on purpose. The lines are still
    // stored, and the tests read them from there.
    void SetUp() override { engine.log.SetEcho(false); }
    // The log must hold at least one line, since `back()` on an empty container is undefined. The
    // reference points into the log, so read it before the next `Clear`.
    const LogLine& LastLine() const { return engine.log.lines().back(); }

    // Declared before the engine because members are built in declaration order and destroyed in
    // reverse: the engine is handed this clock and must not outlive it.
    ManualClock clock;
    Engine engine{clock};
};

}  // namespace

// Nothing is set first, so these are the values a game sees before it configures anything. The
// safe area already equals the full 1280x720 screen rather than an empty rectangle.
TEST_F(DeviceTest, DefaultsSeenByGameCode) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1280, 720}));
    EXPECT_TRUE(engine.device.headless());
    EXPECT_FALSE(engine.device.quitRequested());
}

// Both settings mix a range of ordinary values with negative ones that have a meaning of their
// own. The cases sit on the edges: for the frame rate 1, 1000 and -1 pass, while 0, 1001 and -2 do
// not.
TEST_F(DeviceTest, FrameRateAndSleepTimeoutRefuseNonsense) {
    struct Case {
        int value;
        bool taken;
    };
    // INT_MIN is here because negating it overflows an int, so a check built on the absolute value
    // would fail on it.
    for (auto c : std::vector<Case>{{60, true},
                                    {1, true},
                                    {1000, true},
                                    {-1, true},
                                    {0, false},
                                    {-2, false},
                                    {1001, false},
                                    {INT_MIN, false}}) {
        SCOPED_TRACE(c.value);
        // Start from a known good value that is not among the cases. A refused value must leave
        // exactly 30, and an accepted one cannot be mistaken for it.
        Application::SetTargetFrameRate(30);
        // Clear after setting the baseline, so the line count below covers only the call under
        // test.
        engine.log.Clear();
        Application::SetTargetFrameRate(c.value);
        EXPECT_EQ(Application::targetFrameRate(), c.taken ? c.value : 30);
        EXPECT_EQ(engine.log.lines().size(), c.taken ? 0u : 1u);
        if (!c.taken) {
            EXPECT_EQ(LastLine().text,
                      "target frame rate " + std::to_string(c.value) + " is not valid (use -1 or 1..1000); keeping 30");
        }
    }
    // The period is the inverse of the rate: 1 / 50 = 0.02 seconds. With -1 there is no target,
    // and the period is 0 rather than the -1 second a plain division would give.
    Application::SetTargetFrameRate(50);
    EXPECT_DOUBLE_EQ(engine.device.TargetFramePeriod(), 0.02);
    Application::SetTargetFrameRate(-1);
    EXPECT_EQ(engine.device.TargetFramePeriod(), 0.0);

    for (auto c : std::vector<Case>{{SleepTimeout::NeverSleep, true},
                                    {SleepTimeout::SystemSetting, true},
                                    {30, true},
                                    {0, false},
                                    {-3, false}}) {
        SCOPED_TRACE(c.value);
        // The baseline is 120 here because 30 is one of the values being tried.
        Screen::SetSleepTimeout(120);
        engine.log.Clear();
        Screen::SetSleepTimeout(c.value);
        EXPECT_EQ(Screen::sleepTimeout(), c.taken ? c.value : 120);
        EXPECT_EQ(engine.log.lines().size(), c.taken ? 0u : 1u);
        if (!c.taken) {
            EXPECT_EQ(LastLine().text,
                      "screen sleep time-out " + std::to_string(c.value) +
                          " is not valid (use seconds, -1 never sleep or -2 system setting); "
                          "keeping 120");
        }
    }
}

// The safe area has two states: unset, when it follows the screen size, and set, when it is cut to
// fit inside the screen.
TEST_F(DeviceTest, SafeAreaFollowsTheScreenAndStaysInsideIt) {
    Device& d = engine.device;
    d.SetScreenSize(1920, 1080);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1920, 1080})) << "an unset safe area is the full screen";

    d.SetSafeArea(Rect{80, 0, 1760, 1080});
    EXPECT_EQ(Screen::safeArea(), (Rect{80, 0, 1760, 1080}));
    // The area runs from x = 80 to 80 + 1760 = 1840, past the new right edge at 1280. The left
    // edge stays and the width becomes 1280 - 80 = 1200; the height drops from 1080 to 720.
    d.SetScreenSize(1280, 720);
    EXPECT_EQ(Screen::safeArea(), (Rect{80, 0, 1200, 720})) << "clipped to the smaller window";

    engine.log.Clear();
    d.SetSafeArea(Rect{0, 0, -5, 100});
    // NaN compares false with everything, so a test such as `x < 0` lets it through; it has to be
    // refused by a check for finite values.
    d.SetSafeArea(Rect{NAN, 0, 5, 100});
    d.SetScreenSize(0, 720);
    // One line for each of the three refused calls, and neither the area nor the screen size has
    // moved.
    EXPECT_EQ(engine.log.lines().size(), 3u);
    EXPECT_EQ(engine.log.lines()[0].text,
              "safe area is not valid (it needs a finite position and a positive size); keeping the old one");
    EXPECT_EQ(LastLine().text, "screen size 0x720 is not valid; keeping 1280x720");
    EXPECT_EQ(Screen::safeArea(), (Rect{80, 0, 1200, 720}));

    // Only a reset goes back to following the screen; setting a full-screen rectangle would still
    // count as a set area.
    d.ResetSafeArea();
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1280, 720}));
}

// The parser takes the text rather than opening the file, so odd input can be tried on any
// machine. It answers in whole megabytes, or with nothing when no usable figure is found.
TEST(MemInfo, MemTotalParsing) {
    struct Case {
        std::string text;
        std::optional<int> megabytes;
    };
    // Kilobytes are divided by 1024 and rounded down: 16314684 / 1024 is 15932.3, giving 15932,
    // and 1023 kB gives 0, which is a reading and not a failure. The two huge figures fail in
    // different ways: the twenty-digit one does not fit in 64 bits, while 9000000000000 kB does
    // but comes to 8789062500 MB, more than a 32-bit int can hold.
    std::vector<Case> cases = {
        {"MemTotal:       16314684 kB\nMemFree:  1 kB\n", 15932},
        {"MemFree:         1024 kB\nMemTotal:        2097152 kB\n", 2048},
        {"MemTotal: 1023 kB", 0},
        {"MemTotal:\t8388608 kB\r\n", 8192},
        {"MemFree: 1024 kB\n", std::nullopt},
        {"MemTotal: lots kB\n", std::nullopt},
        {"MemTotal: 2048 MB\n", std::nullopt},
        {"MemTotal: -5 kB\n", std::nullopt},
        {"MemTotal: 99999999999999999999 kB\n", std::nullopt},
        {"MemTotal: 9000000000000 kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(ParseMemTotalMB(c.text), c.megabytes) << c.text;
}

// The expected figure comes from the same parser, so this checks that the device reads the
// machine's file, not that the arithmetic is right; the parsing test covers that.
TEST_F(DeviceTest, MemoryIsReadFromTheMachineUnlessOverridden) {
    auto meminfo = ReadFile("/proc/meminfo");
    ASSERT_TRUE(meminfo);
    auto expected = ParseMemTotalMB(*meminfo);
    ASSERT_TRUE(expected);
    EXPECT_EQ(SystemInfo::systemMemorySize(), *expected);

    engine.device.OverrideSystemMemory(512);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 512);
    // Refused overrides must leave the earlier 512 in force. Falling back to the machine's own
    // figure would be wrong as well, and the check below would show it.
    engine.device.OverrideSystemMemory(0);
    engine.device.OverrideSystemMemory(-2048);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 512);
    EXPECT_TRUE(engine.log.Contains("system memory override of 0 MB is not valid; ignored"));
    EXPECT_TRUE(engine.log.Contains("system memory override of -2048 MB is not valid; ignored"));
}

TEST(Reachability, AnyRunningInterfaceButLoopbackCounts) {
    using R = NetworkReachability;
    // The three flags are loopback, up and running, in that order. `ethNoCarrier` is up but not
    // running, like a port with no cable in it, and must not count.
    NetworkInterface lo{"lo", true, true, true};
    NetworkInterface ethUp{"eth0", false, true, true};
    NetworkInterface ethDown{"eth0", false, false, false};
    NetworkInterface ethNoCarrier{"eth1", false, true, false};
    NetworkInterface wlan{"wlan0", false, true, true};
    struct Case {
        std::vector<NetworkInterface> interfaces;
        R expected;
    };
    // Wireless gets no class of its own: `wlan0` reports the local area network just as `eth0`
    // does. An empty list means not reachable.
    std::vector<Case> cases = {
        {{}, R::NotReachable},
        {{lo}, R::NotReachable},
        {{lo, ethDown, ethNoCarrier}, R::NotReachable},
        {{lo, ethUp}, R::ReachableViaLocalAreaNetwork},
        {{ethDown, wlan}, R::ReachableViaLocalAreaNetwork},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ReachabilityOf(cases[i].interfaces), cases[i].expected) << "case " << i;
}

// The machine's real state is unknown to the test, so the first and last checks compare with a
// fresh listing instead of a fixed answer.
TEST_F(DeviceTest, OfflineOverrideWinsOverTheMachine) {
    EXPECT_EQ(Application::internetReachability(), ReachabilityOf(ListNetworkInterfaces()));
    engine.device.OverrideReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    engine.device.OverrideReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // An empty optional lifts the override. `NotReachable` cannot serve for that, because it is
    // itself a state a test may want to force.
    engine.device.OverrideReachability(std::nullopt);
    EXPECT_EQ(Application::internetReachability(), ReachabilityOf(ListNetworkInterfaces()));
}

TEST_F(DeviceTest, HeadlessOpenURLLogsAndRecords) {
    // Addresses that look doubtful but must pass unchanged: shell characters in the query, a
    // scheme in capitals, and an accented letter as valid UTF-8 (C3 A9).
    std::vector<std::string> good = {"https://vorn.example/stunts?ref=menu&x=$(id)", "http://vorn.example",
                                     "HTTPS://VORN.EXAMPLE/", "https://vorn.example/caf\xC3\xA9"};
    for (auto& url : good) EXPECT_TRUE(Application::OpenURL(url)) << url;
    // Without a window nothing is launched; the record and the log line are what remains of the
    // call, in the order the calls were made.
    EXPECT_EQ(engine.device.openedURLs(), good);
    ASSERT_EQ(engine.log.lines().size(), good.size());
    for (std::size_t i = 0; i < good.size(); ++i) {
        EXPECT_EQ(engine.log.lines()[i].level, LogLevel::Info);
        EXPECT_EQ(engine.log.lines()[i].text, "open URL: " + good[i]);
    }
}

TEST_F(DeviceTest, BadURLsAreRefusedWithAReason) {
    struct Case {
        std::string url;
        std::string line;
    };
    // In the logged text a masked character gives one question mark per byte, so U+202E (E2 80 AE)
    // shows as three and a lone FF as one. A newline is masked too, which keeps the entry on one
    // line. The long address has 18 + 2100 = 2118 characters, over the limit of 2048, and is
    // logged as its first 200 (18 + 182) followed by dots.
    std::vector<Case> cases = {
        {"", "open URL refused: the address is empty"},
        {"file:///etc/passwd", "open URL refused: not an http or https address: file:///etc/passwd"},
        {"javascript://alert(1)", "open URL refused: not an http or https address: javascript://alert(1)"},
        {"vorn.example/page", "open URL refused: not an http or https address: vorn.example/page"},
        {"--help", "open URL refused: not an http or https address: --help"},
        // Another scheme would start whatever program claims it: only the browser is handed anything.
        {"market://details?id=vorn.stunts",
         "open URL refused: not an http or https address: market://details?id=vorn.stunts"},
        {"intent://x#Intent;end", "open URL refused: not an http or https address: intent://x#Intent;end"},
        // Text that reads as one address and opens another; shown masked in the log.
        {"https://vorn.example/\xE2\x80\xAEtxt.exe",
         "open URL refused: the address holds invisible, bidirectional or "
         "control characters: https://vorn.example/???txt.exe"},
        {"https://vorn.example/\xE2\x81\xA6x\xE2\x81\xA9",
         "open URL refused: the address holds invisible, "
         "bidirectional or control characters: https://vorn.example/???x???"},
        {"https://vorn.example/\xE2\x80\x8F"
         "a",
         "open URL refused: the address holds invisible, bidirectional or "
         "control characters: https://vorn.example/???a"},
        {"https://vorn.example/\xC2\x85",
         "open URL refused: the address holds invisible, bidirectional or "
         "control characters: https://vorn.example/??"},
        {"https://vorn.example/\xFF",
         "open URL refused: the address holds invisible, bidirectional or "
         "control characters: https://vorn.example/?"},
        {"https://", "open URL refused: nothing follows the scheme: https://"},
        {"http:///etc", "open URL refused: nothing follows the scheme: http:///etc"},
        {"https://a.example/ b",
         "open URL refused: the address holds spaces or control characters: "
         "https://a.example/ b"},
        {"https://a.example/\nfake line",
         "open URL refused: the address holds spaces or control characters: "
         "https://a.example/?fake line"},
        {"https://a.example/" + std::string(2100, 'a'),
         "open URL refused: the address is longer than 2048 characters: https://a.example/" + std::string(182, 'a') +
             "..."},
    };
    for (auto& c : cases) {
        // Keep the trace short, or the 2118-character address would flood a failure message.
        SCOPED_TRACE(c.url.substr(0, 40));
        engine.log.Clear();
        EXPECT_FALSE(Application::OpenURL(c.url));
        // Exactly one line: an address with several faults is refused for the first one found, not
        // once for each. This is an ASSERT because `LastLine` needs a line to read.
        ASSERT_EQ(engine.log.lines().size(), 1u);
        EXPECT_EQ(LastLine().level, LogLevel::Warning);
        EXPECT_EQ(LastLine().text, c.line);
    }
    EXPECT_TRUE(engine.device.openedURLs().empty());
}

// With a window, the address goes to xdg-open as one argument. A stand-in xdg-open on PATH reports
// what it was given through a pipe, so the test waits on the pipe rather than on a timer.
class OpenURLLaunchTest : public DeviceTest {
protected:
    // The base set-up runs first to quiet the log. PATH is copied into a string because the
    // pointer from `getenv` may go stale once `setenv` changes the variable.
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(bin.ok());
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        engine.device.SetHeadless(false);
    }
    // Later tests in this process, and programs they start, would otherwise search a folder that
    // has been deleted.
    void TearDown() override { ::setenv("PATH", savedPath.c_str(), 1); }

    TempFolder bin;
    std::string savedPath;
};

TEST_F(OpenURLLaunchTest, SpawnsXdgOpenWithTheAddressAsOneArgument) {
    std::string fifo = bin / "report";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string script = bin / "xdg-open";
    // The script writes its argument count, a bar and its first argument, so an address split on
    // the way would show a count other than 1. The temporary stream closes at the end of the
    // statement, which puts the whole script on disk before it is run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '" << fifo << "'\n";
    ::chmod(script.c_str(), 0755);
    ::setenv("PATH", (bin.path() + ":" + savedPath).c_str(), 1);

    // Open the reading end first without blocking, so a failed launch cannot hang the test.
    int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // Shell syntax without spaces: a shell would run the touch, xdg-open must not.
    std::string url =
        "https://vorn.example/a?b=1&c=$(touch${IFS}" + (bin / "pwned") + ");x`touch${IFS}" + (bin / "pwned") + "`";
    EXPECT_TRUE(Application::OpenURL(url));
    EXPECT_TRUE(engine.log.Contains("open URL: " + url));

    std::string report;
    char buffer[4096];
    // Read until the writer has closed its end. Data and the hang-up can be signalled together, so
    // the loop stops only when a read returns nothing and POLLHUP is set; stopping at POLLHUP
    // alone could lose the tail. EAGAIN just means poll again.
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) break;  // a bound for a broken launch, not a pause
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) report.append(buffer, static_cast<std::size_t>(n));
        if (n == 0 && (p.revents & POLLHUP)) break;  // the writer is done
        if (n < 0 && errno != EAGAIN) break;
    }
    ::close(fd);
    // The `$(...)`, `${IFS}` and backticks must arrive as plain text, character for character, in
    // a single argument.
    EXPECT_EQ(report, "1|" + url + "\n");
    EXPECT_FALSE(PathExists(bin / "pwned")) << "no shell ever saw the address";
    EXPECT_EQ(engine.device.openedURLs(), std::vector<std::string>{url});
}

TEST_F(OpenURLLaunchTest, MissingXdgOpenIsAnError) {
    ::setenv("PATH", bin.path().c_str(), 1);
    // PATH now holds only the empty temporary folder, so the lookup fails with ENOENT. That
    // failure has to get back to the caller, as a false result and an Error line; a refused
    // address gives a Warning instead.
    EXPECT_FALSE(Application::OpenURL("https://vorn.example/"));
    EXPECT_EQ(LastLine().level, LogLevel::Error);
    EXPECT_EQ(LastLine().text, std::string("open URL failed: cannot start xdg-open: ") + std::strerror(ENOENT));
}

// `Quit` only raises a request and returns, or the test process would end here. The second call
// finds the request already made and adds no log line.
TEST_F(DeviceTest, QuitIsAskedOnce) {
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(engine.device.quitRequested());
    EXPECT_EQ(engine.log.Count("quit requested"), 1u);
}

TEST(CpuInfo, ProcessorModelParsing) {
    struct Case {
        const char* text;
        std::optional<std::string> model;
    };
    // `model name` is preferred, then `Hardware`, then `Processor`. Case matters: the lower-case
    // `processor : 0` is a core number and must not be taken for a model, so the second text gives
    // "Board X". Spaces around the value are trimmed.
    for (const auto& c : std::vector<Case>{
             {"processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: Some CPU 3000  \nflags : x\n", "Some CPU 3000"},
             {"processor\t: 0\nBogoMIPS\t: 48.00\nHardware\t: Board X\n", "Board X"},
             {"Processor\t: ARMv7 rev 4 (v7l)\n", "ARMv7 rev 4 (v7l)"},
             {"model name\t:\nHardware\t: Fallback\n", "Fallback"},  // an empty model falls through
             {"model names: no colon form\n", std::nullopt},
             {"", std::nullopt},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseProcessorModel(c.text), c.model);
    }
}

TEST_F(DeviceTest, ProcessorAndGraphicsReadingsAndOverrides) {
    // The processor differs from machine to machine, so only its lower bounds can be checked.
    // Without a window there is no graphics device, hence the fixed "none" and 0.
    EXPECT_FALSE(SystemInfo::processorType().empty());  // the machine's, or "unknown"
    EXPECT_GE(SystemInfo::processorCount(), 1);
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "none");
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 0);

    engine.device.OverrideProcessor("Test CPU", 8);
    engine.device.SetGraphicsDevice("Test GPU", 2048);
    EXPECT_EQ(SystemInfo::processorType(), "Test CPU");
    EXPECT_EQ(SystemInfo::processorCount(), 8);
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Test GPU");
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 2048);

    // Each call has one good and one bad half. The pair is refused as a whole: with an empty name
    // and 4 cores, the count must stay 8 and not become 4.
    engine.log.Clear();
    engine.device.OverrideProcessor("", 4);
    engine.device.OverrideProcessor("Other", 0);
    engine.device.SetGraphicsDevice("", 10);
    engine.device.SetGraphicsDevice("Other", -1);
    EXPECT_EQ(engine.log.lines().size(), 4u);
    EXPECT_EQ(SystemInfo::processorType(), "Test CPU");
    EXPECT_EQ(SystemInfo::processorCount(), 8);
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Test GPU");
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 2048);
}

TEST_F(DeviceTest, QualityLevelsRefuseIndicesOutsideTheList) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    // Move off the default of 2 first. A refusal that fell back to the default instead of keeping
    // the current level would then be noticed.
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // The nearest indices on either side of the three-entry list.
    for (int bad : {-1, 3}) {
        engine.log.Clear();
        QualitySettings::SetQualityLevel(bad);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
        EXPECT_EQ(LastLine().text, "quality level " + std::to_string(bad) + " is not valid (0..2); keeping 0");
    }
}

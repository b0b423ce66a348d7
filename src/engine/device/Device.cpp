/*
 * Keeps the settings and machine facts a game asks for, and hands web addresses to the desktop's
 * opener. Setters that can refuse a value test it before storing anything, so a bad one leaves the
 * old state in place. Memory size and processor model come from /proc through parsers that work on
 * plain text, and are cached in optionals that the override calls fill directly. An address must
 * pass IsOpenableURL before it is recorded and logged, and Launch spawns a process for it only
 * when the device is not headless. A detached thread then waits for that process and shares
 * nothing with the Device but the failure counter.
 */
#include "engine/device/Device.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <system_error>
#include <thread>

#include "engine/log/Log.h"
#include "engine/storage/Files.h"

// POSIX leaves this declaration to the program; Launch passes it on so the child inherits the
// game's environment.
extern char** environ;

namespace vorn {

namespace {

constexpr std::size_t kMaxURLLength = 2048;
constexpr std::size_t kMaxURLInMessage = 200;

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char may hold.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A refused address may hold anything; keep the log line one printable line.
std::string Printable(std::string_view url) {
    std::string out;
    // Counts bytes, not characters, so a two-byte letter shows as two question marks. substr
    // shortens the count itself when the address is shorter.
    for (char c : url.substr(0, kMaxURLInMessage)) {
        auto u = static_cast<unsigned char>(c);
        // Bytes past ASCII too: a refused address may turn the log line's text round.
        out += (u < 0x20 || u >= 0x7f) ? '?' : c;
    }
    if (url.size() > kMaxURLInMessage) out += "...";
    return out;
}

// Text that shows one address and opens another: direction overrides and isolates, invisible marks,
// C1 controls, or bytes that are not UTF-8 at all.
bool HoldsHiddenCharacters(std::string_view s) {
    // Has no step of its own: each pass moves on by the length of the sequence it has just
    // checked, and the first bad one ends the search.
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        // The length test keeps the loop below from reading past the end when the text stops in
        // the middle of a sequence.
        if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) return true;
        // The mask drops the length bits of the lead byte; each following byte then adds six bits.
        // E2 80 AE gives 2, then 0x80, then 0x202E, a direction override, which is refused below.
        char32_t cp = length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < length; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) return true;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms spell a character in more bytes than it needs: E0 80 AF would decode to a
        // plain slash. Two-byte forms need no test, as a lead of C2 or more already gives at least
        // 0x80. Surrogates are not valid in UTF-8 either.
        bool overlong = (length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF));
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF)) return true;
        // ASCII was skipped above, so only 0x80 to 0x9F can get here.
        if (cp <= 0x9F) return true;  // C1 controls
        if (cp == 0x061C || cp == 0x200E || cp == 0x200F) return true;  // direction marks
        if (cp >= 0x200B && cp <= 0x200D) return true;  // zero-width characters
        if (cp >= 0x202A && cp <= 0x202E) return true;  // embeddings and overrides
        if (cp >= 0x2066 && cp <= 0x2069) return true;  // isolates
        if (cp == 0xFEFF || cp == 0x00AD) return true;  // invisible marks
        i += static_cast<std::size_t>(length);
    }
    return false;
}

}  // namespace

// ---- free helpers -------------------------------------------------------------------------------

NetworkReachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces) {
    // One matching interface is enough, and an empty list means not reachable. The answer speaks
    // of the interface only, not of whether a host out there replies, and carrier data is not told
    // apart from a local network.
    for (auto& i : interfaces)
        if (!i.loopback && i.up && i.running) return NetworkReachability::ReachableViaLocalAreaNetwork;
    return NetworkReachability::NotReachable;
}

std::vector<NetworkInterface> ListNetworkInterfaces() {
    std::vector<NetworkInterface> out;
    ifaddrs* list = nullptr;
    // A failed query gives an empty list, which ReachabilityOf reads as no network.
    if (::getifaddrs(&list) != 0) return out;
    // getifaddrs gives one entry per address family; fold them into one per interface.
    std::map<std::string, NetworkInterface> byName;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        // The first sight of a name creates an entry with all flags false; later entries for it
        // can only turn flags on. The map also puts the result in name order.
        auto& i = byName[a->ifa_name];
        i.name = a->ifa_name;
        i.loopback = i.loopback || (a->ifa_flags & IFF_LOOPBACK) != 0;
        i.up = i.up || (a->ifa_flags & IFF_UP) != 0;
        i.running = i.running || (a->ifa_flags & IFF_RUNNING) != 0;
    }
    ::freeifaddrs(list);
    for (auto& [name, i] : byName) out.push_back(i);
    return out;
}

// Goes line by line, and the first line with the label decides: if that one is garbled the result
// is empty and no later line is tried. "MemTotal: 16384000 kB" gives 16000.
std::optional<int> ParseMemTotalMB(std::string_view meminfo) {
    constexpr std::string_view label = "MemTotal:";
    std::size_t at = 0;
    while (at < meminfo.size()) {
        std::size_t end = meminfo.find('\n', at);
        if (end == std::string_view::npos) end = meminfo.size();
        std::string_view line = meminfo.substr(at, end - at);
        // May step one past the end after a last line without a newline; the loop condition then
        // stops it.
        at = end + 1;
        if (!line.starts_with(label)) continue;
        line.remove_prefix(label.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        std::int64_t kilobytes = 0;
        // std::from_chars does not skip leading blanks, which is why they are trimmed first. An
        // empty line yields an error here, not a zero.
        auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        if (ec != std::errc() || kilobytes <= 0) return std::nullopt;
        // What is left after the digits must be the unit alone, so a number with trailing junk is
        // refused instead of being read in part.
        std::string_view unit(rest, static_cast<std::size_t>(line.data() + line.size() - rest));
        while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t')) unit.remove_prefix(1);
        while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\r')) unit.remove_suffix(1);
        if (unit != "kB") return std::nullopt;
        std::int64_t megabytes = kilobytes / 1024;
        // Tested before the cast, as the 64-bit count may not fit an int.
        if (megabytes > INT_MAX) return std::nullopt;
        return static_cast<int>(megabytes);
    }
    return std::nullopt;
}

// The order of the keys outranks the order of the lines: the whole text is searched for one key
// before the next is tried, so a "model name" far down still beats a "Hardware" line at the top. A
// key with an empty value does not end the search.
std::optional<std::string> ParseProcessorModel(std::string_view cpuinfo) {
    // x86 names the model per processor; ARM kernels name the board or the core instead.
    for (std::string_view key : {"model name", "Hardware", "Processor"}) {
        std::size_t at = 0;
        while (at < cpuinfo.size()) {
            std::size_t end = cpuinfo.find('\n', at);
            if (end == std::string_view::npos) end = cpuinfo.size();
            std::string_view line = cpuinfo.substr(at, end - at);
            at = end + 1;
            if (!line.starts_with(key)) continue;
            std::string_view rest = line.substr(key.size());
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            // Only blanks may stand between key and colon, so a longer name that merely starts
            // with the key, such as "Processor revision", does not match.
            if (rest.empty() || rest.front() != ':') continue;
            rest.remove_prefix(1);
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r' || rest.back() == '\t'))
                rest.remove_suffix(1);
            if (!rest.empty()) return std::string(rest);
        }
    }
    return std::nullopt;
}

// The reason may be null, and is left untouched when the address passes. Length and plain
// characters are tested before the UTF-8 scan, so that scan runs over at most kMaxURLLength bytes.
bool IsOpenableURL(std::string_view url, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    if (url.empty()) return refuse("the address is empty");
    if (url.size() > kMaxURLLength) return refuse("the address is longer than 2048 characters");
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return refuse("the address holds spaces or control characters");
    }
    if (HoldsHiddenCharacters(url)) return refuse("the address holds invisible, bidirectional or control characters");
    auto colon = url.find("://");
    std::string scheme = colon == std::string_view::npos ? std::string() : Lower(url.substr(0, colon));
    // Only the browser is handed anything: another scheme would start whatever program claims it.
    if (scheme != "http" && scheme != "https") return refuse("not an http or https address");
    std::string_view rest = url.substr(colon + 3);
    if (rest.empty() || rest.front() == '/') return refuse("nothing follows the scheme");
    return true;
}

// ---- Device ---------------------------------------------------------------------------------------

void Device::SetTargetFrameRate(int framesPerSecond) {
    // Zero is refused along with other values outside the range; unlimited is spelled -1.
    if (framesPerSecond != -1 && (framesPerSecond < 1 || framesPerSecond > kMaxFrameRate)) {
        log_.Warning("target frame rate " + std::to_string(framesPerSecond) + " is not valid (use -1 or 1.." +
                     std::to_string(kMaxFrameRate) + "); keeping " + std::to_string(targetFrameRate_));
        return;
    }
    targetFrameRate_ = framesPerSecond;
}

// The unlimited setting is negative, so it takes the 0 branch; 50 frames per second gives 0.02.
double Device::TargetFramePeriod() const { return targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 0.0; }

void Device::SetSleepTimeout(int value) {
    // The two named settings are negative numbers, so they have to be let through before the rest
    // of the non-positive values are refused.
    if (value <= 0 && value != SleepTimeout::NeverSleep && value != SleepTimeout::SystemSetting) {
        log_.Warning("screen sleep time-out " + std::to_string(value) +
                     " is not valid (use seconds, -1 never sleep or -2 system setting); keeping " +
                     std::to_string(sleepTimeout_));
        return;
    }
    sleepTimeout_ = value;
}

void Device::SetDisplaySize(int width, int height) {
    // Negative sizes become 0, the value for unknown, instead of being refused as SetScreenSize
    // does.
    displayWidth_ = std::max(width, 0);
    displayHeight_ = std::max(height, 0);
}

void Device::SetScreenSize(int width, int height) {
    // Keeping both sizes positive also keeps the bounds in safeArea in order, which std::clamp
    // requires.
    if (width <= 0 || height <= 0) {
        log_.Warning("screen size " + std::to_string(width) + "x" + std::to_string(height) + " is not valid; keeping " +
                     std::to_string(screenWidth_) + "x" + std::to_string(screenHeight_));
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

Rect Device::safeArea() const {
    auto w = static_cast<float>(screenWidth_);
    auto h = static_cast<float>(screenHeight_);
    if (!safeArea_) return Rect{0, 0, w, h};
    // Clipped on every read, so a window that shrinks never leaves the safe area outside it.
    float x0 = std::clamp(safeArea_->x, 0.0f, w);
    float y0 = std::clamp(safeArea_->y, 0.0f, h);
    // The far edge is clamped from x0 upwards, so the width cannot turn negative. On a 1280 wide
    // screen, x -20 with width 100 gives 0 to 80, and x 1300 gives width 0 at the right edge.
    float x1 = std::clamp(safeArea_->x + safeArea_->width, x0, w);
    float y1 = std::clamp(safeArea_->y + safeArea_->height, y0, h);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void Device::SetSafeArea(Rect area) {
    // NaN compares false with everything, so the size test below would let it through on its own.
    bool finite =
        std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) && std::isfinite(area.height);
    if (!finite || area.width <= 0 || area.height <= 0) {
        log_.Warning("safe area is not valid (it needs a finite position and a positive size); keeping the old one");
        return;
    }
    // Stored unclipped: a window that shrinks and grows again gets the whole area back.
    safeArea_ = area;
}

void Device::ResetSafeArea() { safeArea_.reset(); }

int Device::systemMemorySize() const {
    // A failed read is cached as 0 as well, so the warning appears once and the file is not read
    // again. An earlier override fills the same optional and skips the read.
    if (!memoryMB_) {
        std::string reason;
        auto text = ReadFile("/proc/meminfo", &reason, 1 << 20);
        auto mb = text ? ParseMemTotalMB(*text) : std::nullopt;
        if (!mb) {
            log_.Warning("system memory: cannot read MemTotal from /proc/meminfo" +
                         (text ? std::string() : " (" + reason + ")") + "; reporting 0 MB");
        }
        memoryMB_ = mb.value_or(0);
    }
    return *memoryMB_;
}

void Device::OverrideSystemMemory(int megabytes) {
    if (megabytes <= 0) {
        log_.Warning("system memory override of " + std::to_string(megabytes) + " MB is not valid; ignored");
        return;
    }
    // Replaces a value already read, so the order of override and first use does not matter to
    // later calls.
    memoryMB_ = megabytes;
}

std::string Device::processorType() const {
    // Works like the memory size: "unknown" is kept after a failure, so later calls neither read
    // nor warn again.
    if (!processorType_) {
        std::string reason;
        auto text = ReadFile("/proc/cpuinfo", &reason, 4 << 20);
        auto model = text ? ParseProcessorModel(*text) : std::nullopt;
        if (!model)
            log_.Warning("processor: cannot read the model from /proc/cpuinfo" +
                         (text ? std::string() : " (" + reason + ")") + "; reporting unknown");
        processorType_ = model.value_or("unknown");
    }
    return *processorType_;
}

int Device::processorCount() const {
    if (processorCount_) return *processorCount_;
    // The standard lets this return 0 when the count is not known; callers then get 1, so a
    // division by the count stays valid.
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(std::min<unsigned>(n, INT_MAX));
}

void Device::OverrideProcessor(std::string type, int count) {
    // Both parts are tested before either is stored, so a refused call cannot leave a new name
    // with an old count.
    if (type.empty() || count <= 0) {
        log_.Warning("processor override (" + type + ", " + std::to_string(count) +
                     " cores) is not valid; it needs a name and a positive count; ignored");
        return;
    }
    processorType_ = std::move(type);
    processorCount_ = count;
}

void Device::SetGraphicsDevice(std::string name, int memoryMB) {
    // A memory size of 0 is accepted because it stands for unknown.
    if (name.empty() || memoryMB < 0) {
        log_.Warning("graphics device (" + name + ", " + std::to_string(memoryMB) +
                     " MB) is not valid; it needs a name and a memory size of 0 or more; ignored");
        return;
    }
    graphicsDeviceName_ = std::move(name);
    graphicsMemoryMB_ = memoryMB;
}

void Device::SetQualityLevel(int level) {
    // Keeps qualityLevel_ a valid index into qualityNames_: with three names, 0 to 2 pass. The
    // size is cast so that a negative level is not compared as a huge unsigned number.
    if (level < 0 || level >= static_cast<int>(qualityNames_.size())) {
        log_.Warning("quality level " + std::to_string(level) + " is not valid (0.." +
                     std::to_string(qualityNames_.size() - 1) + "); keeping " + std::to_string(qualityLevel_));
        return;
    }
    qualityLevel_ = level;
}

NetworkReachability Device::internetReachability() const {
    // Without an override the interfaces are listed afresh on each call, so a change in the
    // network shows at once, at the cost of a system query per call.
    if (reachabilityOverride_) return *reachabilityOverride_;
    return ReachabilityOf(ListNetworkInterfaces());
}

void Device::OverrideReachability(std::optional<NetworkReachability> reachability) {
    // An empty optional lifts the override and goes back to the live answer.
    reachabilityOverride_ = reachability;
}

bool Device::OpenURL(std::string_view url) {
    std::string reason;
    // A refused address reaches the log only through Printable and is never recorded; the raw text
    // is logged further down, once the checks have passed.
    if (!IsOpenableURL(url, &reason)) {
        log_.Warning(url.empty() ? "open URL refused: " + reason
                                 : "open URL refused: " + reason + ": " + Printable(url));
        return false;
    }
    // The view need not end in a null, and Launch needs a string that does.
    std::string address(url);
    // Recorded before the launch, so the list holds accepted addresses, including headless ones
    // and those whose launch then fails.
    openedURLs_.push_back(address);
    log_.Info("open URL: " + address);
    if (headless_) return true;
    return Launch(address);
}

bool Device::Launch(const std::string& url) {
    // An argv array and no shell: the address is one argument, whatever characters it holds.
    std::string program = "xdg-open";
    // argv wants writable char pointers, so the address is copied into a local that outlives the
    // spawn call.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The browser gets no terminal input, and none of the signal settings the game runs with.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so a game that ignores SIGPIPE would pass that
    // on; this puts the default back in the child. The empty mask likewise unblocks whatever the
    // calling thread has blocked.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without these flags the mask and the default set stored above would have no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // Looks the program up in PATH and returns the error number itself instead of setting errno,
    // hence strerror(rc) below.
    int rc = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    // Both objects are released before rc is looked at, so the failure path needs no clean-up of
    // its own.
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log_.Error("open URL failed: cannot start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    // xdg-open may linger while the browser starts; a waiter thread reaps it so the frame never
    // blocks and no zombie is left behind.
    try {
        // Captures a copy of the shared pointer and not this: the thread may outlast the Device,
        // and the counter must live until the last waiter is done.
        std::thread([pid, failed = failedLaunches_] {
            int status = 0;
            pid_t r = 0;
            // A signal can interrupt the wait before the child has ended, so only EINTR tries
            // again.
            while ((r = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {}
            // Only a flag for the main thread to read: xdg-open found nothing to open the page with.
            if (r == pid && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) failed->fetch_add(1);
        }).detach();
    } catch (const std::system_error&) {
        // No thread could be started. WNOHANG makes this a single look that returns at once, where
        // a plain wait would hold the frame until xdg-open ends.
        int status = 0;
        ::waitpid(pid, &status, WNOHANG);
    }
    return true;
}

// Reads and zeroes in one atomic step, so a failure that a waiter thread adds at that moment is
// kept for the next call.
int Device::TakeFailedLaunches() { return failedLaunches_->exchange(0); }

void Device::Quit() {
    // Later requests change nothing, so the log holds one line however often this is called.
    if (quitRequested_) return;
    quitRequested_ = true;
    log_.Info("quit requested");
}

}  // namespace vorn

#pragma once
// The machine and the app around the game: frame-rate target, screen, memory, network, opening
// web pages, quitting.
//
// Sections: constants and small types · Device · facades for game code (defined in
// engine/EngineShorthands.cpp).
//
// The Device is owned by the Engine, used from the main thread and filled in by the runner: the
// window reports the screen size, the command line may override memory (--memory-mb) and
// reachability (--offline). It starts headless, so nothing is ever spawned unless a windowed runner
// says so; headless, OpenURL only logs. Bad values from game code are refused with a warning and
// change nothing.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class Log;

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// In pixels, measured from the bottom-left corner of the screen.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const Rect&) const = default;
};

// What getifaddrs says about one interface; kept apart so the decision can be tested on its own.
struct NetworkInterface {
    std::string name;
    bool loopback = false;
    bool up = false;
    bool running = false;
};

// Any interface other than loopback that is up and running counts as the local network.
NetworkReachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces);
std::vector<NetworkInterface> ListNetworkInterfaces();

// The MemTotal line of a /proc/meminfo text, in MB (rounded down). Empty when absent or garbled.
std::optional<int> ParseMemTotalMB(std::string_view meminfo);

// The processor's model name from a /proc/cpuinfo text ("model name", else "Hardware" or
// "Processor"). Empty when absent.
std::optional<std::string> ParseProcessorModel(std::string_view cpuinfo);

// True for an address OpenURL will hand on; otherwise *reason says why not.
bool IsOpenableURL(std::string_view url, std::string* reason = nullptr);

class Device {
public:
    static constexpr int kDefaultScreenWidth = 1280;
    static constexpr int kDefaultScreenHeight = 720;
    static constexpr int kMaxFrameRate = 1000;

    explicit Device(Log& log) : log_(log) {}
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // -1 runs unlimited; otherwise frames per second, 1..kMaxFrameRate.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);
    double TargetFramePeriod() const;  // seconds per frame; 0 when unlimited

    // Seconds of idle before the screen may dim, or SleepTimeout::NeverSleep / SystemSetting.
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int value);

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // The window calls this on start and on every resize. The safe area follows unless set.
    void SetScreenSize(int width, int height);
    // The room the display offers a window (its usable bounds, without the desktop's panels), in
    // the same units as the window's size; 0 x 0 while unknown (headless, or no display).
    int displayWidth() const { return displayWidth_; }
    int displayHeight() const { return displayHeight_; }
    void SetDisplaySize(int width, int height);
    Rect safeArea() const;
    void SetSafeArea(Rect area);  // clipped to the screen
    void ResetSafeArea();  // back to the full screen

    // MemTotal from /proc/meminfo, read once on first use, unless overridden.
    int systemMemorySize() const;
    void OverrideSystemMemory(int megabytes);

    // Processor model (from /proc/cpuinfo, read once) and logical processor count, unless overridden.
    std::string processorType() const;
    int processorCount() const;
    void OverrideProcessor(std::string type, int count);

    // The graphics device; the window runner reports it from its GL context. Headless there is none.
    const std::string& graphicsDeviceName() const { return graphicsDeviceName_; }
    int graphicsMemorySize() const { return graphicsMemoryMB_; }  // MB; 0 when unknown
    void SetGraphicsDevice(std::string name, int memoryMB);

    // Named quality levels and the current one (an index into the names).
    const std::vector<std::string>& qualityLevelNames() const { return qualityNames_; }
    int qualityLevel() const { return qualityLevel_; }
    void SetQualityLevel(int level);

    NetworkReachability internetReachability() const;
    void OverrideReachability(std::optional<NetworkReachability> reachability);  // --offline: NotReachable

    // Opens a web or store page in the player's browser. Refused (with a warning) unless it is an
    // http or https address. Returns true when the address was taken.
    bool OpenURL(std::string_view url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    // Browser launches that were taken but ended in failure since the last call (xdg-open found no
    // browser: it exits non-zero some time after OpenURL returned). Safe from the main thread.
    int TakeFailedLaunches();
    bool headless() const { return headless_; }
    // The game sets this while the player drives with no menu up: a window hides the idle pointer.
    bool hidePointerWhenIdle = false;
    void SetHeadless(bool headless) { headless_ = headless; }

    // The runner ends the run after the frame in which this was asked.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

private:
    bool Launch(const std::string& url);

    Log& log_;
    int targetFrameRate_ = -1;
    int sleepTimeout_ = SleepTimeout::SystemSetting;
    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;
    int displayWidth_ = 0, displayHeight_ = 0;
    std::optional<Rect> safeArea_;  // empty: the full screen
    mutable std::optional<int> memoryMB_;
    mutable std::optional<std::string> processorType_;
    std::optional<int> processorCount_;
    std::string graphicsDeviceName_ = "none";
    int graphicsMemoryMB_ = 0;
    std::vector<std::string> qualityNames_{"Low", "Medium", "High"};
    int qualityLevel_ = 2;
    std::optional<NetworkReachability> reachabilityOverride_;
    std::vector<std::string> openedURLs_;
    std::shared_ptr<std::atomic<int>> failedLaunches_ = std::make_shared<std::atomic<int>>(0);
    bool headless_ = true;
    bool quitRequested_ = false;
};

// Game code's view of the running engine's device.
class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static bool OpenURL(std::string_view url);
    static void Quit();
    static NetworkReachability internetReachability();
};

class Screen {
public:
    static int width();
    static int height();
    static Rect safeArea();
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

class SystemInfo {
public:
    static int systemMemorySize();
    static std::string processorType();
    static int processorCount();
    static std::string graphicsDeviceName();
    static int graphicsMemorySize();
};

class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    static void SetQualityLevel(int level);
};

}  // namespace vorn

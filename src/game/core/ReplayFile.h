#pragma once
// One recorded play of a level, and its file in replays/ in the data folder.
//
// A run is what a replay needs to play the level again exactly: the build and content it was
// made with, the choices (mode, level, vehicle, sky), the seed of the game's random choices, the
// engine's time readings where it began, then per frame the real time in whole ticks and the
// player's inputs as changes. The outcome (result, time, splits, hash) rides along so that a
// list or a ghost need not re-simulate.
//
// The file: "VRNR", a format byte, a JSON header (length first), the frames and events as
// variable-length integers compressed with zlib (lengths first), and a CRC-32 of all before it.
// Reading checks every length against the limits below and what is left of the bytes, so a torn,
// bit-flipped, oversized or foreign file is refused with a reason; nothing throws.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/time/Time.h"

namespace vorn {

struct ReplayEvent {
    enum class Kind : std::uint8_t { Controls = 1, Click = 2, Autopilot = 3, Axis = 4, Hold = 5 };
    std::uint32_t frame = 0;  // index of the recorded frame it belongs to
    Kind kind = Kind::Controls;
    std::uint8_t value = 0;  // Controls: the held mask; Click: 1 when pressed inside the frame; Autopilot: who
        // drives from then on: 0 the inputs, 1 the autopilot, 2 the road driver; Axis: which
        // (ReplayAxes); Hold: 1 when the game stands under a full-screen ad from that frame on
        // (given back before the frame), 0 when it goes on
    std::string name;  // Click: the button's object name
    float amount = 0;  // Axis: its value from then on, kept to the bit
};

// The held mask of a Controls event.
enum ReplayControl : std::uint8_t {
    kReplayThrottle = 1,
    kReplayBrake = 2,
    kReplayLeft = 4,
    kReplayRight = 8,
    kReplayNitro = 16,
    kReplayHandbrake = 32,
    kReplayPause = 64,
};

// The game controller's axes a run may read (whatever the bindings put on them: the vehicle's stick
// and triggers by default, the menus' stick), by the index an Axis event names. The replay gives
// the axes back and the bindings where it plays turn them into actions, as the keys' actions are
// not: a pad-driven run replays as recorded under the pad bindings it was recorded with.
inline constexpr std::string_view kReplayAxes[] = {"gamepad_leftx",  "gamepad_lefty",       "gamepad_rightx",
                                                   "gamepad_righty", "gamepad_lefttrigger", "gamepad_righttrigger"};

// Where the car was, every kPoseEvery seconds of the level timer from the hand-over: what a
// ghost drives. Kept to the centimetre and to 1/32767 of a quaternion component.
struct ReplayPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
};

struct ReplayRun {
    static constexpr double kPoseEvery = 0.2;

    // What it was made with.
    std::string version;
    std::string levelHash;  // of the level's content files
    std::string vehicleHash;  // of the vehicle's content record (its handling)
    int mode = 0, level = 0, vehicle = 0, sky = 0;  // level 0-based, as GameManager holds it
    std::uint32_t seed = 0;
    int eventsUnlocked = 0;  // the save's bought special levels: they shape the level list
    bool lesson = false;  // the first play's lesson was on the screen (a replay shows it again)
    // Where the level's scene was built: between frames (a direct load; the readings are those
    // after it) or inside the first recorded frame (an asynchronous load; the readings before it).
    enum class Began : std::uint8_t { BetweenFrames = 0, InFrame = 1 };
    Began began = Began::BetweenFrames;
    Time::State time;  // the engine's readings as the recording began
    std::string recordedAt;  // UTC, for lists

    // What happened.
    std::string result;  // "won", "failed", "quit"
    double seconds = 0;  // from the hand-over to the result
    std::vector<double> splits;
    std::string hash;  // of the car's final pose and the outcome

    // The inputs.
    std::vector<std::uint32_t> ticks;  // per frame
    std::vector<ReplayEvent> events;  // in frame order
    std::vector<ReplayPose> poses;
};

class ReplayFile {
public:
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
    static constexpr std::size_t kMaxHeaderBytes = std::size_t{64} << 10;
    static constexpr std::size_t kMaxBodyBytes = std::size_t{16} << 20;  // after decompression
    static constexpr std::size_t kMaxFrames = std::size_t{1} << 21;  // ten hours at 60 per second
    static constexpr std::size_t kMaxNameBytes = 128;
    static constexpr float kMaxCoordinate = 1.0e6f;  // metres; a pose beyond is refused when written
    static constexpr std::uint8_t kFormat = 1;

    static std::string Encode(const ReplayRun& run);
    // The run in bytes, or nothing with the reason in *problem.
    static std::optional<ReplayRun> Decode(std::string_view bytes, std::string* problem);
    // Whether bytes begin as one of our files (a cheap look for listing the folder).
    static bool LooksLikeReplay(std::string_view bytes);
    // The pose as the file keeps it (what a written pose reads back as).
    static ReplayPose Quantized(const ReplayPose& pose);
};

}  // namespace vorn

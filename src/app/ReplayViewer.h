#pragma once
// The replay viewer: watches a recorded run again, in the game's own engine.
//
// Opening it sets the player's records aside (save, game manager, records and replays folder: the
// replay plays in a data folder of its own and writes nothing of the player's), holds the ads back,
// and builds the run's level as --replay does: frame by frame with the recorded real times (on the
// system clock too, taken over while the viewer is up) and inputs (ReplayFeeder). Closing it puts
// everything back and goes to the screen the player came from (level selection after a level).
//
// Seeking. Bullet's state (contact caches, warm-started impulses) and the game's routines (their
// coroutine frames) cannot be saved and restored exactly, so the simulation only ever runs forward
// from the start, as in the recording. What it shows of each frame is kept as it runs: the pose
// every renderer is drawn at, the camera, the car's pose, speed and the run's time. A frame of the
// timeline is shown from those records, so a seek anywhere in what has run costs a look-up, and the
// simulation runs ahead of the playhead a slice each frame (kAheadPerTick recorded frames) so that
// the whole run is soon there. A seek past what has run runs the simulation up to it first.
//
// Owned by App; one per run of the game. Game code asks for it through ReplayRecorder::watchRequest.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "app/ReplayFeeder.h"
#include "engine/objects/Ref.h"
#include "engine/time/Time.h"
#include "game/core/ReplayFile.h"

namespace vorn {

class App;
class ChaseCamera;
class GameManager;
class Renderer;
class ReplayRecorder;
class SaveData;

class ReplayViewer {
public:
    static constexpr double kMinSpeed = 0.25, kMaxSpeed = 4;
    static constexpr int kAheadPerTick = 60;  // recorded frames simulated ahead per shown frame
    enum class CameraMode { Chase, Orbit, Trackside };

    explicit ReplayViewer(App& app);
    ~ReplayViewer();
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    // Opens the viewer on a run file, or on a run. False when it cannot be shown: the reason is
    // logged and kept as message() (a damaged, foreign or outdated file, a level that does not
    // load); the game stays where it was.
    bool Open(const std::string& path);
    bool Open(const ReplayRun& run, const std::string& name);
    // Back to the game; nothing when it is not open.
    void Close();
    bool isOpen() const { return open_; }
    const std::string& message() const { return message_; }

    // One shown frame of that much real time: the playhead moves on by speed × seconds unless
    // paused, the simulation catches up with it and runs a slice ahead, and the frame is shown.
    void Tick(double realSeconds);
    // The playhead to that many seconds of the recording from its start (clamped to the run).
    void Seek(double seconds);
    void SetSpeed(double speed);  // clamped to kMinSpeed..kMaxSpeed
    void Pause() { paused_ = true; }
    void Play();
    // Pauses, then moves the playhead by whole recorded frames (back too).
    void Step(int frames = 1);
    void SetCamera(CameraMode mode) { camera_ = mode; }
    void NextCamera();
    // The free orbit camera's angles (degrees) and distance (metres), moved by the player.
    void Orbit(float yawDegrees, float pitchDegrees, float zoom);

    double speed() const { return speed_; }
    bool paused() const { return paused_; }
    CameraMode camera() const { return camera_; }
    double playhead() const { return playhead_; }
    double length() const { return ends_.empty() ? 0 : ends_.back(); }
    // The recorded frame shown (0-based) and how many there are; how many have been simulated.
    std::size_t shownFrame() const { return shown_; }
    std::size_t frameCount() const { return ends_.size(); }
    std::size_t simulated() const { return frames_.size(); }
    // Seconds of the level timer at the shown frame (from the hand-over), and the car's there.
    double runTime() const;
    float carSpeed() const;
    std::optional<std::pair<glm::vec3, glm::quat>> carPose() const;
    const ReplayRun& run() const { return run_; }
    // The run's vehicle by name, as the showroom calls it.
    const std::string& vehicleName() const { return vehicleName_; }
    // The outcome of the re-simulation once it has run to the end (empty before).
    const ReplayRun& outcome() const { return outcome_; }
    bool finished() const { return simDone_; }

    // What the `state` line shows under "replay": recording or playing, frame, time.
    nlohmann::ordered_json State() const;

    // Set by the window: shows the frame (takes the viewer's input first); called at each Tick.
    std::function<void()> show;
    // Set by the window: takes its system out of the engine while the viewer is up (false) and
    // puts it back (true), so that the simulation's frames read no real input and draw nothing.
    std::function<void(bool)> windowJoins;

    // While a frame is drawn: the renderer's pose at the shown frame (false: not there then), and
    // the camera's pose and field of view there.
    bool ShownPose(const Renderer& renderer, glm::mat4& model) const;
    struct View {
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        float fieldOfView = 60;
    };
    std::optional<View> ShownView() const;

private:
    struct Shown {
        double runTime = 0;
        float speed = 0;
        bool hasCar = false;
        glm::vec3 carPosition{0};
        glm::quat carRotation{1, 0, 0, 0};
        bool hasCamera = false;
        View camera;
    };
    struct Slot {
        Ref<Renderer> renderer;
        std::vector<std::uint32_t> at;  // frames from which each pose holds
        std::vector<glm::mat4> pose;
        std::vector<bool> present;
        std::uint32_t lastSeen = 0;
        std::uint64_t stamp = 0;  // the transform's pose stamp when last looked at
        bool offsetLast = false;  // drawn between physics steps then
    };

    bool Fail(const std::string& why);
    bool Begin();
    void FreshPhysics();
    bool SimulateOne();
    void SimulateTo(std::size_t frame);
    void Capture(std::size_t frame);
    void ShowFrame();
    std::size_t FrameAt(double seconds) const;

    App& app_;
    bool open_ = false;
    std::string message_, name_;
    ReplayRun run_, outcome_;
    std::string vehicleName_;
    std::unique_ptr<ReplayScratchFolder> scratch_;
    std::unique_ptr<ReplayFeeder> feeder_;
    Ref<ReplayRecorder> recorder_;
    Ref<ChaseCamera> chase_;  // the level's chase camera, once found
    std::vector<double> ends_;  // seconds of the recording at the end of each frame
    std::vector<Shown> frames_;
    std::vector<Slot> slots_;
    std::unordered_map<const Renderer*, std::size_t> slotOf_;
    static constexpr std::size_t kRelistEvery = 15;
    std::vector<Ref<Renderer>> listed_;  // every renderer, as last listed
    std::size_t listedObjects_ = 0, listedAt_ = 0;
    std::vector<Renderer*> seen_;  // the last frame's renderers, in the world's order
    std::vector<std::size_t> seenSlot_;
    bool simDone_ = false, feederJoined_ = false;
    std::size_t shown_ = 0;
    double playhead_ = 0, speed_ = 1;
    bool paused_ = false;
    CameraMode camera_ = CameraMode::Chase;
    float orbitYaw_ = 30, orbitPitch_ = 20, orbitDistance_ = 9;

    // What was set aside for the replay's time, and put back on leaving.
    std::string backTo_;
    std::string dataFolder_;
    Time::State time_;
    std::unique_ptr<GameManager> gameManager_;
    std::shared_ptr<SaveData> save_;
};

}  // namespace vorn

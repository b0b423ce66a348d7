#pragma once
// Gives each frame of a replay the inputs its recording noted for that frame: the driving controls
// as the frame reads its input, the buttons pressed inside it, and between frames the presses and
// the hand-overs to a driver that came before it. Shared by --replay and the replay viewer, so
// that both play a run the same way.
//
// Added to the engine as a system by whoever plays the run, and removed before it goes.
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/EngineSystem.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/ReplayFile.h"
#include "game/core/SaveData.h"
#include "game/gameplay/PlayerDrive.h"

namespace vorn {

// The run's mode, level, vehicle and sky chosen, with a fresh saved record holding only what
// shapes the level list (the specials bought), not the player's.
inline void ChooseRunsLevel(const ReplayRun& run) {
    GameManager& gm = GameManager::Instance();
    gm.currentMode = run.mode;
    gm.selectedLevel = run.level;
    gm.selectedPlayer = run.vehicle;
    gm.selectedSky = run.sky;
    gm.Initialized = true;
    SaveData::instance = std::make_shared<SaveData>();
    SaveData::Instance().EventsUnlocked = run.eventsUnlocked;
}

// Gives each frame the inputs the recording noted for it, as the frame reads its input.
class ReplayFeeder final : public EngineSystem {
public:
    ReplayFeeder(Engine& engine, const ReplayRun& run) : engine_(engine), run_(run) {}
    // A run that ended under an ad leaves the game going on.
    ~ReplayFeeder() override {
        if (holding_) engine_.time.SetHeldValue(false);
    }
    ReplayFeeder(const ReplayFeeder&) = delete;
    ReplayFeeder& operator=(const ReplayFeeder&) = delete;
    std::size_t frame = 0;
    std::size_t next = 0;  // the first event not yet given
    std::string missing;  // a button the run pressed that was not there

    void PollInput() override {
        Input& in = engine_.input;
        for (std::size_t i = next; i < run_.events.size() && run_.events[i].frame == frame; ++i) {
            const ReplayEvent& e = run_.events[i];
            if (e.kind == ReplayEvent::Kind::Controls) {
                in.SetControl("throttle", (e.value & kReplayThrottle) != 0);
                in.SetControl("brake", (e.value & kReplayBrake) != 0);
                in.SetControl("left", (e.value & kReplayLeft) != 0);
                in.SetControl("right", (e.value & kReplayRight) != 0);
                in.SetControl("nitro", (e.value & kReplayNitro) != 0);
                in.SetControl("handbrake", (e.value & kReplayHandbrake) != 0);
                in.SetControl("pause", (e.value & kReplayPause) != 0);
            } else if (e.kind == ReplayEvent::Kind::Axis && e.value < std::size(kReplayAxes)) {
                in.SetAxis(kReplayAxes[e.value], e.amount);
            } else if (e.kind == ReplayEvent::Kind::Click && e.value) {
                Press(e.name);
            }
        }
    }

    // The inputs that came between frames, before frame `frame`.
    void BetweenFrames() {
        for (; next < run_.events.size() && run_.events[next].frame < frame; ++next) {}
        for (std::size_t i = next; i < run_.events.size() && run_.events[i].frame == frame; ++i) {
            const ReplayEvent& e = run_.events[i];
            if (e.kind == ReplayEvent::Kind::Click && !e.value) Press(e.name);
            // The ads are not shown again; the game stands where it stood under them.
            if (e.kind == ReplayEvent::Kind::Hold) {
                engine_.time.SetHeldValue(e.value != 0);
                holding_ = e.value != 0;
            }
            if (e.kind == ReplayEvent::Kind::Autopilot)
                PlayerDrive::Hand(e.value == 1       ? PlayerDrive::Driver::Autopilot
                                      : e.value == 2 ? PlayerDrive::Driver::Eyes
                                                     : PlayerDrive::Driver::Inputs);
        }
    }

private:
    void Press(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (b && b->isActiveAndEnabled())
            b->Click();
        else if (missing.empty())
            missing = name + " at frame " + std::to_string(frame);
    }

    Engine& engine_;
    const ReplayRun& run_;
    bool holding_ = false;  // a Hold event put the game on hold
};

// A data folder for a re-simulation alone (its save, records and replays), removed when it ends.
struct ReplayScratchFolder {
    std::string path;
    ReplayScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornstunts-replay-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~ReplayScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ReplayScratchFolder(const ReplayScratchFolder&) = delete;
    ReplayScratchFolder& operator=(const ReplayScratchFolder&) = delete;
};

}  // namespace vorn

#pragma once
// The engine's audio state: the current back end, the listener's volume and pause, and the
// playback clock sources measure their plays on.
//
// The playback clock is the unscaled frame time (time scale does not slow sound) with the spans
// during which the listener was paused taken out, so every play stands still while it is paused.
// The Audio owns its back end; replacing it drops the old one.
#include <array>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioGroup.h"

namespace vorn {

class Time;

class Audio {
public:
    explicit Audio(const Time& time);
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    AudioBackend& backend() { return *backend_; }
    // Takes over the back end; null brings back a fresh NullAudioBackend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The current back end when it is the recording one, else null.
    NullAudioBackend* recorder() const { return recorder_; }

    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);  // kept within 0..1
    bool listenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused);

    // The mix: each group's designer gain and the player's volume for it (both 0..1), and the
    // master gain over everything. The back end hears every change.
    float groupGain(AudioGroup g) const { return groupGain_[GroupIndex(g)]; }
    void SetGroupGain(AudioGroup g, float gain);
    float groupVolume(AudioGroup g) const { return groupVolume_[GroupIndex(g)]; }
    void SetGroupVolume(AudioGroup g, float volume);
    float GroupLevel(AudioGroup g) const { return groupGain(g) * groupVolume(g); }
    float masterGain() const { return masterGain_; }
    void SetMasterGain(float gain);

    // Seconds of unscaled time during which the listener was not paused.
    double PlaybackTime() const;

private:
    const Time& time_;
    std::unique_ptr<AudioBackend> backend_;
    NullAudioBackend* recorder_ = nullptr;
    void SendMix();

    float listenerVolume_ = 1;
    std::array<float, kAudioGroups.size()> groupGain_{1, 1, 1, 1, 1};
    std::array<float, kAudioGroups.size()> groupVolume_{1, 1, 1, 1, 1};
    float masterGain_ = 1;
    bool listenerPaused_ = false;
    double pausedAt_ = 0;  // unscaled time the listener paused
    double pausedTotal_ = 0;  // unscaled seconds spent paused before that
};

}  // namespace vorn

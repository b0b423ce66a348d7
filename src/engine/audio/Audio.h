#pragma once
// The engine's audio state: the current back end, the listener's volume and pause, and the
// playback clock sources measure their plays on.
//
// The playback clock is the unscaled frame time (time scale does not slow sound) with the spans
// during which the listener was paused taken out, so every play stands still while it is paused.
// The Audio owns its back end; replacing it drops the old one.
#include <memory>

#include "engine/audio/AudioBackend.h"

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

    // Seconds of unscaled time during which the listener was not paused.
    double PlaybackTime() const;

private:
    const Time& time_;
    std::unique_ptr<AudioBackend> backend_;
    NullAudioBackend* recorder_ = nullptr;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    double pausedAt_ = 0;     // unscaled time the listener paused
    double pausedTotal_ = 0;  // unscaled seconds spent paused before that
};

}  // namespace vorn

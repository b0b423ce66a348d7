#pragma once
// Where sound goes. The engine keeps the play state itself (what plays, for how long) and tells the
// back end each change that can be heard; a back end only makes or records the sound. A back end
// that needs live values (volume, position) reads them from the source it was given, which stays
// valid until the back end hears Stop for it (a source is stopped before it goes).
//
// NullAudioBackend, the default, records every call with the real time it came at; tests and the
// script runner's `state` read the record.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/audio/AudioGroup.h"

namespace vorn {

class AudioSource;
class Time;
struct AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(const AudioSource& source) = 0;  // from the start of source.clip
    virtual void Stop(const AudioSource& source) = 0;  // its clip and its one-shots
    virtual void Pause(const AudioSource& source) = 0;
    virtual void UnPause(const AudioSource& source) = 0;
    virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
    virtual void PlayAtPoint(const AudioClip& clip, const glm::vec3& position, float volume) = 0;
    virtual void SetListenerVolume(float volume) = 0;
    virtual void SetListenerPause(bool paused) = 0;
    // The level of a mix group (its gain times the player's volume) and the master gain.
    virtual void SetGroupLevel(AudioGroup, float) {}
    virtual void SetMasterGain(float) {}
    // Once a frame, after the frame hooks: a back end that follows live values (volumes,
    // positions, pitch) reads them here.
    virtual void Update() {}
};

enum class AudioEventKind {
    Play,
    Stop,
    Pause,
    UnPause,
    OneShot,
    AtPoint,
    ListenerVolume,
    ListenerPause,
    ListenerUnPause,
    GroupLevel
};

std::string_view ToString(AudioEventKind kind);

// One call to the back end. `source` is the source's object name (empty for listener changes and
// plays at a point); `volume` is what the call asked for: the source volume (0 when muted) times
// the one-shot scale, the listener volume, or a group's level; `group` is the source's group (or the
// group whose level changed).
struct AudioEvent {
    double realTime = 0;
    std::string source;
    std::string clip;
    AudioEventKind kind = AudioEventKind::Play;
    float volume = 1;
    bool loop = false;
    AudioGroup group = AudioGroup::Effects;
    glm::vec3 position{0};  // plays at a point
};

class NullAudioBackend final : public AudioBackend {
public:
    static constexpr std::size_t kKeep = 5000;  // oldest events are dropped past this

    explicit NullAudioBackend(const Time& time) : time_(time) {}

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void Pause(const AudioSource& source) override;
    void UnPause(const AudioSource& source) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void PlayAtPoint(const AudioClip& clip, const glm::vec3& position, float volume) override;
    void SetListenerVolume(float volume) override;
    void SetListenerPause(bool paused) override;
    void SetGroupLevel(AudioGroup group, float level) override;

    const std::deque<AudioEvent>& events() const { return events_; }
    std::uint64_t total() const { return total_; }  // events ever recorded, dropped ones included
    std::size_t Count(AudioEventKind kind, std::string_view clip = {}) const;
    void Clear() { events_.clear(); }

private:
    void Record(AudioEvent e);
    AudioEvent FromSource(const AudioSource& source, AudioEventKind kind) const;

    const Time& time_;
    std::deque<AudioEvent> events_;
    std::uint64_t total_ = 0;
};

}  // namespace vorn

#pragma once
// Sound through SDL2_mixer: the back end the game uses in a window (and, under SDL's "dummy" audio
// driver, in tests).
//
// Clips are loaded from their paths (WAV or OGG; relative paths from the content folder) the first
// time they play and kept; a clip that cannot be read is logged once and stays silent. Each play
// takes a mixer channel: a source's main clip one (looping for as long as it loops), each one-shot
// and each play at a point another. Update, once a frame, follows the live values of the sources
// that sound: volume and mute, the listener's volume, the position relative to the listener (the
// first enabled AudioListener, else the main camera) for spatial sources, and the pitch of looping
// main clips (an engine note that follows speed); other plays keep pitch 1.
//
// Mixing runs on SDL's audio thread; everything else here is main-thread only. One back end per
// process: it opens the audio subsystem and closes it when it goes.
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/objects/Ref.h"

struct Mix_Chunk;

namespace vorn {

class Log;
class Transform;
class World;

class MixerAudioBackend final : public AudioBackend {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 32;
    static constexpr int kMaxChannels = 128;
    static constexpr std::size_t kKeepStarted = 200;

    // The back end, or null with the reason in *error (no audio device, mixer failure).
    static std::unique_ptr<MixerAudioBackend> Open(Log& log, World& world, std::string contentFolder, std::string* error);
    ~MixerAudioBackend() override;

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void Pause(const AudioSource& source) override;
    void UnPause(const AudioSource& source) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void PlayAtPoint(const AudioClip& clip, const glm::vec3& position, float volume) override;
    void SetListenerVolume(float volume) override;
    void SetListenerPause(bool paused) override;
    void Update() override;

    // What is sounding now: the clip names on busy channels, in channel order.
    std::vector<std::string> Playing() const;
    // The clips started, oldest first (the last kKeepStarted).
    const std::deque<std::string>& started() const { return started_; }
    std::string driver() const;

    // The state of one looping voice's pitch, shared with the mixer's effect on its channel.
    struct PitchState;

private:
    struct Voice {
        bool busy = false;
        const AudioSource* source = nullptr;  // null for a play at a point
        Ref<AudioSource> alive;               // a source freed without a Stop must not be read
        bool main = false;                    // the source's main clip (not a one-shot)
        bool paused = false;                  // paused by its source
        std::string clip;
        float scale = 1;  // one-shot volume scale, or the play-at-point volume
        glm::vec3 position{0};
        std::shared_ptr<PitchState> pitch;  // shared with the mixer's effect on the channel
    };

    MixerAudioBackend(Log& log, World& world, std::string contentFolder) : log_(log), world_(world), content_(std::move(contentFolder)) {}
    Mix_Chunk* Load(const AudioClip& clip);
    int Start(Mix_Chunk* chunk, bool loop);
    const Transform* Ears() const;
    void Follow(int channel, const Transform* ears);
    void Halt(int channel);

    Log& log_;
    World& world_;
    std::string content_;
    std::map<std::string, Mix_Chunk*> chunks_;  // by path; null for one that failed
    std::vector<Voice> voices_;
    std::deque<std::string> started_;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    int format_ = 0;
    int outChannels_ = 2;
};

}  // namespace vorn

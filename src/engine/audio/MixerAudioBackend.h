#pragma once
// Sound through SDL: the back end the game uses in a window (and, under SDL's "dummy" audio
// driver, in tests). SDL_mixer opens the device and decodes the clips; the mixing is our own
// SoftMixer, which SDL_mixer calls from its device callback (as its music hook), in floating point,
// so the groups, the master gain and the limiter act before anything reaches the device.
//
// Clips are loaded from their paths (WAV or OGG; relative paths from the content folder) the first
// time they play and kept; a clip that cannot be read is logged once and stays silent. Each play is
// one mixer voice: a source's main clip (looping for as long as it loops), each one-shot and each
// play at a point. Update, once a frame, follows the live values of the sources that sound: volume
// and mute, the listener's volume, pitch, and the position relative to the listener (the first
// enabled AudioListener, else the main camera) for spatial sources.
//
// While the listener is paused every voice holds, save those of sources that ignore its pause.
//
// Clocked mode leaves the device silent and renders the mix itself on each Update, as much as the
// game's unscaled clock advanced: what a player would have heard, at the game's pace (a manual
// clock in tests). Either mode can record what it mixes.
//
// Everything here is main-thread only except the mixer's render. One back end per process: it
// opens the audio subsystem and closes it when it goes.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoftMixer.h"
#include "engine/objects/Ref.h"

namespace vorn {

class Log;
class Transform;
class World;

class MixerAudioBackend final : public AudioBackend {
public:
    static constexpr int kFrequency = SoftMixer::kRate;
    static constexpr std::size_t kKeepStarted = 200;
    enum class Mode { Live, Clocked };

    // The back end, or null with the reason in *error (no audio device, mixer failure).
    static std::unique_ptr<MixerAudioBackend> Open(Log& log, World& world, std::string contentFolder,
                                                   std::string* error, Mode mode = Mode::Live);
    ~MixerAudioBackend() override;

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void Pause(const AudioSource& source) override;
    void UnPause(const AudioSource& source) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void PlayAtPoint(const AudioClip& clip, const glm::vec3& position, float volume) override;
    void SetListenerVolume(float volume) override;
    void SetListenerPause(bool paused) override;
    void SetGroupLevel(AudioGroup group, float level) override;
    void SetMasterGain(float gain) override;
    void Update() override;

    // What is sounding now: the clip names of the live voices, oldest first.
    std::vector<std::string> Playing() const;
    // The clips started, oldest first (the last kKeepStarted).
    const std::deque<std::string>& started() const { return started_; }
    std::string driver() const;
    SoftMixer& mixer() { return mixer_; }

    // The samples a clip plays from (float stereo at kFrequency), loaded once; null when the clip
    // cannot be read (logged once).
    std::shared_ptr<const SampleBuffer> Decode(const AudioClip& clip) { return Load(clip); }

    // Records the mix (stereo, kFrequency) from now on, at most `seconds` of it.
    void StartRecording(double seconds);
    std::vector<float> TakeRecording();

private:
    struct Voice {
        SoftMixer::VoiceId id = 0;
        const AudioSource* source = nullptr;  // null for a play at a point
        Ref<AudioSource> alive;  // a source freed without a Stop must not be read
        bool main = false;  // the source's main clip (not a one-shot)
        bool paused = false;  // paused by its source
        std::string clip;
        float scale = 1;  // one-shot volume scale, or the play-at-point volume
        glm::vec3 position{0};
    };

    MixerAudioBackend(Log& log, World& world, std::string contentFolder, Mode mode)
        : log_(log), world_(world), content_(std::move(contentFolder)), mode_(mode) {}
    std::shared_ptr<const SampleBuffer> Load(const AudioClip& clip);
    void Begin(Voice v, std::shared_ptr<const SampleBuffer> buffer, bool loop, AudioGroup group);
    const Transform* Ears() const;
    SoftMixer::Params Follow(const Voice& v, const Transform* ears) const;
    void RenderClocked();

    Log& log_;
    World& world_;
    std::string content_;
    Mode mode_;
    SoftMixer mixer_;
    std::map<std::string, std::shared_ptr<const SampleBuffer>> buffers_;  // by path; null for one that failed
    std::vector<Voice> voices_;
    std::deque<std::string> started_;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    double clockedAt_ = -1;  // unscaled seconds rendered up to, clocked mode
    std::vector<float> scratch_;  // clocked mode's render block
};

}  // namespace vorn

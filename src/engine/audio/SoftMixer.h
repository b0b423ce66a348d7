#pragma once
// The game's own mixer: sums the playing voices in floating point, applies each voice's gain, pan
// and rate, each mix group's level and the master gain, and keeps the sum under full scale with a
// peak limiter. It knows nothing of SDL: the SDL back end calls Render from the device's callback,
// and a clocked back end (tests, measurements) calls it in step with the game's clock.
//
// Voices play shared sample buffers (stereo frames at kRate). Gain and pan changes glide over one
// render block and a stop fades out over kFadeSeconds, so no change is heard as a click. A loop
// wraps its buffer sample-exactly; a non-looping voice ends at its last frame.
//
// Thread-safe: the audio thread renders while the main thread starts, changes and stops voices;
// one mutex guards the lot (each hold is one block of arithmetic or one small change).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioGroup.h"

namespace vorn {

struct SampleBuffer {
    std::vector<float> samples;  // interleaved stereo
    std::size_t frames() const { return samples.size() / 2; }
};

class SoftMixer {
public:
    static constexpr int kRate = 44100;
    static constexpr double kFadeSeconds = 0.006;
    static constexpr float kLimit = 0.891f;  // -1 dBFS: the limiter's ceiling
    static constexpr double kReleaseSeconds = 0.25;  // the limiter lets go over this long
    using VoiceId = std::uint64_t;

    struct Params {
        float gain = 1;
        float pan = 0;  // -1 left .. 1 right
        float rate = 1;  // playback speed (pitch)
        bool paused = false;
    };

    // A new voice from the start of `buffer`; 0 when the buffer is empty.
    VoiceId Start(std::shared_ptr<const SampleBuffer> buffer, bool loop, AudioGroup group, const Params& params);
    void Set(VoiceId id, const Params& params);
    void Stop(VoiceId id);  // fades out, then goes
    bool Playing(VoiceId id) const;
    std::size_t VoiceCount() const;

    void SetGroupLevel(AudioGroup group, float level);
    void SetMasterGain(float gain);
    void SetPaused(bool paused);  // every voice holds, the output is silence

    // Mixes `frames` stereo frames into `out` (overwriting it).
    void Render(float* out, std::size_t frames);

    // Keeps what Render writes, up to `maxFrames` frames, until TakeRecording.
    void StartRecording(std::size_t maxFrames);
    std::vector<float> TakeRecording();
    // The largest |sample| the limiter met before it acted, since the last call (1 = full scale).
    float TakeUnlimitedPeak();

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const SampleBuffer> buffer;
        bool loop = false;
        AudioGroup group = AudioGroup::Effects;
        Params target;
        float gainL = 0, gainR = 0;  // as applied at the end of the last block
        bool started = false;  // the first block starts at the target, not from silence
        double head = 0;
        bool stopping = false;
        double fade = 1;  // 1 → 0 while stopping
        bool done = false;
    };
    static void PanGains(const Params& p, float* l, float* r);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId next_ = 1;
    std::array<float, kAudioGroups.size()> groupLevel_{1, 1, 1, 1, 1};
    float master_ = 1, masterApplied_ = 1;
    bool paused_ = false;
    float limiterGain_ = 1;
    float unlimitedPeak_ = 0;
    bool recording_ = false;
    std::size_t recordMax_ = 0;
    std::vector<float> record_;
};

}  // namespace vorn

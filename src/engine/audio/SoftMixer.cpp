// Sections: voices · mix settings · rendering · recording.
#include "engine/audio/SoftMixer.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {
// Infinities take the fallback too, not the nearer bound: with bounds 0 and 1 and fallback 0, a
// level of 1.5 becomes 1 but infinity becomes 0. The finite test has to come first, as std::clamp
// would hand a NaN straight back.
float Clean(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
}  // namespace

// ---- voices -------------------------------------------------------------------------------------

SoftMixer::VoiceId SoftMixer::Start(std::shared_ptr<const SampleBuffer> buffer, bool loop, AudioGroup group,
                                    const Params& params) {
    // Real ids count up from 1, so 0 never matches a voice and can be passed to Set, Stop or
    // Playing without effect.
    if (!buffer || buffer->frames() == 0) return 0;
    std::lock_guard lock(mutex_);
    Voice v;
    v.id = next_++;
    v.buffer = std::move(buffer);
    v.loop = loop;
    v.group = group;
    v.target = params;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// Takes no lock itself: the caller must already hold mutex_, which is not recursive, and may use
// the pointer only while it holds it, since Start and Render change the vector.
SoftMixer::Voice* SoftMixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id && !v.done) return &v;
    return nullptr;
}

const SoftMixer::Voice* SoftMixer::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id && !v.done) return &v;
    return nullptr;
}

void SoftMixer::Set(VoiceId id, const Params& params) {
    std::lock_guard lock(mutex_);
    // Only the target changes here; Render moves the applied gains towards it over the next block.
    // An id that has ended is ignored.
    if (Voice* v = Find(id)) v->target = params;
}

void SoftMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    // Render does the fading and the removal, so VoiceCount still includes the voice for a while
    // after Playing has turned false.
    if (Voice* v = Find(id)) v->stopping = true;
}

bool SoftMixer::Playing(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && !v->stopping;
}

std::size_t SoftMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; }));
}

// ---- mix settings -------------------------------------------------------------------------------

void SoftMixer::SetGroupLevel(AudioGroup group, float level) {
    std::lock_guard lock(mutex_);
    groupLevel_[GroupIndex(group)] = Clean(level, 0, 1, 0);
}

void SoftMixer::SetMasterGain(float gain) {
    std::lock_guard lock(mutex_);
    master_ = Clean(gain, 0, 1, 0);
}

void SoftMixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void SoftMixer::PanGains(const Params& p, float* l, float* r) {
    // A balance rather than a constant-power pan: the centre leaves both sides at full gain, and
    // moving off it only lowers the far side. Gain 1 with pan 0.5 gives left 0.5 and right 1.
    float gain = Clean(p.gain, 0, 4, 0);
    float pan = Clean(p.pan, -1, 1, 0);
    *l = gain * std::min(1.0f, 1 - pan);
    *r = gain * std::min(1.0f, 1 + pan);
}

// ---- rendering ----------------------------------------------------------------------------------

void SoftMixer::Render(float* out, std::size_t frames) {
    std::lock_guard lock(mutex_);
    std::fill(out, out + frames * 2, 0.0f);
    // Must come before the division by frames below.
    if (frames == 0) return;
    const double fadeStep = 1.0 / (kFadeSeconds * kRate);
    const float inv = 1.0f / static_cast<float>(frames);
    if (!paused_) {
        for (Voice& v : voices_) {
            // A paused voice keeps its head, fade and applied gains, so it resumes just where it
            // held.
            if (v.done || v.target.paused) continue;
            // The group level glides with the voice's own gain, so a setting change does not click.
            std::size_t g = GroupIndex(v.group);
            float l1, r1;
            PanGains(v.target, &l1, &r1);
            l1 *= groupLevel_[g];
            r1 *= groupLevel_[g];
            if (!v.started) {
                v.gainL = l1;
                v.gainR = r1;
                v.started = true;
            }
            // The step is added before each frame is mixed, so the last frame lands on the target:
            // from 0 to 1 over 4 frames the gains are 0.25, 0.5, 0.75 and 1.
            const float dl = (l1 - v.gainL) * inv, dr = (r1 - v.gainR) * inv;
            const float* s = v.buffer->samples.data();
            const std::size_t n = v.buffer->frames();
            // The lower bound keeps the head moving, so a non-looping voice does reach its end.
            const double rate = Clean(v.target.rate, 0.05f, 4.0f, 1.0f);
            float gl = v.gainL, gr = v.gainR;
            for (std::size_t f = 0; f < frames; ++f) {
                gl += dl;
                gr += dr;
                auto i0 = static_cast<std::size_t>(v.head);
                // Only a non-looping voice ends here; a looping one is wrapped below before its
                // head can reach n.
                if (i0 >= n) {
                    v.done = true;
                    break;
                }
                std::size_t i1 = i0 + 1;
                // The last frame blends into frame 0 in a loop, which keeps the seam smooth;
                // otherwise it blends with itself, so nothing is read past the buffer.
                if (i1 >= n) i1 = v.loop ? 0 : i0;
                auto frac = static_cast<float>(v.head - static_cast<double>(i0));
                // Linear interpolation between neighbouring frames: a head of 2.25 gives frame 2
                // plus a quarter of the way to frame 3.
                float a = s[i0 * 2] + (s[i1 * 2] - s[i0 * 2]) * frac;
                float b = s[i0 * 2 + 1] + (s[i1 * 2 + 1] - s[i0 * 2 + 1]) * frac;
                float fade = 1;
                if (v.stopping) {
                    // At 0.006 s and 44100 Hz the fade spans 264.6 frames, so 264 are heard and
                    // the 265th ends the voice. The value lives in the voice, so a fade carries on
                    // across blocks.
                    v.fade -= fadeStep;
                    if (v.fade <= 0) {
                        v.done = true;
                        break;
                    }
                    fade = static_cast<float>(v.fade);
                }
                out[f * 2] += a * gl * fade;
                out[f * 2 + 1] += b * gr * fade;
                v.head += rate;
                // Keeps the fraction, so pitch holds over the seam: with 100 frames, a head of
                // 101.5 becomes 1.5.
                if (v.loop && v.head >= static_cast<double>(n)) v.head = std::fmod(v.head, static_cast<double>(n));
            }
            // Stores the exact target, not the summed gl and gr, so rounding does not build up
            // from block to block.
            v.gainL = l1;
            v.gainR = r1;
        }
        std::erase_if(voices_, [](const Voice& v) { return v.done; });
    }
    // The master gain glides too; then the limiter: instant attack, slow release, so the sum never
    // passes the ceiling and loud moments recover without pumping.
    const float m0 = masterApplied_, dm = (master_ - masterApplied_) * inv;
    // The share of the remaining gap to 1 that is closed per frame: after kReleaseSeconds about
    // 63% of it is gone.
    const auto release = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * kRate)));
    for (std::size_t f = 0; f < frames; ++f) {
        float m = m0 + dm * static_cast<float>(f + 1);
        float l = out[f * 2] * m, r = out[f * 2 + 1] * m;
        float peak = std::max(std::abs(l), std::abs(r));
        unlimitedPeak_ = std::max(unlimitedPeak_, peak);
        // One gain serves both channels, so limiting does not shift the stereo image. A peak of
        // 1.782 sets it to 0.5, which puts that sample right on the ceiling.
        if (peak * limiterGain_ > kLimit) limiterGain_ = kLimit / peak;
        out[f * 2] = l * limiterGain_;
        out[f * 2 + 1] = r * limiterGain_;
        limiterGain_ += (1 - limiterGain_) * release;
    }
    masterApplied_ = master_;
    if (recording_) {
        // Counted in samples, two per frame. The min keeps the unsigned subtraction from wrapping;
        // once the limit is reached, room is 0 and nothing more is added.
        std::size_t room = recordMax_ * 2 - std::min(recordMax_ * 2, record_.size());
        record_.insert(record_.end(), out, out + std::min(room, frames * 2));
    }
}

// ---- recording ----------------------------------------------------------------------------------

void SoftMixer::StartRecording(std::size_t maxFrames) {
    std::lock_guard lock(mutex_);
    recording_ = true;
    recordMax_ = maxFrames;
    // Also needed after TakeRecording, which moves the vector out and leaves it in an unspecified
    // state.
    record_.clear();
}

std::vector<float> SoftMixer::TakeRecording() {
    std::lock_guard lock(mutex_);
    recording_ = false;
    return std::move(record_);
}

float SoftMixer::TakeUnlimitedPeak() {
    std::lock_guard lock(mutex_);
    float p = unlimitedPeak_;
    unlimitedPeak_ = 0;
    return p;
}

}  // namespace vorn

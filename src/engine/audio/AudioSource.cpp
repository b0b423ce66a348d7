/*
 * Times a source's plays on a private clock and passes the starts, stops and pauses it accepts to
 * the back end. Starts and ends are stored as readings of that clock, which advances at |pitch|
 * and freezes while the source is paused, so neither a pitch change nor a pause has to touch them.
 * Queries take in a new pitch first, then compare the clock with the stored readings; the frame
 * update drops the plays that are over.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"

namespace vorn {

namespace {
// Rounding in summed frame times must not end a play a frame late.
constexpr double kClipEps = 1e-9;

Audio& TheAudio() { return Engine::Current().audio; }

float RateOf(float pitch) { return std::isfinite(pitch) ? std::abs(pitch) : 1.0f; }
}  // namespace

double AudioSource::Clock() const {
    return ignoreListenerPause ? Engine::Current().time.UnscaledTime() : TheAudio().PlaybackTime();
}

// With runAt_ 2, anchor_ 10 and rate_ 1.5, a Clock of 12 reads 2 + 2 * 1.5 = 5.
double AudioSource::Run() const {
    if (paused_) return runAt_;
    return runAt_ + (Clock() - anchor_) * rate_;
}

void AudioSource::Sync() const {
    float rate = RateOf(pitch);
    if (paused_ || rate == rate_) return;
    // Bank the reading at the old rate before anchor_ and rate_ change, as Run uses both;
    // otherwise time already played would be rescaled to the new pitch. Three seconds at pitch 1
    // and then one at 2 read 5.
    runAt_ = Run();
    anchor_ = Clock();
    rate_ = rate;
}

bool AudioSource::MainSounding() const {
    if (!mainPlaying_ || !clip) return false;
    if (loop) return true;
    return Run() - mainStart_ + kClipEps < clip->length;
}

bool AudioSource::CanSound(const char* operation) const {
    if (isActiveAndEnabled() && !IsMarkedForDestroy() && !gameObject().IsMarkedForDestroy()) return true;
    Engine::Current().log.Warning("audio source " + name() + ": " + operation +
                                  " ignored, the source is disabled or inactive");
    return false;
}

void AudioSource::Play() {
    if (!CanSound("Play")) return;
    if (!clip) {
        Engine::Current().log.Warning("audio source " + name() + ": Play ignored, no clip");
        return;
    }
    if (!std::isfinite(pitch))
        Engine::Current().log.Warning("audio source " + name() + ": pitch is not finite; playing at 1");
    Sync();
    // runAt_ already holds the frozen reading, so moving the anchor to now leaves the paused span
    // out.
    if (paused_) {
        anchor_ = Clock();
        rate_ = RateOf(pitch);
        paused_ = false;
    }
    mainStart_ = Run();
    mainPlaying_ = true;
    TheAudio().backend().Play(*this);
}

void AudioSource::Stop() {
    // Asked before the state is cleared, since isPlaying is false afterwards; paused_ is tested
    // too because isPlaying is false for a paused source.
    bool sounding = paused_ || isPlaying();
    if (paused_) {
        anchor_ = Clock();
        rate_ = RateOf(pitch);
        paused_ = false;
    }
    mainPlaying_ = false;
    oneShotEnds_.clear();
    if (sounding) TheAudio().backend().Stop(*this);
}

void AudioSource::Pause() {
    if (paused_ || !isPlaying()) return;
    // Must come before paused_ is set: from then on Run just returns runAt_.
    runAt_ = Run();
    paused_ = true;
    TheAudio().backend().Pause(*this);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    anchor_ = Clock();
    rate_ = RateOf(pitch);
    paused_ = false;
    TheAudio().backend().UnPause(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!CanSound("PlayOneShot")) return;
    if (!oneShot) {
        Engine::Current().log.Warning("audio source " + name() + ": PlayOneShot ignored, no clip");
        return;
    }
    if (std::isnan(volumeScale)) {
        Engine::Current().log.Warning("audio source " + name() + ": PlayOneShot volume scale is not a number; ignored");
        return;
    }
    Sync();
    // While paused the one-shot waits with the source.
    oneShotEnds_.push_back(Run() + std::max(0.0, oneShot->length));
    // Mute and volume are fixed into the one-shot here; a muted one still runs its full length.
    float v = mute ? 0.0f : volume * std::max(0.0f, volumeScale);
    TheAudio().backend().PlayOneShot(*this, *oneShot, v);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    Sync();
    if (MainSounding()) return true;
    double now = Run();
    return std::any_of(oneShotEnds_.begin(), oneShotEnds_.end(), [&](double end) { return now + kClipEps < end; });
}

double AudioSource::time() const {
    if (!mainPlaying_ || !clip) return 0;
    Sync();
    double head = Run() - mainStart_;
    // A head of 7.5 in a 3 second loop gives 1.5; a length of 0 is kept from fmod, which would
    // return NaN.
    if (loop) return clip->length > 0 ? std::fmod(head, clip->length) : 0;
    return head + kClipEps < clip->length ? head : 0;
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, const glm::vec3& position, float v) {
    Engine& e = Engine::Current();
    if (!c) {
        e.log.Warning("PlayClipAtPoint ignored, no clip");
        return;
    }
    if (std::isnan(v)) {
        e.log.Warning("PlayClipAtPoint of " + c->name + " ignored, volume is not a number");
        return;
    }
    e.audio.backend().PlayAtPoint(*c, position, std::max(0.0f, v));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    // Forget finished plays, so a later loop flag or pitch change cannot bring them back.
    if (paused_) return;
    Sync();
    if (mainPlaying_ && !MainSounding()) mainPlaying_ = false;
    double now = Run();
    std::erase_if(oneShotEnds_, [&](double end) { return now + kClipEps >= end; });
}

}  // namespace vorn

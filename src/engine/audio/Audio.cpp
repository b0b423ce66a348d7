// The engine audio state, the recording back end, and the listener's game-facing accessors.
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"

namespace vorn {

// ---- audio state ----------------------------------------------------------------------------

Audio::Audio(const Time& time) : time_(time) { SetBackend(nullptr); }

// Passing null selects the recording back end, so backend_ always has something to call.
void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>(time_);
    // The cast gives null for any other kind of back end, so recorder_ is set only while a
    // recorder is in use. It must be taken before the move empties backend.
    recorder_ = dynamic_cast<NullAudioBackend*>(backend.get());
    backend_ = std::move(backend);
    // A new back end starts from the mix as it stands.
    SendMix();
    // Skipping a volume of 1 matches SendMix: a fresh recorder starts with no events while the
    // whole mix stands at 1.
    if (listenerVolume_ != 1) backend_->SetListenerVolume(listenerVolume_);
}

void Audio::SendMix() {
    // A back end starts with every level at 1; only what differs is sent.
    for (AudioGroup g : kAudioGroups)
        if (GroupLevel(g) != 1) backend_->SetGroupLevel(g, GroupLevel(g));
    if (masterGain_ != 1) backend_->SetMasterGain(masterGain_);
}

namespace {
// A gain or volume of the mix, kept within 0..1; NaN is refused with a warning.
bool MixValue(float& out, float value, const char* what) {
    // std::clamp would let NaN through, as every comparison with it is false. Audio can be used
    // with no engine current, where Engine::Current() would abort, hence the HasCurrent check.
    if (std::isnan(value)) {
        if (Engine::HasCurrent()) Engine::Current().log.Warning(std::string(what) + " is not a number; ignored");
        return false;
    }
    // For example, 1.7 is stored as 1 and -0.2 as 0, without a warning.
    out = std::clamp(value, 0.0f, 1.0f);
    return true;
}
}  // namespace

// MixValue writes the slot first, so GroupLevel already reflects the new gain when it is sent. On
// NaN the slot is untouched and nothing is sent. A level of 1 is sent here, unlike in SendMix,
// because the back end may be holding another one.
void Audio::SetGroupGain(AudioGroup g, float gain) {
    if (MixValue(groupGain_[GroupIndex(g)], gain, "group gain")) backend_->SetGroupLevel(g, GroupLevel(g));
}

void Audio::SetGroupVolume(AudioGroup g, float volume) {
    if (MixValue(groupVolume_[GroupIndex(g)], volume, "group volume")) backend_->SetGroupLevel(g, GroupLevel(g));
}

void Audio::SetMasterGain(float gain) {
    if (MixValue(masterGain_, gain, "master gain")) backend_->SetMasterGain(masterGain_);
}

std::string_view ToString(AudioGroup group) {
    switch (group) {
        case AudioGroup::Music: return "music";
        case AudioGroup::Engine: return "engine";
        case AudioGroup::Effects: return "effects";
        case AudioGroup::UI: return "ui";
        case AudioGroup::Voice: return "voice";
    }
    return "?";
}

// Searches through ToString, so the two directions cannot drift apart. The match is exact: "music"
// is found, "Music" gives nullopt.
std::optional<AudioGroup> AudioGroupNamed(std::string_view name) {
    for (AudioGroup g : kAudioGroups)
        if (ToString(g) == name) return g;
    return std::nullopt;
}

void Audio::SetListenerVolume(float volume) {
    if (std::isnan(volume)) {
        if (Engine::HasCurrent()) Engine::Current().log.Warning("listener volume is not a number; ignored");
        return;
    }
    // Kept here as well as sent, so that SetBackend can pass it on to a later back end.
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetListenerVolume(listenerVolume_);
}

void Audio::SetListenerPaused(bool paused) {
    // A repeated pause must not move pausedAt_. Paused at 10, again at 12 and resumed at 14, the
    // gap has to count as 4 seconds, not 2.
    if (paused == listenerPaused_) return;
    double now = time_.UnscaledTime();
    if (paused)
        pausedAt_ = now;
    else
        pausedTotal_ += now - pausedAt_;
    listenerPaused_ = paused;
    backend_->SetListenerPause(paused);
}

// Unscaled time with the pauses cut out. Paused at 10 and resumed at 14, pausedTotal_ is 4, so at
// 15 this gives 11. While paused it stands still at pausedAt_ less the earlier pauses.
double Audio::PlaybackTime() const { return (listenerPaused_ ? pausedAt_ : time_.UnscaledTime()) - pausedTotal_; }

// ---- recording back end ---------------------------------------------------------------------

std::string_view ToString(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::Play: return "Play";
        case AudioEventKind::Stop: return "Stop";
        case AudioEventKind::Pause: return "Pause";
        case AudioEventKind::UnPause: return "UnPause";
        case AudioEventKind::OneShot: return "OneShot";
        case AudioEventKind::AtPoint: return "AtPoint";
        case AudioEventKind::ListenerVolume: return "ListenerVolume";
        case AudioEventKind::ListenerPause: return "ListenerPause";
        case AudioEventKind::ListenerUnPause: return "ListenerUnPause";
        case AudioEventKind::GroupLevel: return "GroupLevel";
    }
    return "?";
}

// The time is stamped here, so callers leave realTime alone. total_ goes on counting after old
// events have been dropped, so it can exceed the number kept.
void NullAudioBackend::Record(AudioEvent e) {
    e.realTime = time_.Realtime();
    events_.push_back(std::move(e));
    ++total_;
    if (events_.size() > kKeep) events_.pop_front();
}

// Copies what the source looks like at the moment of the call, so the event stays valid after the
// source changes or is destroyed. A source without a clip gives an empty clip name, and a muted
// one is recorded at volume 0.
AudioEvent NullAudioBackend::FromSource(const AudioSource& source, AudioEventKind kind) const {
    AudioEvent e;
    e.source = source.name();
    e.clip = source.clip ? source.clip->name : std::string();
    e.kind = kind;
    e.volume = source.mute ? 0.0f : source.volume;
    e.loop = source.loop;
    e.group = source.group;
    e.position = source.transform().position();
    return e;
}

void NullAudioBackend::Play(const AudioSource& s) { Record(FromSource(s, AudioEventKind::Play)); }
void NullAudioBackend::Stop(const AudioSource& s) { Record(FromSource(s, AudioEventKind::Stop)); }
void NullAudioBackend::Pause(const AudioSource& s) { Record(FromSource(s, AudioEventKind::Pause)); }
void NullAudioBackend::UnPause(const AudioSource& s) { Record(FromSource(s, AudioEventKind::UnPause)); }

void NullAudioBackend::PlayOneShot(const AudioSource& s, const AudioClip& clip, float volume) {
    AudioEvent e = FromSource(s, AudioEventKind::OneShot);
    e.clip = clip.name;
    // Replaces the volume taken from the source, including the 0 of a muted one, with the value
    // the caller passed.
    e.volume = volume;
    e.loop = false;
    Record(std::move(e));
}

// There is no source behind this sound, so the event's source name, loop and group keep their
// defaults.
void NullAudioBackend::PlayAtPoint(const AudioClip& clip, const glm::vec3& position, float volume) {
    AudioEvent e;
    e.clip = clip.name;
    e.kind = AudioEventKind::AtPoint;
    e.volume = volume;
    e.position = position;
    Record(std::move(e));
}

void NullAudioBackend::SetListenerVolume(float volume) {
    AudioEvent e;
    e.kind = AudioEventKind::ListenerVolume;
    e.volume = volume;
    Record(std::move(e));
}

void NullAudioBackend::SetListenerPause(bool paused) {
    AudioEvent e;
    e.kind = paused ? AudioEventKind::ListenerPause : AudioEventKind::ListenerUnPause;
    Record(std::move(e));
}

// The level travels in the event's volume field.
void NullAudioBackend::SetGroupLevel(AudioGroup group, float level) {
    AudioEvent e;
    e.kind = AudioEventKind::GroupLevel;
    e.group = group;
    e.volume = level;
    Record(std::move(e));
}

// An empty clip name matches every clip. Only the events still kept are looked at, so after more
// than kKeep of them the result may miss early ones.
std::size_t NullAudioBackend::Count(AudioEventKind kind, std::string_view clip) const {
    return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
        return e.kind == kind && (clip.empty() || e.clip == clip);
    }));
}

// ---- listener -------------------------------------------------------------------------------

float AudioListener::volume() { return Engine::Current().audio.listenerVolume(); }
// The value lives in the engine's audio, not in a listener, so it outlasts the listener's object.
void AudioListener::SetVolume(float v) { Engine::Current().audio.SetListenerVolume(v); }
bool AudioListener::pause() { return Engine::Current().audio.listenerPaused(); }
// Pausing also freezes Audio::PlaybackTime until the pause is lifted.
void AudioListener::SetPause(bool paused) { Engine::Current().audio.SetListenerPaused(paused); }

}  // namespace vorn

// Sections: life · clips · plays · following live values · clocked rendering and recording · queries.
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/storage/Files.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/World.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace vorn {

namespace {

// SDL_mixer's music hook: the device asks, our mixer answers. Runs on the audio thread.
void MixHook(void* data, Uint8* stream, int length) {
    // The length is in bytes and a stereo frame takes two 4-byte floats, so 8192 bytes ask for
    // 1024 frames.
    auto* mixer = static_cast<SoftMixer*>(data);
    mixer->Render(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / (2 * sizeof(float)));
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// ---- life ---------------------------------------------------------------------------------------

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(Log& log, World& world, std::string contentFolder,
                                                           std::string* error, Mode mode) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("the audio system cannot start: ") + SDL_GetError();
        return nullptr;
    }
    // Missing OGG support is no reason to fail: WAV clips still play.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        log.Warning(std::string("sound: no OGG support (") + Mix_GetError() + "); WAV only");
    // Float samples, so the sum of the voices is limited by our mixer, not clipped on the way.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
        // A failed open undoes the two steps before it by hand, since no back end exists yet whose
        // destructor would do so.
        if (error) *error = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend(log, world, std::move(contentFolder), mode));
    // The audio thread keeps this pointer. It stays good while the unique_ptr is moved about,
    // because mixer_ lives inside the heap object.
    if (mode == Mode::Live) Mix_HookMusic(MixHook, &b->mixer_);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Unhook first, so that the audio thread no longer calls into mixer_ when it is destroyed; the
    // rest undoes Open in reverse order.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- clips --------------------------------------------------------------------------------------

std::shared_ptr<const SampleBuffer> MixerAudioBackend::Load(const AudioClip& clip) {
    // Failed loads are kept as null entries, so they are found here too and neither retried nor
    // logged again. Clips with the same path share one buffer.
    auto it = buffers_.find(clip.path);
    if (it != buffers_.end()) return it->second;
    std::string file = clip.path;
    if (!file.empty() && file.front() != '/' && !content_.empty()) file = content_ + "/" + file;
    // SDL_mixer decodes and converts to the device's form: float stereo at kFrequency. The mixer
    // opens the file itself: a FIFO in a sound's place must not block the game.
    Mix_Chunk* chunk = clip.path.empty() || !IsRegularFile(file) ? nullptr : Mix_LoadWAV(file.c_str());
    std::shared_ptr<SampleBuffer> buffer;
    if (chunk) {
        buffer = std::make_shared<SampleBuffer>();
        // alen counts bytes, hence the division. The samples are copied out so that the chunk can
        // be freed at once and the buffer lives as long as a voice or the cache holds it.
        buffer->samples.resize(chunk->alen / sizeof(float));
        std::memcpy(buffer->samples.data(), chunk->abuf, buffer->samples.size() * sizeof(float));
        Mix_FreeChunk(chunk);
    } else {
        log_.Warning("sound " + clip.name + ": cannot load '" + file + "'" +
                     (clip.path.empty() ? "" : std::string(" (") + Mix_GetError() + ")") + "; it stays silent");
    }
    buffers_.emplace(clip.path, buffer);
    return buffer;
}

// ---- plays --------------------------------------------------------------------------------------

void MixerAudioBackend::Begin(Voice v, std::shared_ptr<const SampleBuffer> buffer, bool loop, AudioGroup group) {
    if (!buffer) return;
    // The voice starts with its followed gain, pan and rate, so its first samples do not wait for
    // the next Update to sound right.
    v.id = mixer_.Start(std::move(buffer), loop, group, Follow(v, Ears()));
    if (!v.id) return;
    // The name is copied before v is moved from below.
    started_.push_back(v.clip);
    if (started_.size() > kKeepStarted) started_.pop_front();
    voices_.push_back(std::move(v));
}

void MixerAudioBackend::Play(const AudioSource& source) {
    if (!source.clip) return;
    // A new Play replaces the source's main voice but leaves its one-shots sounding. The mixer is
    // told first, because erasing the voice loses its id.
    for (Voice& v : voices_)
        if (v.source == &source && v.main) mixer_.Stop(v.id);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == &source && v.main; });
    Voice v;
    v.source = &source;
    v.alive = Ref<AudioSource>(const_cast<AudioSource*>(&source));
    v.main = true;
    v.clip = source.clip->name;
    Begin(std::move(v), Load(*source.clip), source.loop, source.group);
}

void MixerAudioBackend::Stop(const AudioSource& source) {
    for (Voice& v : voices_)
        if (v.source == &source) mixer_.Stop(v.id);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == &source; });
}

void MixerAudioBackend::Pause(const AudioSource& source) {
    for (Voice& v : voices_)
        if (v.source == &source) {
            // Kept in the voice, not just sent to the mixer, because each Update sends fresh
            // parameters and would otherwise resume it.
            v.paused = true;
            mixer_.Set(v.id, Follow(v, Ears()));
        }
}

void MixerAudioBackend::UnPause(const AudioSource& source) {
    for (Voice& v : voices_)
        if (v.source == &source) {
            v.paused = false;
            mixer_.Set(v.id, Follow(v, Ears()));
        }
}

void MixerAudioBackend::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
    Voice v;
    v.source = &source;
    v.alive = Ref<AudioSource>(const_cast<AudioSource*>(&source));
    v.clip = clip.name;
    // The source has already worked its volume and mute into this value, so Follow uses it alone
    // for one-shots.
    v.scale = volume;
    Begin(std::move(v), Load(clip), false, source.group);
}

void MixerAudioBackend::PlayAtPoint(const AudioClip& clip, const glm::vec3& position, float volume) {
    Voice v;
    v.clip = clip.name;
    v.scale = volume;
    v.position = position;
    Begin(std::move(v), Load(clip), false, AudioGroup::Effects);
}

void MixerAudioBackend::SetListenerVolume(float volume) {
    listenerVolume_ = volume;
    // The mixer has one gain for both settings: master 0.5 and listener volume 0.8 give 0.4.
    // Without a current engine the master counts as 1.
    mixer_.SetMasterGain(Engine::HasCurrent() ? Engine::Current().audio.masterGain() * volume : volume);
}

void MixerAudioBackend::SetMasterGain(float gain) { mixer_.SetMasterGain(gain * listenerVolume_); }

void MixerAudioBackend::SetGroupLevel(AudioGroup group, float level) { mixer_.SetGroupLevel(group, level); }

void MixerAudioBackend::SetListenerPause(bool paused) {
    // Each voice holds with the listener, except those of sources that ignore its pause (the
    // buttons of a pause panel must still be heard).
    listenerPaused_ = paused;
    const Transform* ears = Ears();
    for (const Voice& v : voices_) mixer_.Set(v.id, Follow(v, ears));
}

// ---- following live values ----------------------------------------------------------------------

void MixerAudioBackend::Update() {
    // Rendering comes first, so voices that run out in this span are dropped in the same Update.
    if (mode_ == Mode::Clocked) RenderClocked();
    const Transform* ears = Ears();
    std::erase_if(voices_, [&](const Voice& v) {
        if (!mixer_.Playing(v.id)) return true;  // finished
        if (v.source && !v.alive) {
            mixer_.Stop(v.id);  // its source went without a Stop
            return true;
        }
        return false;
    });
    for (const Voice& v : voices_) mixer_.Set(v.id, Follow(v, ears));
}

const Transform* MixerAudioBackend::Ears() const {
    // The first enabled listener, else the main camera; none leaves every sound flat.
    for (AudioListener* l : world_.FindObjectsOfType<AudioListener>())
        if (l->enabled()) return &l->transform();
    if (Camera* cam = Camera::main()) return &cam->transform();
    return nullptr;
}

// Works out a voice's mixer parameters from scratch, so callers must store lasting changes in the
// voice, its source or the listener state before calling.
SoftMixer::Params MixerAudioBackend::Follow(const Voice& v, const Transform* ears) const {
    SoftMixer::Params p;
    const AudioSource* s = v.source && v.alive ? v.source : nullptr;
    float volume = v.scale, blend = 1, minD = 1, maxD = 500;
    glm::vec3 at = v.position;
    if (v.source) {
        // The source is gone: return silence before anything reads through the pointer.
        if (!s) {
            p.gain = 0;
            return p;
        }
        // The main clip rereads volume and mute each time; a one-shot keeps the volume it started
        // with.
        volume = v.main ? (s->mute ? 0.0f : s->volume) : v.scale;
        blend = std::clamp(Finite(s->spatialBlend, 0), 0.0f, 1.0f);
        // The floor keeps the rolloff from dividing by zero, and maxD is held at or above minD
        // because std::clamp needs ordered bounds.
        minD = std::max(0.01f, Finite(s->minDistance, 1));
        maxD = std::max(minD, Finite(s->maxDistance, 500));
        at = s->transform().position();
        p.rate = std::isfinite(s->pitch) ? std::clamp(std::abs(s->pitch), 0.05f, 4.0f) : 1.0f;
    }
    float gain = 1, pan = 0;
    if (ears && blend > 0) {
        // Turns the offset into the ears' own axes, so that local.x tells how far to the side the
        // sound lies.
        glm::vec3 local = glm::inverse(ears->rotation()) * (at - ears->position());
        float d = glm::length(local);
        float rolloff = minD / std::clamp(d, minD, maxD);  // falls off as 1/distance, as far as maxDistance
        // With minD 1 and a distance of 4, rolloff is 0.25; a blend of 0.5 then gives 1 - 0.5 *
        // 0.75 = 0.625, and a blend of 1 the full 0.25.
        gain = 1 - blend * (1 - rolloff);
        // At the ears themselves there is no direction to divide out, so the sound stays centred.
        pan = d > 1e-3f ? std::clamp(local.x / d, -1.0f, 1.0f) * blend : 0.0f;
    }
    // Finite goes inside the clamp because std::clamp lets NaN through.
    p.gain = std::clamp(Finite(volume, 0), 0.0f, 1.0f) * gain;
    p.pan = std::isfinite(pan) ? pan : 0.0f;
    p.paused = v.paused || (listenerPaused_ && !(s && s->ignoreListenerPause));
    return p;
}

// ---- clocked rendering and recording ------------------------------------------------------------

void MixerAudioBackend::RenderClocked() {
    if (!Engine::HasCurrent()) return;
    double now = Engine::Current().time.UnscaledTime();
    // The first call only sets the starting point, so time from before it is not rendered.
    if (clockedAt_ < 0) clockedAt_ = now;
    // Whole frames of the clock that passed since the last render.
    auto from = static_cast<long long>(std::llround(clockedAt_ * kFrequency));
    // Both ends are rounded from absolute times, so spans join without gaps and rounding does not
    // pile up: positions 800.4 and 1601.2 become 800 and 1601, which is 801 frames.
    auto to = static_cast<long long>(std::llround(now * kFrequency));
    // clockedAt_ stays put here, so steps shorter than a frame add up until one is due.
    if (to <= from) return;
    auto frames = static_cast<std::size_t>(to - from);
    scratch_.resize(frames * 2);
    mixer_.Render(scratch_.data(), frames);
    clockedAt_ = now;
}

void MixerAudioBackend::StartRecording(double seconds) {
    // Seconds become a frame count; a negative or NaN value gives 0, which also keeps the cast to
    // an unsigned type valid.
    mixer_.StartRecording(static_cast<std::size_t>(std::max(0.0, seconds) * kFrequency));
}

std::vector<float> MixerAudioBackend::TakeRecording() { return mixer_.TakeRecording(); }

// ---- queries ------------------------------------------------------------------------------------

std::vector<std::string> MixerAudioBackend::Playing() const {
    std::vector<std::string> out;
    // Finished voices stay in voices_ until the next Update, so they are filtered here. New voices
    // go to the back and erasing keeps the order, hence oldest first.
    for (const Voice& v : voices_)
        if (mixer_.Playing(v.id)) out.push_back(v.clip);
    return out;
}

std::string MixerAudioBackend::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    // SDL returns null when no audio driver is running, and a std::string must not be built from
    // null.
    return d ? d : "";
}

}  // namespace vorn

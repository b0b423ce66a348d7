// Sections: pitch effect · life · plays · following live values · queries.
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/storage/Files.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/World.h"
#include "engine/render/Camera.h"

namespace vorn {

// ---- pitch effect -------------------------------------------------------------------------------

// Replays the chunk's own samples at a rate, looping: the channel plays the chunk for its timing,
// the effect writes what it should sound like. Runs on the audio thread.
struct MixerAudioBackend::PitchState {
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
    int channels = 2;
    double head = 0;  // audio thread only
    std::atomic<float> rate{1};
};

namespace {

void PitchEffect(int, void* stream, int length, void* data) {
    auto& p = **static_cast<std::shared_ptr<MixerAudioBackend::PitchState>*>(data);
    if (p.frames < 2) return;
    auto* out = static_cast<std::int16_t*>(stream);
    std::size_t frames = static_cast<std::size_t>(length) / (sizeof(std::int16_t) * static_cast<std::size_t>(p.channels));
    double rate = p.rate.load(std::memory_order_relaxed);
    auto n = static_cast<double>(p.frames);
    for (std::size_t f = 0; f < frames; ++f) {
        auto i0 = static_cast<std::size_t>(p.head);
        double frac = p.head - static_cast<double>(i0);
        std::size_t i1 = (i0 + 1) % p.frames;
        for (int c = 0; c < p.channels; ++c) {
            double a = p.samples[i0 * static_cast<std::size_t>(p.channels) + static_cast<std::size_t>(c)];
            double b = p.samples[i1 * static_cast<std::size_t>(p.channels) + static_cast<std::size_t>(c)];
            out[f * static_cast<std::size_t>(p.channels) + static_cast<std::size_t>(c)] = static_cast<std::int16_t>(a + (b - a) * frac);
        }
        p.head += rate;
        if (p.head >= n) p.head = std::fmod(p.head, n);
    }
}

void PitchDone(int, void* data) { delete static_cast<std::shared_ptr<MixerAudioBackend::PitchState>*>(data); }

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// ---- life ---------------------------------------------------------------------------------------

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(Log& log, World& world, std::string contentFolder, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("the audio system cannot start: ") + SDL_GetError();
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) log.Warning(std::string("sound: no OGG support (") + Mix_GetError() + "); WAV only");
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend(log, world, std::move(contentFolder)));
    Mix_AllocateChannels(kChannels);
    b->voices_.resize(kChannels);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    b->format_ = format;
    b->outChannels_ = channels;
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);  // also takes the effects off, freeing their state
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- plays --------------------------------------------------------------------------------------

Mix_Chunk* MixerAudioBackend::Load(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    std::string file = clip.path;
    if (!file.empty() && file.front() != '/' && !content_.empty()) file = content_ + "/" + file;
    // The mixer opens the file itself: a FIFO in a sound's place must not block the game.
    Mix_Chunk* chunk = clip.path.empty() || !IsRegularFile(file) ? nullptr : Mix_LoadWAV(file.c_str());
    if (!chunk)
        log_.Warning("sound " + clip.name + ": cannot load '" + file + "'" + (clip.path.empty() ? "" : std::string(" (") + Mix_GetError() + ")") +
                     "; it stays silent");
    chunks_.emplace(clip.path, chunk);
    return chunk;
}

int MixerAudioBackend::Start(Mix_Chunk* chunk, bool loop) {
    auto freeChannel = [&]() {
        for (std::size_t i = 0; i < voices_.size(); ++i)
            if (!voices_[i].busy && !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
        return -1;
    };
    int ch = freeChannel();
    if (ch < 0 && voices_.size() < static_cast<std::size_t>(kMaxChannels)) {
        int more = std::min(kMaxChannels, static_cast<int>(voices_.size()) * 2);
        Mix_AllocateChannels(more);
        voices_.resize(static_cast<std::size_t>(more));
        ch = freeChannel();
    }
    if (ch < 0) {
        log_.Warning("sound: every channel is busy; a play was dropped");
        return -1;
    }
    Mix_Volume(ch, 0);  // Follow sets the real volume before anything is heard
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        log_.Warning(std::string("sound: cannot play (") + Mix_GetError() + ")");
        return -1;
    }
    return ch;
}

void MixerAudioBackend::Play(const AudioSource& source) {
    if (!source.clip) return;
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].busy && voices_[i].source == &source && voices_[i].main) Halt(static_cast<int>(i));
    Mix_Chunk* chunk = Load(*source.clip);
    if (!chunk) return;
    int ch = Start(chunk, source.loop);
    if (ch < 0) return;
    Voice& v = voices_[static_cast<std::size_t>(ch)];
    v = Voice{};
    v.busy = true;
    v.source = &source;
    v.alive = Ref<AudioSource>(const_cast<AudioSource*>(&source));
    v.main = true;
    v.clip = source.clip->name;
    if (source.loop && format_ == AUDIO_S16SYS) {
        v.pitch = std::make_shared<PitchState>();
        v.pitch->samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        v.pitch->channels = outChannels_;
        v.pitch->frames = chunk->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(outChannels_));
        auto* shared = new std::shared_ptr<PitchState>(v.pitch);
        if (Mix_RegisterEffect(ch, PitchEffect, PitchDone, shared) == 0) {
            delete shared;
            v.pitch.reset();
        }
    }
    if (listenerPaused_) Mix_Pause(ch);
    Follow(ch, Ears());
    started_.push_back(v.clip);
    if (started_.size() > kKeepStarted) started_.pop_front();
}

void MixerAudioBackend::Stop(const AudioSource& source) {
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].busy && voices_[i].source == &source) Halt(static_cast<int>(i));
}

void MixerAudioBackend::Pause(const AudioSource& source) {
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].busy && voices_[i].source == &source) {
            voices_[i].paused = true;
            Mix_Pause(static_cast<int>(i));
        }
}

void MixerAudioBackend::UnPause(const AudioSource& source) {
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].busy && voices_[i].source == &source) {
            voices_[i].paused = false;
            if (!listenerPaused_) Mix_Resume(static_cast<int>(i));
        }
}

void MixerAudioBackend::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) return;
    int ch = Start(chunk, false);
    if (ch < 0) return;
    Voice& v = voices_[static_cast<std::size_t>(ch)];
    v = Voice{};
    v.busy = true;
    v.source = &source;
    v.alive = Ref<AudioSource>(const_cast<AudioSource*>(&source));
    v.clip = clip.name;
    v.scale = volume;
    if (listenerPaused_) Mix_Pause(ch);
    Follow(ch, Ears());
    started_.push_back(v.clip);
    if (started_.size() > kKeepStarted) started_.pop_front();
}

void MixerAudioBackend::PlayAtPoint(const AudioClip& clip, const glm::vec3& position, float volume) {
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) return;
    int ch = Start(chunk, false);
    if (ch < 0) return;
    Voice& v = voices_[static_cast<std::size_t>(ch)];
    v = Voice{};
    v.busy = true;
    v.clip = clip.name;
    v.scale = volume;
    v.position = position;
    if (listenerPaused_) Mix_Pause(ch);
    Follow(ch, Ears());
    started_.push_back(v.clip);
    if (started_.size() > kKeepStarted) started_.pop_front();
}

void MixerAudioBackend::SetListenerVolume(float volume) {
    listenerVolume_ = volume;
    Mix_MasterVolume(MixVolume(volume));
}

void MixerAudioBackend::SetListenerPause(bool paused) {
    listenerPaused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].busy && !voices_[i].paused) Mix_Resume(static_cast<int>(i));
}

void MixerAudioBackend::Halt(int ch) {
    Mix_HaltChannel(ch);
    voices_[static_cast<std::size_t>(ch)] = Voice{};
}

// ---- following live values ----------------------------------------------------------------------

void MixerAudioBackend::Update() {
    const Transform* ears = Ears();
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.busy) continue;
        int ch = static_cast<int>(i);
        if (!Mix_Playing(ch)) {
            v = Voice{};  // finished; the mixer took its effects off
            continue;
        }
        if (v.source && !v.alive) {
            Halt(ch);  // its source went without a Stop
            continue;
        }
        Follow(ch, ears);
    }
}

const Transform* MixerAudioBackend::Ears() const {
    // The first enabled listener, else the main camera; none leaves every sound flat.
    for (AudioListener* l : world_.FindObjectsOfType<AudioListener>())
        if (l->enabled()) return &l->transform();
    if (Camera* cam = Camera::main()) return &cam->transform();
    return nullptr;
}

void MixerAudioBackend::Follow(int ch, const Transform* ears) {
    Voice& v = voices_[static_cast<std::size_t>(ch)];
    const AudioSource* s = v.source && v.alive ? v.source : nullptr;
    float volume = v.scale, blend = 1, minD = 1, maxD = 500;
    glm::vec3 at = v.position;
    if (v.source) {
        if (!s) return;
        volume = v.main ? (s->mute ? 0.0f : s->volume) : v.scale;
        blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
        minD = std::max(0.01f, s->minDistance);
        maxD = std::max(minD, s->maxDistance);
        at = s->transform().position();
        if (v.pitch) {
            float p = std::isfinite(s->pitch) ? std::clamp(std::abs(s->pitch), 0.05f, 4.0f) : 1.0f;
            v.pitch->rate.store(p, std::memory_order_relaxed);
        }
    }
    float gain = 1, pan = 0;
    if (ears && blend > 0) {
        glm::vec3 local = glm::inverse(ears->rotation()) * (at - ears->position());
        float d = glm::length(local);
        float rolloff = minD / std::clamp(d, minD, maxD);  // falls off as 1/distance, as far as maxDistance
        gain = 1 - blend * (1 - rolloff);
        pan = d > 1e-3f ? std::clamp(local.x / d, -1.0f, 1.0f) * blend : 0.0f;
    }
    Mix_Volume(ch, MixVolume(volume * gain));
    if (pan != 0) {
        auto l = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - pan)));
        auto r = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + pan)));
        Mix_SetPanning(ch, l, r);
    } else {
        Mix_SetPanning(ch, 255, 255);
    }
}

// ---- queries ------------------------------------------------------------------------------------

std::vector<std::string> MixerAudioBackend::Playing() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].busy && Mix_Playing(static_cast<int>(i))) out.push_back(voices_[i].clip);
    return out;
}

std::string MixerAudioBackend::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

}  // namespace vorn

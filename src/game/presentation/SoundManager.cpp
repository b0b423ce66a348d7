// Sections: creation · music · one-shot effects.
#include "game/presentation/SoundManager.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/random/Random.h"
#include "game/presentation/OneShotAudio.h"

namespace vorn {

// ---- creation -------------------------------------------------------------------------------

void SoundManager::Awake() {
    // A later Awake takes the reference over, so with two managers in a scene the last one to wake
    // is the one reached.
    instance = this;
    // Without a source on the object PlayDefaultSound and PlaySound stay silent, while
    // PlaySoundAtLocation and PlayClip still work because they don't play through it.
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void SoundManager::Start() {
    // Countdown starts leave the music to whatever calls StartMusic.
    if (musicStart == MusicStart::Immediate) StartMusic();
}

// ---- music ----------------------------------------------------------------------------------

void SoundManager::StartMusic() {
    // With no tracks, music already started is left alone and the volume isn't raised.
    if (backgroundMusic.empty()) return;
    // Only one music source at a time: an older one left playing could never be stopped.
    if (bgmAudio) {
        bgmAudio->Stop();
        Destroy(&bgmAudio->gameObject());
        bgmAudio.reset();
    }
    // The source is filled in completely before PlayMusicTrack gives it a clip and starts it. Its
    // group is what lets ApplyMusicSetting mute it.
    GameObject& music = GameObject::Create("Bg Music");
    auto* source = music.AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->spatialBlend = 0;
    source->volume = musicVolume;
    source->group = AudioGroup::Music;
    // Must be set before the first track is asked for: PlayMusicTrack ignores calls while bgmAudio
    // is empty.
    bgmAudio = source;

    // The upper bound is taken as exclusive: three tracks give 0 to 2.
    int first = playMode == PlayMode::Random ? Random::Range(0, TrackCount()) : 0;
    PlayMusicTrack(first);
    // Later starts use the louder level; the running source keeps what it was given.
    musicVolume = kAdjustedMusicVolume;
}

// Both refusals leave the playing track and lastIndex as they were. Since the source loops, a
// track started here repeats until another call changes or stops it.
void SoundManager::PlayMusicTrack(int index) {
    if (index < 0 || index >= TrackCount()) {
        Log::warning("SoundManager: no music track " + std::to_string(index) + " (there are " +
                     std::to_string(TrackCount()) + ")");
        return;
    }
    if (!bgmAudio) {
        Log::warning("SoundManager: PlayMusicTrack(" + std::to_string(index) +
                     ") ignored, the music has not been started");
        return;
    }
    bgmAudio->clip = backgroundMusic[static_cast<std::size_t>(index)];
    bgmAudio->Play();
    // Recorded only after a successful start, so NewRandomTrack avoids a track that really played.
    lastIndex = index;
}

void SoundManager::StopMusic() {
    if (bgmAudio) bgmAudio->Stop();
}

// The cursor moves even when no music is running. Three tracks give 1, 2, 0 and so on from the
// initial 0; an empty list brings it back to 0 before the return.
void SoundManager::SwitchMusic() {
    ++musicIndex;
    if (musicIndex >= TrackCount()) musicIndex = 0;
    if (!bgmAudio || backgroundMusic.empty()) return;
    bgmAudio->Stop();
    bgmAudio->clip = backgroundMusic[static_cast<std::size_t>(musicIndex)];
    bgmAudio->Play();
    musicVolume = kAdjustedMusicVolume;
}

void SoundManager::NewRandomTrack() {
    int count = TrackCount();
    if (count == 0) return;
    // With one track there is no other to draw: it plays again rather than drawing forever.
    if (count == 1) {
        PlayMusicTrack(0);
        return;
    }
    // Draws until the index differs from lastIndex: with three tracks and lastIndex 1 the result
    // is 0 or 2. At least two tracks are certain here, so the loop can end.
    int index = Random::Range(0, count);
    while (index == lastIndex) index = Random::Range(0, count);
    PlayMusicTrack(index);
}

// Takes effect at the next StartMusic; a source already playing isn't touched.
void SoundManager::AdjustVolume() { musicVolume = kAdjustedMusicVolume; }

// ---- one-shot effects -----------------------------------------------------------------------

void SoundManager::ApplyMusicSetting(bool musicOn) {
    // Works on the group and not on bgmAudio, so it can be called before any music exists and
    // doesn't stop the track.
    Engine::Current().audio.SetGroupVolume(AudioGroup::Music, musicOn ? 1.0f : 0.0f);
}

// Walks the engine's list of groups, so a group added there follows the sound setting without a
// change here.
void SoundManager::ApplySoundSetting(bool soundOn) {
    for (AudioGroup g : kAudioGroups)
        if (g != AudioGroup::Music) Engine::Current().audio.SetGroupVolume(g, soundOn ? 1.0f : 0.0f);
}

void SoundManager::PlayDefaultSound(const std::shared_ptr<AudioClip>& c) {
    if (!audioSource) return;
    audioSource->spatialBlend = 0;
    audioSource->PlayOneShot(c);
}

// Names are compared exactly, including case. Matching entries are started together on the shared
// source, and the count only decides whether to warn.
void SoundManager::PlaySound(const std::string& name, bool sound2D) {
    if (!audioSource) return;
    // The blend stays as set for later plays on this source.
    audioSource->spatialBlend = sound2D ? 0.0f : 1.0f;
    int played = 0;
    for (const AdditionalGameSounds& entry : additionalGameSounds) {
        if (entry.soundName != name) continue;
        audioSource->PlayOneShot(entry.sound);
        ++played;
    }
    if (played == 0) Log::warning("SoundManager: no sound named '" + name + "'");
}

// Each match plays at the given point and not through audioSource, so a missing source doesn't
// silence it. The blend set here only matters to later plays on that source.
void SoundManager::PlaySoundAtLocation(const std::string& name, const glm::vec3& location) {
    if (audioSource) audioSource->spatialBlend = 1;
    int played = 0;
    for (const AdditionalGameSounds& entry : additionalGameSounds) {
        if (entry.soundName != name) continue;
        AudioSource::PlayClipAtPoint(entry.sound, location, 1.0f);
        ++played;
    }
    if (played == 0) Log::warning("SoundManager: no sound named '" + name + "'");
}

void SoundManager::PlayClip(const std::shared_ptr<AudioClip>& clip, const glm::vec3& position, float volume,
                            float minDistance) {
    if (!clip) {
        Log::warning("SoundManager: PlayClip ignored, no clip");
        return;
    }
    // Checked before the holder is created, so a refused call leaves nothing in the scene.
    bool finite = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z) &&
        std::isfinite(volume) && std::isfinite(minDistance);
    if (!finite) {
        Log::warning("SoundManager: PlayClip of " + clip->name +
                     " ignored, its position, volume or distance is not a number");
        return;
    }
    GameObject& holder = GameObject::Create("One shot audio");
    holder.transform().SetPosition(position);
    auto* source = holder.AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1;
    source->clip = clip;
    source->volume = volume;
    source->minDistance = minDistance;
    source->Play();
    // Gives the holder its end: without this component it would stay in the scene after the clip
    // has played.
    holder.AddComponent<OneShotAudio>()->source = source;
}

}  // namespace vorn

#pragma once
// The game's sound clips by name, as tools/make_sounds lists them in content/sounds/sounds.json
// ("click", "engine_loop", "music_menu", ...), and small makers for the audio sources scene
// builders hand to the screens. A name the list lacks is a log line and gives no clip (the
// source then stays silent).
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/objects/Ref.h"

namespace vorn {

class Audio;
class Transform;
struct GamePlay_Sounds;

namespace SceneSounds {

// Source volumes of the music loops (the mix file balances the groups over them).
inline constexpr float kMusicVolume = 0.45f;

std::shared_ptr<AudioClip> Clip(const std::string& name);
// An effect source played by the screen, a button sound (the UI group), or a music loop that
// starts with the scene.
Ref<AudioSource> Effect(const std::string& objectName, Transform* parent, const std::string& clip, float volume = 1,
                        AudioGroup group = AudioGroup::Effects);
Ref<AudioSource> Ui(const std::string& objectName, Transform* parent, const std::string& clip, float volume = 1);
Ref<AudioSource> Music(const std::string& objectName, Transform* parent, const std::string& clip,
                       float volume = kMusicVolume);
// The designer's mix from content/sounds/mix.json: the master gain and each group's gain
// ({"master": 0.7, "groups": {"music": 1, ...}}). A missing file or value keeps the engine's
// level for it, with a log line for a bad one.
void ApplyMix(Audio& audio);
// Gives the gameplay sources their clips.
void Fill(GamePlay_Sounds& sounds);

}  // namespace SceneSounds
}  // namespace vorn

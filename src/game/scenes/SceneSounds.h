#pragma once
// The game's sound clips by name, as tools/make_sounds lists them in content/sounds/sounds.json
// ("click", "engine_loop", "music_menu", ...), and small makers for the audio sources scene
// builders hand to the screens. A name the list lacks is a log line and gives no clip (the
// source then stays silent).
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/objects/Ref.h"

namespace vorn {

class Transform;
struct GamePlay_Sounds;

namespace SceneSounds {

std::shared_ptr<AudioClip> Clip(const std::string& name);
// An effect source (played by the screen), or a music loop that starts with the scene.
Ref<AudioSource> Effect(const std::string& objectName, Transform* parent, const std::string& clip, float volume = 1);
Ref<AudioSource> Music(const std::string& objectName, Transform* parent, const std::string& clip, float volume = 0.45f);
// Gives the gameplay sources their clips.
void Fill(GamePlay_Sounds& sounds);

}  // namespace SceneSounds
}  // namespace vorn

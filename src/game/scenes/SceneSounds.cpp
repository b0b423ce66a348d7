/*
 * Turns sound names into clips and audio sources for the scene builders. Effect and Music both go
 * through Make, which asks Clip, which looks the name up in a catalogue loaded from the sound list
 * on first use. Fill takes the same route for gameplay sources that already exist. Sources asking
 * for the same name share one AudioClip while the catalogue stays loaded, so a change to a clip
 * reaches them together.
 */
#include "game/scenes/SceneSounds.h"

#include <map>

#include "engine/log/Log.h"
#include "engine/objects/GameObject.h"
#include "game/gameplay/GamePlay_Sounds.h"
#include "game/scenes/Content.h"

namespace vorn::SceneSounds {

namespace {
constexpr const char* kSoundsFile = "sounds/sounds.json";

// Read once per content folder: the list is small and every scene asks for it.
const std::map<std::string, std::shared_ptr<AudioClip>>& Catalogue() {
    static std::string folder;
    static std::map<std::string, std::shared_ptr<AudioClip>> clips;
    // An empty catalogue does not count as loaded, so after a failed read the file is tried again
    // on the next call.
    if (!clips.empty() && folder == Content::Folder()) return clips;
    folder = Content::Folder();
    clips.clear();
    auto json = Content::ReadJson(kSoundsFile);
    if (!json || !json->is_object()) return clips;
    for (const auto& [name, entry] : json->items()) {
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
            Log::error(std::string(kSoundsFile) + ": sound " + name + " has no path; it is left out");
            continue;
        }
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->path = entry["path"].get<std::string>();
        clip->length = entry.contains("length") && entry["length"].is_number() ? entry["length"].get<double>() : 0.0;
        // A missing, non-numeric, zero or negative length becomes 1, so that no clip has an empty
        // duration; 3.5 stays 3.5.
        if (clip->length <= 0) clip->length = 1;
        clips[name] = clip;
    }
    return clips;
}

Ref<AudioSource> Make(const std::string& objectName, Transform* parent, const std::string& clip, float volume, bool music) {
    auto* s = GameObject::Create(objectName, parent).AddComponent<AudioSource>();
    s->clip = Clip(clip);
    // Music whose clip was not found is not set to start either.
    s->playOnAwake = music && s->clip;  // music starts with the scene; effects wait for the screen
    s->loop = music;
    s->volume = volume;
    return s;
}
}  // namespace

std::shared_ptr<AudioClip> Clip(const std::string& name) {
    const auto& all = Catalogue();
    if (auto it = all.find(name); it != all.end()) return it->second;
    Log::warning(std::string(kSoundsFile) + " has no sound named " + name);
    return nullptr;
}

Ref<AudioSource> Effect(const std::string& objectName, Transform* parent, const std::string& clip, float volume) {
    return Make(objectName, parent, clip, volume, false);
}

Ref<AudioSource> Music(const std::string& objectName, Transform* parent, const std::string& clip, float volume) {
    return Make(objectName, parent, clip, volume, true);
}

// Sets only the clips and leaves volume and looping alone. Empty sources are skipped, but a name
// absent from the list replaces the source's present clip with none.
void Fill(GamePlay_Sounds& s) {
    auto give = [](Ref<AudioSource>& source, const char* clip) {
        if (source) source->clip = Clip(clip);
    };
    give(s.winSFX, "win");
    give(s.loseSFX, "lose");
    give(s.countDownSFX, "countdown_beep");
    give(s.nitroSFX, "nitro");
    give(s.nitroStartSFX, "nitro_start");
    give(s.nitroPickSFX, "nitro_pickup");
    give(s.checkPointSFX, "checkpoint");
    give(s.cheerUpSFX, "cheer");
}

}  // namespace vorn::SceneSounds

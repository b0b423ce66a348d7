/*
 * Turns sound names into shared clips and into audio sources set up for a scene. The list is read
 * into a static map on first use and Clip looks names up in it; Effect, Ui and Music pass their
 * flags to Make, which builds the source through Clip, while Fill uses the same lookup on sources
 * that already exist. ApplyMix works apart from these: it reads its own file and sets gains on the
 * Audio it is given.
 */
#include "game/scenes/SceneSounds.h"

#include <map>
#include <optional>

#include "engine/audio/Audio.h"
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
    // An empty map does not count as read, so after a missing or unusable list the next call tries
    // the file again. A change of content folder rebuilds the map; clips already handed out live
    // on through their shared pointers.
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
        // A missing or non-numeric length becomes 0, and the next line turns that into 1, as it
        // does a negative one: -2 gives 1, while 0.4 stays 0.4.
        clip->length = entry.contains("length") && entry["length"].is_number() ? entry["length"].get<double>() : 0.0;
        if (clip->length <= 0) clip->length = 1;
        clips[name] = clip;
    }
    return clips;
}

Ref<AudioSource> Make(const std::string& objectName, Transform* parent, const std::string& clip, float volume,
                      bool music, AudioGroup group) {
    auto* s = GameObject::Create(objectName, parent).AddComponent<AudioSource>();
    s->group = group;
    // Must come before playOnAwake, which tests the clip: music whose name is unknown is then not
    // asked to start.
    s->clip = Clip(clip);
    s->playOnAwake = music && s->clip;  // music starts with the scene; effects wait for the screen
    s->loop = music;
    s->volume = volume;
    // A button's sound is heard on a paused screen too; the game's own sounds hold while paused.
    s->ignoreListenerPause = group == AudioGroup::UI;
    return s;
}
}  // namespace

// Callers that ask for the same name share one AudioClip, so changing a field of it changes it for
// them all. An unknown name logs a warning at each request.
std::shared_ptr<AudioClip> Clip(const std::string& name) {
    const auto& all = Catalogue();
    if (auto it = all.find(name); it != all.end()) return it->second;
    Log::warning(std::string(kSoundsFile) + " has no sound named " + name);
    return nullptr;
}

Ref<AudioSource> Effect(const std::string& objectName, Transform* parent, const std::string& clip, float volume,
                        AudioGroup group) {
    return Make(objectName, parent, clip, volume, false, group);
}

Ref<AudioSource> Ui(const std::string& objectName, Transform* parent, const std::string& clip, float volume) {
    return Make(objectName, parent, clip, volume, false, AudioGroup::UI);
}

Ref<AudioSource> Music(const std::string& objectName, Transform* parent, const std::string& clip, float volume) {
    return Make(objectName, parent, clip, volume, true, AudioGroup::Music);
}

void ApplyMix(Audio& audio) {
    constexpr const char* kMixFile = "sounds/mix.json";
    auto json = Content::ReadJson(kMixFile);
    if (!json) return;
    // Both ends are allowed: 0 and 1 pass, 1.2 gives nullopt and the caller skips its setter. The
    // type is tested first because reading a string as a number would throw.
    auto gain = [&](const nlohmann::json& v, const std::string& what) -> std::optional<float> {
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) {
            Log::error(std::string(kMixFile) + ": " + what + " must be a number from 0 to 1; the engine's level stays");
            return std::nullopt;
        }
        return v.get<float>();
    };
    if (!json->is_object()) {
        Log::error(std::string(kMixFile) + " is not an object; the engine's levels stay");
        return;
    }
    // A bad master value does not stop the groups below from being read.
    if (json->contains("master"))
        if (auto g = gain((*json)["master"], "master")) audio.SetMasterGain(*g);
    if (!json->contains("groups")) return;
    const auto& groups = (*json)["groups"];
    if (!groups.is_object()) {
        Log::error(std::string(kMixFile) + ": groups is not an object");
        return;
    }
    // Entries stand alone: an unknown name or a bad value skips that entry, and the gains set
    // before and after it still apply.
    for (const auto& [name, value] : groups.items()) {
        auto group = AudioGroupNamed(name);
        if (!group) {
            Log::error(std::string(kMixFile) + ": no mix group named " + name);
            continue;
        }
        if (auto g = gain(value, name)) audio.SetGroupGain(*group, *g);
    }
}

void Fill(GamePlay_Sounds& s) {
    // Replaces the clip alone, so the source keeps its group, volume and loop setting. A null
    // source is passed over without a lookup.
    auto give = [](Ref<AudioSource>& source, const char* clip) {
        if (source) source->clip = Clip(clip);
    };
    give(s.winSFX, "win");
    give(s.loseSFX, "lose");
    give(s.countDownSFX, "timer_tick");
    give(s.nitroSFX, "nitro");
    give(s.nitroStartSFX, "nitro_start");
    give(s.nitroPickSFX, "nitro_pickup");
    give(s.checkPointSFX, "checkpoint");
    give(s.cheerUpSFX, "cheer");
    give(s.crashSFX, "crash");
    give(s.reviveSFX, "revive");
    give(s.coinSFX, "coin");
    give(s.fanfareSFX, "finish_fanfare");
    give(s.resultMusic, "music_menu");
    give(s.clickSFX, "click");
}

}  // namespace vorn::SceneSounds

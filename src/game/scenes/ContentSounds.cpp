/*
 * Reads the sound list into a map of shared clips on the first lookup and answers later lookups
 * from that map. Callers asking for the same name share one AudioClip.
 */
#include "game/scenes/ContentSounds.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/Files.h"
#include "game/scenes/Content.h"

namespace vorn::ContentSounds {

namespace {

using ClipList = std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>;

ClipList Read() {
    ClipList clips;
    auto list = Content::ReadJson("sounds/sounds.json");
    // A list that is missing or is not an object gives an empty map, so each lookup then logs its
    // own miss.
    if (!list || !list->is_object()) return clips;
    for (const auto& [name, entry] : list->items()) {
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
            Log::error("content: sounds/sounds.json: \"" + name + "\" has no path");
            continue;
        }
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->path = JoinPath(Content::Folder(), entry["path"].get<std::string>());
        if (entry.contains("length") && entry["length"].is_number()) clip->length = entry["length"].get<double>();
        clips.emplace(name, std::move(clip));
    }
    return clips;
}

}  // namespace

std::shared_ptr<AudioClip> Clip(std::string_view name) {
    static std::once_flag once;
    static ClipList clips;
    // call_once lets one thread read while others wait; after it the map is only read, so find
    // needs no lock.
    std::call_once(once, [] { clips = Read(); });
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    Log::error("content: sounds/sounds.json has no sound \"" + std::string(name) + "\"");
    return nullptr;
}

}  // namespace vorn::ContentSounds

/*
 * Finds the content folder and reads designer data from it. Failures are logged and returned as an
 * empty result or a fallback, so callers choose how to go on. SetFolder has to run before the
 * reads it should affect, since ReadJson asks Folder for the path each time.
 */
#include "game/scenes/Content.h"

#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/storage/BoundedJson.h"
#include "engine/storage/Files.h"

namespace vorn::Content {

namespace {
std::string& Found() {
    // Built on first use, so it is ready however early SetFolder is called.
    static std::string folder;
    return folder;
}
}  // namespace

void SetFolder(std::string folder) { Found() = std::move(folder); }

std::string Folder() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("VORN_STUNTS_CONTENT_DIR"); dir && *dir) return dir;
    if (!Found().empty()) return Found();
    return VORN_CONTENT_DIR;
}

std::optional<nlohmann::json> ReadJson(std::string_view relativePath) {
    std::string path = JoinPath(Folder(), relativePath);
    std::string reason;
    auto text = ReadFile(path, &reason, std::size_t{1} << 20);
    if (!text) {
        Log::error("content: " + reason);
        return std::nullopt;
    }
    std::string why;
    auto j = BoundedJson::Parse(*text, BoundedJson::kDefaultMaxDepth, &why);
    if (!j) {
        Log::error("content: " + path + " is " + why);
        return std::nullopt;
    }
    return j;
}

std::string Text(const nlohmann::json& object, std::string_view key, std::string_view file, std::string fallback) {
    // The type is checked first because get<std::string>() throws on other types; a number is
    // treated as absent, not converted.
    if (object.is_object())
        if (auto it = object.find(key); it != object.end() && it->is_string()) return it->get<std::string>();
    Log::error("content: " + std::string(file) + " has no text \"" + std::string(key) + "\"");
    return fallback;
}

}  // namespace vorn::Content

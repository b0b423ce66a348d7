/*
 * Picks one folder for the game's lasting files, creates it and logs the choice. PrepareDataFolder
 * drives the steps: ResolveDataFolder goes through the candidates and stops at the first usable
 * one, then CreateDirectories makes that folder. Variables are read through the EnvLookup passed
 * in, and a folder that cannot be created ends the search with an empty result.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/storage/Files.h"

namespace vorn {

namespace {

// Keeps a lone "/", so "/data//" becomes "/data" while the root stays the root.
std::string Trimmed(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

// Folds no lookup function, an unset variable and an empty value into one empty result, so callers
// may use front() on what they get.
std::optional<std::string> NonEmpty(const EnvLookup& env, std::string_view name) {
    if (!env) return std::nullopt;
    auto value = env(name);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<DataFolderChoice> ResolveDataFolder(std::string_view overrideDir, const EnvLookup& env) {
    if (!overrideDir.empty()) return DataFolderChoice{Trimmed(overrideDir), "--data-dir"};
    if (auto dir = NonEmpty(env, kDataDirVariable))
        return DataFolderChoice{Trimmed(*dir), std::string(kDataDirVariable)};
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is skipped, not resolved against
    // whatever folder the game happened to start in.
    if (auto xdg = NonEmpty(env, "XDG_DATA_HOME"); xdg && xdg->front() == '/')
        return DataFolderChoice{JoinPath(Trimmed(*xdg), kDataFolderName), "XDG_DATA_HOME"};
    if (auto home = NonEmpty(env, "HOME"))
        return DataFolderChoice{JoinPath(JoinPath(Trimmed(*home), ".local/share"), kDataFolderName), "HOME"};
    return std::nullopt;
}

std::optional<std::string> ProcessEnvironment(std::string_view name) {
    // The std::string supplies the terminating null that getenv needs and a string_view does not
    // promise.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> PrepareDataFolder(std::string_view overrideDir, Log& log, const EnvLookup& env) {
    auto choice = ResolveDataFolder(overrideDir, env);
    if (!choice) {
        log.Error(
            "data folder: none found (no --data-dir, VORN_STUNTS_DATA_DIR, XDG_DATA_HOME or HOME); "
            "progress is kept in memory only");
        return std::nullopt;
    }
    std::string reason;
    if (!CreateDirectories(choice->path, &reason)) {
        log.Error("data folder: " + reason + "; progress is kept in memory only");
        return std::nullopt;
    }
    log.Info("data folder: " + choice->path + " (from " + choice->source + ")");
    return choice->path;
}

}  // namespace vorn

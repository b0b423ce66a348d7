/*
 * Turns a mode's medal file into medal times keyed by layout name. For loads the mode's level list
 * and passes it to Read, which parses the JSON and checks it against the reduced list made by
 * Levels. Levels and Read write nothing to the log: problems gather in the vector the caller
 * passes in, and For decides which of them to log.
 */
#include "game/scenes/LevelMedals.h"

#include "engine/log/Log.h"
#include "engine/storage/Files.h"
#include "game/scenes/Content.h"

namespace vorn::LevelMedals {

std::string File(int mode) {
    return std::string("levels/") + LevelCatalogue::Folder(mode) + "/" + std::string(Medals::kFile);
}

std::vector<MedalLevel> Levels(const std::vector<LevelEntry>& entries) {
    std::vector<MedalLevel> out;
    for (const LevelEntry& e : entries) {
        MedalLevel l{e.layout, std::nullopt};
        // An untimed level keeps an empty limit, so it can't be mistaken for a limit of zero.
        if (e.props.isTimeBased) l.limit = e.props.timeInSeconds;
        out.push_back(std::move(l));
    }
    return out;
}

std::map<std::string, MedalTimes> Read(int mode, const std::vector<LevelEntry>& entries,
                                       std::vector<std::string>& problems) {
    const std::string file = File(mode);
    std::string reason;
    auto text = ReadFile(JoinPath(Content::Folder(), file), &reason, std::size_t{1} << 20);
    if (!text) {
        problems.push_back(file + ": " + reason + " (run tools/make_medals)");
        return {};
    }
    // With exceptions off, a syntax error gives a discarded value, which the check below turns
    // into a problem.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        problems.push_back(file + " is not valid JSON");
        return {};
    }
    return Medals::Parse(doc, file, Levels(entries), problems);
}

std::optional<MedalTimes> For(int mode, int index) {
    std::vector<std::string> problems;
    auto entries = LevelCatalogue::Entries(mode, problems);
    // The index counts from 0 but the message from 1: a bad index 12 is reported as level 13.
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        Log::error("content: " + LevelCatalogue::ListFile(mode) + " has no level " + std::to_string(index + 1) +
                   " to give medal times");
        return std::nullopt;
    }
    const std::string& layout = entries[static_cast<std::size_t>(index)].layout;
    auto all = Read(mode, entries, problems);
    if (auto it = all.find(layout); it != all.end()) return it->second;
    // Why this level has none: the problems that name it, else the file's own (the validator
    // reports the rest).
    bool named = false;
    for (const auto& p : problems)
        if (p.find(": " + layout) != std::string::npos) {
            Log::error("content: " + p);
            named = true;
        }
    if (!named)
        for (const auto& p : problems) Log::error("content: " + p);
    return std::nullopt;
}

}  // namespace vorn::LevelMedals

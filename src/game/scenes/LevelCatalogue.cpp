/*
 * Turns a mode's level list and track layout files into checked values, and hands them to the
 * engine as scenes or object templates. Data flows one way: Parse turns the list's JSON into
 * LevelEntry values, and an entry's layout name leads to the file that LevelLayoutReader reads.
 * The overloads taking a `problems` vector collect messages and log nothing; those without it call
 * these and log what was gathered. Nothing is cached, so fetching a layout by index reads the list
 * again first. Such an index counts accepted entries, not positions in the file.
 */
#include "game/scenes/LevelCatalogue.h"

#include <cmath>
#include <set>

#include "engine/log/Log.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/storage/Files.h"
#include "game/scenes/Content.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelLayoutReader.h"
#include "game/scenes/LevelLoader.h"

namespace vorn {

namespace {
void LogAll(const std::vector<std::string>& problems) {
    for (const auto& p : problems) Log::error("content: " + p);
}
}  // namespace

// The table's order is the mode numbering, so mode 2 is "impossible". A mode outside 0 to 3 gives
// an empty string rather than a null pointer, which lets the path builders below append it to a
// std::string.
const char* LevelCatalogue::Folder(int mode) {
    static const char* kFolders[] = {"gt", "mega", "impossible", "race"};
    return mode >= 0 && mode < kModes ? kFolders[mode] : "";
}

std::string LevelCatalogue::ListFile(int mode) { return std::string("levels/") + Folder(mode) + "/levels.json"; }

std::string LevelCatalogue::LayoutFile(int mode, const LevelEntry& entry) {
    return std::string("levels/") + Folder(mode) + "/" + entry.layout;
}

// Mode 1 gives "MegaLevel" and any other mode "GTLevel", so this fits modes 0 and 1 only. Index 0
// of mode 0 is "GTLevel1".
std::string LevelCatalogue::SceneName(int mode, int index) {
    return std::string(mode == 1 ? "MegaLevel" : "GTLevel") + std::to_string(index + 1);
}

// Keeps the entries that pass all checks, in file order. A refused entry leaves no gap: if level 2
// of three is refused, level 3 of the file sits at index 1 of the result, while messages keep the
// file's own numbering.
std::vector<LevelEntry> LevelCatalogue::Parse(const nlohmann::json& object, const std::string& file,
                                              std::vector<std::string>& problems) {
    std::vector<LevelEntry> out;
    if (!object.is_object() || !object.contains("levels") || !object["levels"].is_array()) {
        problems.push_back(file + " needs a \"levels\" array");
        return out;
    }
    static const std::set<std::string> kKnown = {"layout",           "winReward",     "loseReward", "survivalChances",
                                                 "isTimeBased",      "timeInSeconds", "timeReward", "failOnTimeUp",
                                                 "levelInstruction", "special"};
    int index = 0;
    bool specialSeen = false;
    for (const auto& l : object["levels"]) {
        std::string where = file + ": level " + std::to_string(++index);
        if (!l.is_object()) {
            problems.push_back(where + " must be an object");
            continue;
        }
        // The count taken here tells at the end of the loop whether this entry drew a message,
        // whichever check wrote it. Checks can therefore go on after a failure, and one pass lists
        // several mistakes.
        std::size_t before = problems.size();
        LevelEntry e;
        for (auto it = l.begin(); it != l.end(); ++it)
            if (!kKnown.count(it.key())) problems.push_back(where + " has an unknown field \"" + it.key() + "\"");
        // The name is appended to the mode's folder, so one with ".." anywhere in it is refused to
        // keep the path from climbing out.
        if (l.contains("layout") && l["layout"].is_string() && !l["layout"].get<std::string>().empty() &&
            l["layout"].get<std::string>().find("..") == std::string::npos)
            e.layout = l["layout"].get<std::string>();
        else
            problems.push_back(where + " needs a \"layout\" file name in its folder");
        // Compares as long long before the cast, so 5000000000 is reported as out of range instead
        // of being cut down to an int. On a missing or refused value `field` keeps what it held.
        auto integer = [&](const char* key, int& field, int lo, int hi, bool required) {
            if (!l.contains(key)) {
                if (required) problems.push_back(where + " needs \"" + key + "\"");
                return;
            }
            const auto& v = l[key];
            if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
                problems.push_back(where + " \"" + key + "\" must be a whole number from " + std::to_string(lo) +
                                   " to " + std::to_string(hi));
                return;
            }
            field = static_cast<int>(v.get<long long>());
        };
        auto boolean = [&](const char* key, bool& field) {
            if (!l.contains(key)) return;
            if (!l[key].is_boolean())
                problems.push_back(where + " \"" + key + "\" must be true or false");
            else
                field = l[key].get<bool>();
        };
        Gameplay_Level_Props& p = e.props;
        integer("winReward", p.winReward, 0, 50000, true);
        integer("loseReward", p.loseReward, 0, 50000, true);
        integer("survivalChances", p.survivalChances, 0, 5, true);
        boolean("isTimeBased", p.isTimeBased);
        // Needs isTimeBased read first, because only a timed level must state its limit. The range
        // admits 0 for untimed levels; the check after the fields turns it down for timed ones.
        integer("timeInSeconds", p.timeInSeconds, 0, 500, p.isTimeBased);
        integer("timeReward", p.timeReward, 0, 500, false);
        boolean("failOnTimeUp", p.failOnTimeUp);
        boolean("special", e.special);
        if (l.contains("levelInstruction")) {
            if (l["levelInstruction"].is_string()) {
                p.levelInstruction = l["levelInstruction"].get<std::string>();
                p.showInstruction = true;
            } else {
                problems.push_back(where + " \"levelInstruction\" must be a text");
            }
        }
        if (p.isTimeBased && p.timeInSeconds <= 0) problems.push_back(where + " is timed but has no \"timeInSeconds\"");
        if (!p.isTimeBased && (p.timeReward > 0 || p.failOnTimeUp))
            problems.push_back(where + " has a time reward or time-up failure but no timer");
        // Once a special entry has been seen, a later normal one is refused: of normal, special,
        // normal the first two stay. A special entry sets the flag even when another mistake keeps
        // it out of the result.
        if (specialSeen && !e.special) problems.push_back(where + " is a normal level after a special one");
        specialSeen = specialSeen || e.special;
        if (problems.size() == before) out.push_back(std::move(e));
    }
    return out;
}

// An unreadable or malformed file gives an empty list, just as an empty "levels" array does; only
// `problems` tells them apart.
std::vector<LevelEntry> LevelCatalogue::Entries(int mode, std::vector<std::string>& problems) {
    std::string file = ListFile(mode);
    std::string path = JoinPath(Content::Folder(), file);
    std::string reason;
    auto text = ReadFile(path, &reason, std::size_t{1} << 20);
    if (!text) {
        problems.push_back(file + ": " + reason);
        return {};
    }
    // With the last argument false a syntax error comes back as a discarded value instead of an
    // exception.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        problems.push_back(file + " is not valid JSON");
        return {};
    }
    return Parse(j, file, problems);
}

// Empty only when the file cannot be read or is not JSON. A layout with wrong fields still comes
// back, its messages added to `problems`, so a caller that needs a correct one must look there
// too.
std::optional<LevelLayout> LevelCatalogue::Layout(int mode, const LevelEntry& entry,
                                                  std::vector<std::string>& problems) {
    std::string file = LayoutFile(mode, entry);
    std::string reason;
    auto text = ReadFile(JoinPath(Content::Folder(), file), &reason, std::size_t{4} << 20);
    if (!text) {
        problems.push_back(file + ": " + reason);
        return std::nullopt;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        problems.push_back(file + " is not valid JSON");
        return std::nullopt;
    }
    return LevelLayoutReader::Read(j, file, problems);
}

std::vector<LevelEntry> LevelCatalogue::Entries(int mode) {
    std::vector<std::string> problems;
    auto entries = Entries(mode, problems);
    LogAll(problems);
    return entries;
}

// Parses the whole list to find one entry, so mistakes in other levels are logged here as well.
std::optional<LevelLayout> LevelCatalogue::Layout(int mode, int index) {
    std::vector<std::string> problems;
    auto entries = Entries(mode, problems);
    std::optional<LevelLayout> layout;
    if (index >= 0 && index < static_cast<int>(entries.size()))
        layout = Layout(mode, entries[static_cast<std::size_t>(index)], problems);
    else
        problems.push_back(ListFile(mode) + " has no level " + std::to_string(index + 1));
    LogAll(problems);
    return layout;
}

void LevelCatalogue::Lay(int mode, int index) {
    if (auto layout = Layout(mode, index)) LevelLoader::Build(*layout, RootName(index));
}

// Only the name is made here, "impossibleLevel3" for mode 2 and index 2. The files are read when
// the callback runs, and a layout that cannot be read gives null then.
ObjectTemplate LevelCatalogue::Template(int mode, int index) {
    return ObjectTemplate(std::string(Folder(mode)) + "Level" + std::to_string(index + 1),
                          [mode, index]() -> GameObject* {
                              auto layout = Layout(mode, index);
                              if (!layout) return nullptr;
                              return &LevelLoader::Build(*layout, RootName(index));
                          });
}

// Scenes of a mode take consecutive numbers from its base. Levels beyond kLevelSceneSlots are
// logged and left out, so they cannot run past the mode's slots. The callback holds mode and index
// by value, since the loop variables are gone once this returns.
void LevelCatalogue::Register(SceneLoader& list) {
    for (int mode : {0, 1}) {
        int base = mode == 0 ? kGTLevelSceneBase : kMegaLevelSceneBase;
        auto entries = Entries(mode);
        int count = std::min(static_cast<int>(entries.size()), kLevelSceneSlots);
        if (static_cast<int>(entries.size()) > kLevelSceneSlots)
            Log::error("content: " + ListFile(mode) + " has more levels than the " + std::to_string(kLevelSceneSlots) +
                       " scene slots");
        for (int i = 0; i < count; ++i) list.Register(base + i, SceneName(mode, i), [mode, i] { Lay(mode, i); });
    }
}

}  // namespace vorn

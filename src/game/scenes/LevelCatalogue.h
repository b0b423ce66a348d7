#pragma once
// The levels of the four modes, from content/levels/<folder>/levels.json (folders "gt", "mega",
// "impossible", "race" for modes 0–3): in order, each naming its track layout file in the same
// folder and carrying the designer values of Gameplay_Level_Props. Entries marked "special" come
// after the normal ones; level selection opens them when special levels are bought.
//
//   {"levels": [{"layout": "01.json", "winReward": 300, "loseReward": 40, "survivalChances": 3,
//                "isTimeBased": true, "timeInSeconds": 90, "timeReward": 100, "failOnTimeUp": true,
//                "levelInstruction": "Reach the finish", "special": false}, ...]}
//
// GT and mega-ramp levels become scenes of the build list at 8 + i and 28 + i ("GTLevel1",
// "MegaLevel1", ...); impossible and race levels are level templates the controller instances.
// Every level's root object is "Level<n>".
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/objects/ObjectTemplate.h"
#include "game/gameplay/Gameplay_Level_Props.h"
#include "game/scenes/LevelLayout.h"

namespace vorn {

class SceneLoader;

struct LevelEntry {
    std::string layout;  // file name in the mode's folder
    bool special = false;
    Gameplay_Level_Props props;  // without level template and spawn point
};

class LevelCatalogue {
public:
    static constexpr int kModes = 4;
    static const char* Folder(int mode);
    static std::string ListFile(int mode);  // relative to content/
    static std::string LayoutFile(int mode, const LevelEntry& entry);  // relative to content/

    // Reading and checking; every problem is one message (nothing is logged).
    static std::vector<LevelEntry> Parse(const nlohmann::json& object, const std::string& file,
                                         std::vector<std::string>& problems);
    static std::vector<LevelEntry> Entries(int mode, std::vector<std::string>& problems);
    static std::optional<LevelLayout> Layout(int mode, const LevelEntry& entry, std::vector<std::string>& problems);

    // For the game: problems become error lines of the log.
    static std::vector<LevelEntry> Entries(int mode);
    static std::optional<LevelLayout> Layout(int mode, int index);
    static std::string RootName(int index) { return "Level" + std::to_string(index + 1); }
    static std::string SceneName(int mode, int index);  // GT and mega-ramp levels
    static ObjectTemplate Template(int mode, int index);
    // Lays level `index` of `mode` in the scene being built; nothing (logged) when it cannot be read.
    static void Lay(int mode, int index);
    // The level scenes of the GT and mega-ramp modes.
    static void Register(SceneLoader& list);
};

}  // namespace vorn

#pragma once
// Medals: every level has an author, gold, silver and bronze time, and a win at or under one of
// them earns that medal. The times are designer data in content/levels/<mode>/medals.json, keyed
// by the level's layout file name and written by tools/make_medals from the autopilot's own runs
// (the author time is the autopilot's; the others sit at the file's margins above it):
//
//   {"margins": {"gold": 0.08, "silver": 0.2, "bronze": 0.45},
//    "levels": {"01.json": {"author": 41.27, "gold": 45, "silver": 50, "bronze": 60}, ...}}
//
// The best medal a player has won is kept in the records file beside the save (LevelRecords),
// by its key ("bronze", "silver", "gold", "author"). Times are the seconds the level's clock
// counts from the hand-over to the finish (Vorn_GameController::ElapsedSeconds).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace vorn {

// Ordered from none to the best: a greater medal is a better one.
enum class Medal { None = 0, Bronze, Silver, Gold, Author };

struct MedalTimes {
    double author = 0, gold = 0, silver = 0, bronze = 0;  // seconds
    // The time of a medal; 0 for none.
    double Of(Medal medal) const;
};

// How far above the author time each medal sits, as a share of it (0.2 is 20 % slower).
struct MedalMargins {
    double gold = 0.08, silver = 0.2, bronze = 0.45;
};

// A level of a mode's list as the medal file is checked against it.
struct MedalLevel {
    std::string layout;  // the key in the medal file
    std::optional<double> limit;  // seconds, for a timed level
};

namespace Medals {

inline constexpr std::string_view kFile = "medals.json";  // in each mode's level folder

std::string Key(Medal medal);  // "bronze", "silver", "gold", "author"; empty for none
std::string Name(Medal medal);  // "BRONZE", "SILVER", "GOLD", "AUTHOR"; empty for none
Medal FromKey(std::string_view key);  // none for anything else
// The medal above; none above the author medal.
Medal Next(Medal medal);

// The best medal a win in `seconds` earns: the highest whose time it is at or under.
Medal Earned(const MedalTimes& times, double seconds);

// What a badge shows besides its colour, so the medals differ in shape too: a ring (bronze), a
// disc (silver), a star (gold), a lightning bolt (author); and a letter, "B", "S", "G", "A".
std::string Shape(Medal medal);
std::string Letter(Medal medal);
glm::vec4 Colour(Medal medal);

// "1:12.40": minutes, seconds and hundredths (rounded to the nearest hundredth).
std::string Clock(double seconds);
// The result panel's line. A win: "GOLD 1:12.40 — next: AUTHOR 1:08.15" (the medal it earned and
// its time, then the medal to chase above the best now held), "NO MEDAL 1:40.00 — next: BRONZE
// 1:30.00" when it earned none, "... — every medal won" once the author medal is held. Without a
// win (seconds empty) only what to chase: "next: BRONZE 1:30.00".
std::string ResultLine(const MedalTimes& times, std::optional<double> seconds, Medal held);

// The times from the autopilot's time: the author time is it rounded up to the hundredth (the
// autopilot's own run earns it), the others the margins above it rounded up to the half second,
// and none above the level's time limit when it has one.
MedalTimes FromAuthor(double autopilotSeconds, const MedalMargins& margins, std::optional<double> limit);

// Reading and checking a medal file against the mode's levels; every problem is one message
// naming the file and the level. A level without times, times out of order (author ≤ gold ≤
// silver ≤ bronze), above the level's limit, or not seconds, and an entry naming no level of the
// list, are problems. The good entries are returned by layout.
std::map<std::string, MedalTimes> Parse(const nlohmann::json& doc, const std::string& file,
                                        const std::vector<MedalLevel>& levels, std::vector<std::string>& problems);
// The file's margins; the defaults where it has none. Problems for margins that are not
// increasing shares from 0 to 3.
MedalMargins ParseMargins(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& problems);

}  // namespace Medals

}  // namespace vorn

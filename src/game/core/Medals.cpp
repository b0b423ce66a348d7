/*
 * Holds each medal's look, works out which medal a time earns, writes the result panel's text, and
 * derives or checks the times in a medal file. The look table and the loops over medals rely on
 * the order of the Medal enum. ResultLine builds on Earned, Next and Clock. Parse reads the
 * margins through ParseMargins and then each level's four times, adding messages to the caller's
 * problem list and returning the entries that passed.
 */
#include "game/core/Medals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace vorn {

// Sections: medals · times · the result line · the medal file.

namespace {

// A run's time is a sum of frame times: one that equals a medal's time to within this earns it.
constexpr double kMedalSameTime = 1e-6;
// The longest time Parse accepts, with the bound itself allowed; it is also printed in the message
// for a bad time.
constexpr double kMedalMaxSeconds = 3600;

struct MedalLook {
    const char* key;
    const char* name;
    const char* shape;
    const char* letter;
    glm::vec4 colour;
};

// Rows stand in the order of the Medal enum, because LookOf uses the enum's value as the index. A
// new medal needs its row at the same position.
const MedalLook kMedalLooks[] = {
    {"", "", "", "", glm::vec4(0)},
    {"bronze", "BRONZE", "ring", "B", {0.82f, 0.52f, 0.26f, 1}},
    {"silver", "SILVER", "circle", "S", {0.8f, 0.83f, 0.9f, 1}},
    {"gold", "GOLD", "star", "G", {1.0f, 0.8f, 0.18f, 1}},
    {"author", "AUTHOR", "bolt", "A", {0.35f, 0.9f, 0.8f, 1}},
};

// The clamp keeps a value cast from outside the enum within the table: below None gives the empty
// row, above Author gives the author's.
const MedalLook& LookOf(Medal m) {
    int i = std::clamp(static_cast<int>(m), 0, static_cast<int>(Medal::Author));
    return kMedalLooks[i];
}

// Up to the next multiple of `step`, forgiving the last bits of a sum of frame times.
double MedalCeilTo(double seconds, double step) { return std::ceil(seconds / step - 1e-6) * step; }

}  // namespace

// ---- medals ----------------------------------------------------------------------------------

double MedalTimes::Of(Medal medal) const {
    // None leaves the switch and gives 0, which Earned reads as a medal with no time.
    switch (medal) {
        case Medal::Author: return author;
        case Medal::Gold: return gold;
        case Medal::Silver: return silver;
        case Medal::Bronze: return bronze;
        case Medal::None: break;
    }
    return 0;
}

namespace Medals {

std::string Key(Medal medal) { return LookOf(medal).key; }
std::string Name(Medal medal) { return LookOf(medal).name; }
std::string Shape(Medal medal) { return LookOf(medal).shape; }
std::string Letter(Medal medal) { return LookOf(medal).letter; }
glm::vec4 Colour(Medal medal) { return LookOf(medal).colour; }

// An exact, case-sensitive match. None is left out of the search, but an empty key still ends as
// None through the last return.
Medal FromKey(std::string_view key) {
    for (Medal m : {Medal::Bronze, Medal::Silver, Medal::Gold, Medal::Author})
        if (key == LookOf(m).key) return m;
    return Medal::None;
}

// None goes in as the start of the ladder and gives Bronze; None coming out means there is nothing
// left to chase, which is how ResultLine reads it.
Medal Next(Medal medal) {
    return medal >= Medal::Author ? Medal::None : static_cast<Medal>(static_cast<int>(medal) + 1);
}

Medal Earned(const MedalTimes& times, double seconds) {
    // NaN, infinite and negative times earn nothing.
    if (!std::isfinite(seconds) || seconds < 0) return Medal::None;
    // Goes from the best medal down, so the first time met is the highest medal earned. With gold
    // at 45 and silver at 50, a run of 45.3 misses gold and returns Silver. A time of 0 is
    // skipped, so default MedalTimes earn nothing.
    for (Medal m : {Medal::Author, Medal::Gold, Medal::Silver, Medal::Bronze})
        if (times.Of(m) > 0 && seconds <= times.Of(m) + kMedalSameTime) return m;
    return Medal::None;
}

// ---- times -----------------------------------------------------------------------------------

std::string Clock(double seconds) {
    // Rounds to whole hundredths before splitting, so a carry reaches the minutes: 59.999 becomes
    // 6000 and prints "1:00.00". For 72.4 the total is 7240, giving 1 minute, 72 % 60 = 12 seconds
    // and 40 hundredths. Negative and non-finite times print as "0:00.00".
    long long hundredths = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds * 100.0) : 0;
    char b[48];
    std::snprintf(b, sizeof b, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return b;
}

// With the default margins, an autopilot time of 41.263 gives author 41.27; gold is 44.57 raised
// to 45, silver 49.52 raised to 50 and bronze 59.84 raised to 60.
MedalTimes FromAuthor(double autopilotSeconds, const MedalMargins& margins, std::optional<double> limit) {
    MedalTimes t;
    t.author = MedalCeilTo(autopilotSeconds, 0.01);
    // Rounded from the author time as written, so the four stay in order however they round.
    t.gold = MedalCeilTo(t.author * (1 + margins.gold), 0.5);
    t.silver = MedalCeilTo(t.author * (1 + margins.silver), 0.5);
    t.bronze = MedalCeilTo(t.author * (1 + margins.bronze), 0.5);
    // Hundredths written as decimals read back as the same hundredths.
    t.author = std::round(t.author * 100) / 100;
    // With a limit of 55, that bronze of 60 would become 55. The author time is not capped, so the
    // four stay in order only if the limit is not below it.
    if (limit)
        for (double* x : {&t.gold, &t.silver, &t.bronze}) *x = std::min(*x, *limit);
    return t;
}

// ---- the result line -------------------------------------------------------------------------

std::string ResultLine(const MedalTimes& times, std::optional<double> seconds, Medal held) {
    std::string line;
    if (seconds) {
        Medal won = Earned(times, *seconds);
        // Raises the held medal by what this run won before choosing the next one. A bronze run by
        // a player who holds gold reads "BRONZE ..." but still names AUTHOR as next.
        held = std::max(held, won);
        line += won == Medal::None ? std::string("NO MEDAL") : Name(won);
        line += ' ';
        line += Clock(*seconds);
        line += " \u2014 ";
    }
    Medal next = Next(held);
    if (next == Medal::None) {
        line += "every medal won";
    } else {
        line += "next: ";
        line += Name(next);
        line += ' ';
        line += Clock(times.Of(next));
    }
    return line;
}

// ---- the medal file --------------------------------------------------------------------------

MedalMargins ParseMargins(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& problems) {
    MedalMargins m;
    if (!doc.is_object() || !doc.contains("margins")) return m;
    const auto& j = doc["margins"];
    if (!j.is_object()) {
        problems.push_back(file + ": \"margins\" must be an object");
        return m;
    }
    // Starts from the defaults, so a key that is left out keeps its default and takes part in the
    // order check below. A file giving only gold as 0.3 fails against the default silver of 0.2.
    MedalMargins read = m;
    bool good = true;
    for (auto [key, field] : {std::pair{"gold", &read.gold}, {"silver", &read.silver}, {"bronze", &read.bronze}}) {
        if (!j.contains(key)) continue;
        // is_number must come first, since get<double> throws on a string or an object.
        if (!j[key].is_number() || !std::isfinite(j[key].get<double>()) || j[key].get<double>() < 0 ||
            j[key].get<double>() > 3) {
            problems.push_back(file + ": margin \"" + key + "\" must be a share from 0 to 3");
            good = false;
            continue;
        }
        *field = j[key].get<double>();
    }
    // Unknown fields are reported but leave `good` alone, so the margins beside them are still
    // used.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "gold" && it.key() != "silver" && it.key() != "bronze")
            problems.push_back(file + ": \"margins\" has an unknown field \"" + it.key() + "\"");
    // Equal margins pass. The order is checked only when each value was good, so one bad value
    // does not cause a second message.
    if (good && !(read.gold <= read.silver && read.silver <= read.bronze)) {
        problems.push_back(file + ": the margins must grow from gold to silver to bronze");
        good = false;
    }
    // All or nothing: one bad margin brings back all three defaults.
    return good ? read : m;
}

std::map<std::string, MedalTimes> Parse(const nlohmann::json& doc, const std::string& file,
                                        const std::vector<MedalLevel>& levels, std::vector<std::string>& problems) {
    std::map<std::string, MedalTimes> out;
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_object()) {
        problems.push_back(file + " needs a \"levels\" object of medal times by layout file");
        return out;
    }
    // An unknown top-level field is reported without stopping the read.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "levels" && it.key() != "margins")
            problems.push_back(file + " has an unknown field \"" + it.key() + "\"");
    // Called only for the problems it adds; the margins themselves play no part in checking the
    // times.
    ParseMargins(doc, file, problems);
    const auto& entries = doc["levels"];
    std::set<std::string> known;
    for (const MedalLevel& level : levels) {
        // Noted before any check, so a level with a bad entry is not reported again below as one
        // missing from the list.
        known.insert(level.layout);
        const std::string where = file + ": " + level.layout;
        if (!entries.contains(level.layout)) {
            problems.push_back(where + " has no medal times (run tools/make_medals)");
            continue;
        }
        const auto& e = entries[level.layout];
        if (!e.is_object()) {
            problems.push_back(where + " must be an object of medal times");
            continue;
        }
        // The count before this level's fields are read; a larger count afterwards means one of
        // them was bad.
        std::size_t before = problems.size();
        MedalTimes t;
        for (Medal m : {Medal::Author, Medal::Gold, Medal::Silver, Medal::Bronze}) {
            const std::string key = Key(m);
            double* field = m == Medal::Author ? &t.author
                : m == Medal::Gold             ? &t.gold
                : m == Medal::Silver           ? &t.silver
                                               : &t.bronze;
            if (!e.contains(key)) {
                problems.push_back(where + " needs \"" + key + "\"");
                continue;
            }
            const auto& v = e[key];
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0 ||
                v.get<double>() > kMedalMaxSeconds) {
                problems.push_back(where + " \"" + key + "\" must be seconds above 0 and at most " +
                                   std::to_string(static_cast<int>(kMedalMaxSeconds)));
                continue;
            }
            *field = v.get<double>();
        }
        // FromKey doubles as the list of allowed fields, since it gives None for anything but the
        // four medal keys.
        for (auto f = e.begin(); f != e.end(); ++f)
            if (FromKey(f.key()) == Medal::None)
                problems.push_back(where + " has an unknown field \"" + f.key() + "\"");
        // A missing or bad time is still 0 here, and comparing it would add a misleading message
        // about the order.
        if (problems.size() != before) continue;
        if (!(t.author <= t.gold && t.gold <= t.silver && t.silver <= t.bronze)) {
            problems.push_back(where + " must have author " + Clock(t.author) + " \u2264 gold " + Clock(t.gold) +
                               " \u2264 silver " + Clock(t.silver) + " \u2264 bronze " + Clock(t.bronze));
            continue;
        }
        // Bronze is the largest time once the order holds, so checking it covers the other three.
        if (level.limit && t.bronze > *level.limit + kMedalSameTime) {
            problems.push_back(where + " bronze " + Clock(t.bronze) + " is above the level's time limit of " +
                               Clock(*level.limit));
            continue;
        }
        out[level.layout] = t;
    }
    // The opposite check: entries in the file that match no level of the list.
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (!known.count(it.key()))
            problems.push_back(file + ": " + it.key() + " is not a level of the list (run tools/make_medals)");
    return out;
}

}  // namespace Medals

}  // namespace vorn

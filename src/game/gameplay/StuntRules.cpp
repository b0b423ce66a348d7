/*
 * Builds a set of stunt rules from JSON, starting from the defaults and overwriting a field only
 * when its value passes the type and range checks. Problems are collected as text instead of
 * stopping the read, so one bad value costs only itself. The file loader logs them and still
 * returns usable rules.
 */
#include "game/gameplay/StuntRules.h"

#include <cmath>

#include "engine/log/JoinText.h"
#include "engine/log/Log.h"
#include "game/scenes/Content.h"

namespace vorn {
namespace {

struct Reader {
    const nlohmann::json& object;
    std::vector<std::string>& problems;

    void Number(const char* key, float& field, float min, float max) {
        auto it = object.find(key);
        if (it == object.end()) return;
        // The type test comes first because converting text to a number would throw. Both limits
        // are allowed values.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min ||
            it->get<double>() > max) {
            problems.push_back(
                JoinText({StuntRules::kFile, ": \"", key, "\" must be a number from ", Show(min), " to ", Show(max)}));
            return;
        }
        field = it->get<float>();
    }
    void Count(const char* key, int& field, int min, int max) {
        auto it = object.find(key);
        if (it == object.end()) return;
        // Whole means stored as an integer, so 500.0 is refused. The range is checked as long long
        // before narrowing, so 5000000000 is reported instead of wrapping into an int.
        if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max) {
            problems.push_back(JoinText({StuntRules::kFile, ": \"", key, "\" must be a whole number from ",
                                         std::to_string(min), " to ", std::to_string(max)}));
            return;
        }
        field = static_cast<int>(it->get<long long>());
    }
    // Trims the six decimals to_string writes: 0.020000 becomes 0.02, and 10.000000 becomes 10.
    // and then 10. The point shields the zeros of the whole part.
    static std::string Show(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

}  // namespace

StuntRules StuntRules::FromJson(const nlohmann::json& object, std::vector<std::string>& problems) {
    StuntRules r;
    if (!object.is_object()) {
        problems.push_back(JoinText({kFile, " must hold an object"}));
        return r;
    }
    // Keep this in step with the reads below: a key read there but absent here would take effect
    // and still be reported as unknown.
    static const char* kKnown[] = {"minAirTime",         "cleanUprightDegrees", "cleanWheelsWindow", "crashTiltDegrees",
                                   "pointsPerAirSecond", "flipPoints",          "rollPoints",        "spinPoints",
                                   "comboStep",          "chainStep",           "chainWindow",       "maxMultiplier",
                                   "roughLandingFactor", "pointsPerCoin"};
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* k : kKnown) known |= it.key() == k;
        if (!known) problems.push_back(JoinText({kFile, ": unknown key \"", it.key(), "\""}));
    }
    Reader in{object, problems};
    in.Number("minAirTime", r.minAirTime, 0.02f, 10);
    in.Number("cleanUprightDegrees", r.cleanUprightDegrees, 0, 90);
    in.Number("cleanWheelsWindow", r.cleanWheelsWindow, 0, 2);
    in.Number("crashTiltDegrees", r.crashTiltDegrees, 1, 180);
    in.Count("pointsPerAirSecond", r.pointsPerAirSecond, 0, 100000);
    in.Count("flipPoints", r.flipPoints, 0, 100000);
    in.Count("rollPoints", r.rollPoints, 0, 100000);
    in.Count("spinPoints", r.spinPoints, 0, 100000);
    in.Number("comboStep", r.comboStep, 0, 10);
    in.Number("chainStep", r.chainStep, 0, 10);
    in.Number("chainWindow", r.chainWindow, 0, 30);
    in.Number("maxMultiplier", r.maxMultiplier, 1, 100);
    in.Number("roughLandingFactor", r.roughLandingFactor, 0, 1);
    in.Count("pointsPerCoin", r.pointsPerCoin, 1, 1000000);
    // Each angle can be in range alone and still clash with the other. A file giving only
    // cleanUprightDegrees 80 meets the default crash tilt of 75, so both return to their defaults,
    // 30 and 75, which are known to fit together.
    if (r.crashTiltDegrees <= r.cleanUprightDegrees) {
        problems.push_back(JoinText({kFile, ": \"crashTiltDegrees\" must be above \"cleanUprightDegrees\""}));
        StuntRules defaults;
        r.cleanUprightDegrees = defaults.cleanUprightDegrees;
        r.crashTiltDegrees = defaults.crashTiltDegrees;
    }
    return r;
}

StuntRules StuntRules::FromContentFile() {
    auto json = Content::ReadJson(kFile);
    if (!json) return {};
    std::vector<std::string> problems;
    StuntRules r = FromJson(*json, problems);
    for (const auto& p : problems) Log::error(JoinText({"content: ", p}));
    return r;
}

}  // namespace vorn

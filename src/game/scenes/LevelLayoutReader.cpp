/*
 * Checks the JSON of one track layout and copies it into a LevelLayout, collecting a message for
 * each mistake found instead of stopping at the first. Read handles the top-level fields, then the
 * steps, then the flyers, and makes a Fields helper for each object it reads. Fields checks values
 * and remembers which keys were asked for, so that NoOthers, called last, can report the remaining
 * ones. Defaults are in place before a field is read, because a missing or refused value generally
 * leaves its target as it was. A result comes back even after errors, so `problems` is what tells
 * a good layout from a bad one.
 */
#include "game/scenes/LevelLayoutReader.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <utility>

namespace vorn {

namespace {

// Ties the "type" text of a step in the file to its kind.
struct KindName {
    const char* name;
    LayoutStepKind kind;
};
// KindOf and TypeNames both work from this table, so a kind can be written in a layout file only
// if it has a row here. The names are part of the file format: renaming one makes existing layouts
// fail as unknown types. A new row also needs a case in Read if the kind has fields, and one in
// IsRoad if it lays road.
constexpr KindName kKinds[] = {
    {"straight", LayoutStepKind::Straight},
    {"ramp", LayoutStepKind::Ramp},
    {"curve", LayoutStepKind::Curve},
    {"twist", LayoutStepKind::Twist},
    {"loop", LayoutStepKind::Loop},
    {"gap", LayoutStepKind::Gap},
    {"checkpoint", LayoutStepKind::CheckPoint},
    {"nitro", LayoutStepKind::Nitro},
    {"hurdle", LayoutStepKind::Hurdle},
    {"spiralEnter", LayoutStepKind::SpiralEnter},
    {"spiralExit", LayoutStepKind::SpiralExit},
    {"finish", LayoutStepKind::Finish},
    {"brakeZone", LayoutStepKind::BrakeZone},
    {"cameraZone", LayoutStepKind::CameraZone},
    {"waypoint", LayoutStepKind::Waypoint},
    {"opponentSpawn", LayoutStepKind::OpponentSpawn},
    {"triggerAnimation", LayoutStepKind::TriggerAnimation},
    {"randomProps", LayoutStepKind::RandomProps},
    {"light", LayoutStepKind::Light},
    {"halfpipe", LayoutStepKind::HalfPipe},
    {"jump", LayoutStepKind::Jump},
    {"beam", LayoutStepKind::Beam},
    {"platform", LayoutStepKind::Platform},
    {"spiral", LayoutStepKind::Spiral},
    {"boost", LayoutStepKind::Boost},
    {"swing", LayoutStepKind::Swing},
};

// A number field within [lo, hi]: required ones report their absence, optional ones keep `out`.
class Fields {
public:
    // Keeps references to the JSON object and the problem list, so both must outlive the helper;
    // `where` is copied and starts each message.
    Fields(const nlohmann::json& o, std::string where, std::vector<std::string>& problems)
        : o_(o), where_(std::move(where)), problems_(problems) {}

    // The key is noted before any check, so a field with a bad value is reported once for that and
    // not again as unknown. When a check fails `out` is left alone, which is how defaults set by
    // the caller survive.
    void Number(const char* key, float& out, float lo, float hi, bool required) {
        seen_.insert(key);
        auto it = o_.find(key);
        if (it == o_.end()) {
            if (required) Problem(std::string("needs \"") + key + "\"");
            return;
        }
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Problem(std::string("\"") + key + "\" must be a number");
            return;
        }
        double v = it->get<double>();
        if (v < lo || v > hi) {
            Problem(std::string("\"") + key + "\" must be from " + Short(lo) + " to " + Short(hi) + ", not " +
                    Short(v));
            return;
        }
        out = static_cast<float>(v);
    }
    // Borrows the range check of Number by way of a float, which holds whole numbers exactly at
    // the small sizes used here. A fraction is reported but still stored cut down: 2.5 gives a
    // message and 2. A missing or out-of-range value leaves `out` at its old value.
    void Integer(const char* key, int& out, int lo, int hi, bool required) {
        float v = static_cast<float>(out);
        Number(key, v, static_cast<float>(lo), static_cast<float>(hi), required);
        if (std::floor(v) != v) Problem(std::string("\"") + key + "\" must be a whole number");
        out = static_cast<int>(v);
    }
    // All three components share one range. They are checked and stored in turn, and the first bad
    // one ends the loop, so a vector gives at most one message.
    void Vector(const char* key, glm::vec3& out, float lo, float hi, bool required) {
        seen_.insert(key);
        auto it = o_.find(key);
        if (it == o_.end()) {
            if (required) Problem(std::string("needs \"") + key + "\"");
            return;
        }
        if (!it->is_array() || it->size() != 3) {
            Problem(std::string("\"") + key + "\" must be three numbers");
            return;
        }
        for (int i = 0; i < 3; ++i) {
            const auto& e = (*it)[static_cast<std::size_t>(i)];
            if (!e.is_number() || e.get<double>() < lo || e.get<double>() > hi) {
                Problem(std::string("\"") + key + "\" must be three numbers from " + Short(lo) + " to " + Short(hi));
                return;
            }
            out[i] = e.get<float>();
        }
    }
    void Bool(const char* key, bool& out) {
        seen_.insert(key);
        auto it = o_.find(key);
        if (it == o_.end()) return;
        if (!it->is_boolean())
            Problem(std::string("\"") + key + "\" must be true or false");
        else
            out = it->get<bool>();
    }
    // A text field that must be one of `choices`; `out` takes its index.
    void Choice(const char* key, int& out, std::initializer_list<const char*> choices) {
        // Leaving out the key is no mistake: `out` then keeps the index the caller chose as
        // default.
        seen_.insert(key);
        auto it = o_.find(key);
        if (it == o_.end()) return;
        std::string list;
        int i = 0;
        // The list of names for the message is built while searching, so it is complete only when
        // no choice matched, which is the one case that uses it. A value that is not text matches
        // nothing and gets the same message.
        for (const char* c : choices) {
            if (it->is_string() && it->get<std::string>() == c) {
                out = i;
                return;
            }
            if (!list.empty()) list += ", ";
            list += std::string("\"") + c + "\"";
            ++i;
        }
        Problem(std::string("\"") + key + "\" must be one of " + list);
    }
    // Marks a key as known without reading it, for those the caller handles itself.
    void Skip(const char* key) { seen_.insert(key); }
    // Keys that no field of this kind reads: a misspelt field must not pass silently.
    void NoOthers() {
        // Must run after the last field of the object has been asked for; a key read later would
        // be reported as unknown.
        for (auto it = o_.begin(); it != o_.end(); ++it)
            if (!seen_.count(it.key())) Problem("has an unknown field \"" + it.key() + "\"");
    }
    void Problem(const std::string& what) { problems_.push_back(where_ + " " + what); }

private:
    // Trims the six decimals of std::to_string for messages: 0.500000 becomes 0.5 and 200.000000
    // becomes 200. Stopping once the dot is gone keeps the zeros of 200 itself from being cut.
    static std::string Short(double v) {
        std::string s = std::to_string(v);
        while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
            bool dot = s.back() == '.';
            s.pop_back();
            if (dot) break;
        }
        return s;
    }
    // Held by reference: this is the caller's object, not a copy.
    const nlohmann::json& o_;
    std::string where_;
    std::vector<std::string>& problems_;
    // Keys asked for so far, whether or not the object has them.
    std::set<std::string> seen_;
};

}  // namespace

// The match is exact, capitals included, so "Straight" is not found. `kind` is written only on a
// match.
bool LevelLayoutReader::KindOf(const std::string& type, LayoutStepKind& kind) {
    for (const auto& k : kKinds)
        if (type == k.name) {
            kind = k.kind;
            return true;
        }
    return false;
}

// Names come in the order of the table.
std::vector<std::string> LevelLayoutReader::TypeNames() {
    std::vector<std::string> names;
    for (const auto& k : kKinds) names.emplace_back(k.name);
    return names;
}

// True for kinds that lay a piece and move the cursor. A kind not listed counts as a marker, so a
// new road kind has to be added here by hand.
bool LevelLayoutReader::IsRoad(LayoutStepKind kind) {
    switch (kind) {
        case LayoutStepKind::Straight:
        case LayoutStepKind::Ramp:
        case LayoutStepKind::Curve:
        case LayoutStepKind::Twist:
        case LayoutStepKind::Loop:
        case LayoutStepKind::Gap:
        case LayoutStepKind::HalfPipe:
        case LayoutStepKind::Jump:
        case LayoutStepKind::Beam:
        case LayoutStepKind::Platform:
        case LayoutStepKind::Spiral: return true;
        default: return false;
    }
}

// Even an object of the wrong shape gives a layout, one with nothing but its file name and
// defaults. To learn whether this call found mistakes, compare the size of `problems` before and
// after, since the list may already hold messages of other files.
LevelLayout LevelLayoutReader::Read(const nlohmann::json& object, const std::string& file,
                                    std::vector<std::string>& problems) {
    LevelLayout layout;
    layout.file = file;
    if (!object.is_object()) {
        problems.push_back(file + " must hold a JSON object");
        return layout;
    }
    Fields top(object, file + ":", problems);
    // The name is checked by hand below, as Fields has no reader for free text.
    top.Skip("name");
    if (auto it = object.find("name"); it != object.end() && it->is_string())
        layout.name = it->get<std::string>();
    else
        top.Problem("needs a text \"name\"");
    top.Number("width", layout.width, 4, 30, false);
    top.Vector("start", layout.start, -5000, 5000, false);
    top.Number("heading", layout.heading, -360, 360, false);
    top.Number("spawnForward", layout.spawnForward, 0, 100, false);
    top.Number("deadZoneDepth", layout.deadZoneDepth, 3, 200, false);
    top.Bool("closed", layout.closed);
    top.Number("lane", layout.lane, -10, 10, false);
    // Both arrays are read further down, after NoOthers has run, so they have to be marked as
    // known here.
    top.Skip("steps");
    top.Skip("flyers");
    top.NoOthers();

    auto steps = object.find("steps");
    // A track without steps is reported, but the flyers are still checked.
    if (steps == object.end() || !steps->is_array() || steps->empty()) {
        top.Problem("needs a non-empty \"steps\" array");
    } else {
        int index = 0;
        for (const auto& s : *steps) {
            // Steps are numbered from 0, and refused ones count too, so the number in a message is
            // the position in the file's array. It can differ from the index in `layout.steps`,
            // which skips steps without a known type.
            std::string where = file + ": step " + std::to_string(index++);
            LayoutStep step;
            if (!s.is_object() || !s.contains("type") || !s["type"].is_string()) {
                problems.push_back(where + " needs a text \"type\"");
                continue;
            }
            step.type = s["type"].get<std::string>();
            where += " (" + step.type + ")";
            // Without a kind there is no telling which fields belong to the step, so it is dropped
            // with this single message.
            if (!KindOf(step.type, step.kind)) {
                problems.push_back(where + " is of an unknown type");
                continue;
            }
            Fields f(s, where, problems);
            f.Skip("type");
            // Each case asks for the fields its kind may have, and NoOthers then rejects the rest,
            // such as a "rise" on a straight. Values assigned before a read are the defaults of
            // that kind, and assigning them after it would overwrite what the file says.
            switch (step.kind) {
                case LayoutStepKind::Straight: f.Number("length", step.length, 1, 2000, true); break;
                case LayoutStepKind::Ramp:
                    f.Number("length", step.length, 2, 500, true);
                    f.Number("rise", step.rise, -200, 200, true);
                    break;
                case LayoutStepKind::Curve:
                    f.Number("radius", step.radius, 5, 1000, true);
                    f.Number("angle", step.angle, -1080, 1080, true);
                    f.Number("rise", step.rise, -200, 200, false);
                    f.Number("bank", step.bank, -45, 45, false);
                    break;
                case LayoutStepKind::Twist:
                    f.Number("length", step.length, 10, 500, true);
                    f.Number("roll", step.roll, -60, 60, true);
                    break;
                case LayoutStepKind::Loop:
                    f.Number("radius", step.radius, 4, 40, true);
                    f.Number("shift", step.shift, -100, 100, false);
                    f.Number("drop", step.drop, 0, 50, false);
                    break;
                case LayoutStepKind::Gap:
                    f.Number("length", step.length, 1, 200, true);
                    f.Number("drop", step.drop, -50, 200, false);
                    break;
                case LayoutStepKind::Nitro:
                case LayoutStepKind::TriggerAnimation:
                case LayoutStepKind::Waypoint: f.Number("offset", step.offset, -15, 15, false); break;
                // moveDistance has to be read before moveSeconds, because only a moving hurdle
                // must say how long a pass takes. A distance that was refused stays 0, so the time
                // is then not demanded as well.
                case LayoutStepKind::Hurdle:
                    step.size = {2, 1.5f, 1};
                    f.Number("offset", step.offset, -15, 15, false);
                    f.Vector("size", step.size, 0.2f, 20, false);
                    f.Number("moveDistance", step.moveDistance, 0, 30, false);
                    f.Number("moveSeconds", step.moveSeconds, 0.2f, 30, step.moveDistance > 0);
                    break;
                case LayoutStepKind::BrakeZone:
                    f.Number("length", step.length, 2, 200, true);
                    f.Number("targetSpeed", step.targetSpeed, 10, 300, true);
                    break;
                case LayoutStepKind::OpponentSpawn:
                    f.Number("offset", step.offset, -15, 15, false);
                    f.Number("back", step.back, 0, 100, false);
                    break;
                // The offset is required here, unlike for most markers, and reaches 60 to either
                // side instead of 15.
                case LayoutStepKind::RandomProps:
                    step.count = 3;
                    f.Number("offset", step.offset, -60, 60, true);
                    f.Integer("count", step.count, 1, 10, false);
                    break;
                case LayoutStepKind::Light:
                    step.intensity = 1;
                    f.Number("offset", step.offset, -60, 60, true);
                    f.Number("intensity", step.intensity, 0, 10, false);
                    break;
                // The choice index becomes the wall number of LayoutStep: "left" is 1 and "right"
                // is 2 in both, while "both", index 0, becomes 3. Leaving out the field keeps
                // index 0 and so also gives both walls.
                case LayoutStepKind::HalfPipe: {
                    step.radius = 6;
                    f.Number("length", step.length, 10, 500, true);
                    f.Number("radius", step.radius, 2, 20, false);
                    f.Number("angle", step.angle, -180, 180, false);
                    int sides = 0;
                    f.Choice("sides", sides, {"both", "left", "right"});
                    step.sides = sides == 0 ? 3 : sides;
                    break;
                }
                // The default take-off ramp is five times the rise, 10 units for a rise of 2, so
                // the rise has to be read first and the ramp after the default is set. The
                // landing's default of 30 comes from LayoutStep.
                case LayoutStepKind::Jump:
                    f.Number("length", step.length, 4, 120, true);
                    f.Number("rise", step.rise, 0.5f, 30, true);
                    step.ramp = step.rise * 5;
                    f.Number("ramp", step.ramp, 4, 200, false);
                    f.Number("drop", step.drop, -10, 60, false);
                    f.Number("landing", step.landing, 25, 200, false);
                    break;
                case LayoutStepKind::Beam:
                    step.width = 4;
                    f.Number("length", step.length, 5, 500, true);
                    f.Number("width", step.width, 3, 8, false);
                    break;
                // The travel has no default: a platform must say how far it moves, while its
                // timing may be left out.
                case LayoutStepKind::Platform:
                    step.seconds = 6;
                    f.Number("length", step.length, 4, 100, true);
                    f.Number("travel", step.travel, 0.5f, 20, true);
                    f.Number("seconds", step.seconds, 1, 60, false);
                    f.Number("phase", step.phase, 0, 1, false);
                    break;
                case LayoutStepKind::Spiral:
                    f.Number("radius", step.radius, 10, 200, true);
                    f.Number("turns", step.turns, -5, 5, true);
                    f.Number("rise", step.rise, -200, 200, true);
                    f.Number("bank", step.bank, -45, 45, false);
                    // The range of -5 to 5 cannot leave out its middle, so this second check does:
                    // 0.5 passes the first and is refused here, -1.5 passes both. A missing value
                    // stays 0 and draws this message besides the one for the absent field.
                    if (std::abs(step.turns) < 1) f.Problem("needs \"turns\" of at least one full turn (1 or -1)");
                    break;
                // A pad that names no width gets 4 here, so the 0 that LayoutStep mentions does
                // not come from a file that leaves the field out.
                case LayoutStepKind::Boost:
                    step.length = 8;
                    step.width = 4;
                    step.speed = 150;
                    f.Number("offset", step.offset, -15, 15, false);
                    f.Number("length", step.length, 2, 30, false);
                    f.Number("width", step.width, 2, 20, false);
                    f.Number("speed", step.speed, 40, 300, false);
                    break;
                // Uses length, angle and size as well, with limits and defaults of its own,
                // although the notes in LayoutStep name other kinds for them. Changing what those
                // fields mean therefore touches swings too.
                case LayoutStepKind::Swing:
                    step.length = 7;
                    step.angle = 45;
                    step.seconds = 3;
                    step.size = {2, 2, 2};
                    f.Number("offset", step.offset, -15, 15, false);
                    f.Number("length", step.length, 3, 20, false);
                    f.Number("angle", step.angle, 10, 85, false);
                    f.Number("seconds", step.seconds, 1, 20, false);
                    f.Number("phase", step.phase, 0, 1, false);
                    f.Vector("size", step.size, 0.5f, 6, false);
                    f.Bool("deadly", step.deadly);
                    break;
                default: break;  // checkpoint, spiral triggers, finish, camera zone: no fields
            }
            // For kinds that reach the default case this is the whole check: anything beside
            // "type" is reported.
            f.NoOthers();
            // Added even if some of its fields were refused, so later steps keep their place in
            // the sequence; the refused fields hold their defaults.
            layout.steps.push_back(step);
        }
    }

    // Leaving out the flyers is no mistake and gives an empty list.
    if (auto flyers = object.find("flyers"); flyers != object.end()) {
        if (!flyers->is_array()) {
            top.Problem("\"flyers\" must be an array");
        } else {
            int index = 0;
            for (const auto& fl : *flyers) {
                std::string where = file + ": flyer " + std::to_string(index++);
                LayoutFlyer flyer;
                // An entry that is no object, or has no text type, ends up with an empty type and
                // so gets the same message as a wrong one. Testing in this order also keeps the
                // lookup from running on a value that is not an object.
                std::string type = fl.is_object() && fl.contains("type") && fl["type"].is_string()
                    ? fl["type"].get<std::string>()
                    : "";
                if (type != "plane" && type != "birds") {
                    problems.push_back(where + " needs \"type\" \"plane\" or \"birds\"");
                    continue;
                }
                flyer.birds = type == "birds";
                Fields f(fl, where, problems);
                f.Skip("type");
                // Both may be left out and then keep the defaults of LayoutFlyer, 60 high and a
                // circle of radius 150.
                f.Number("height", flyer.height, 10, 500, false);
                f.Number("radius", flyer.radius, 20, 2000, false);
                f.NoOthers();
                layout.flyers.push_back(flyer);
            }
        }
    }
    return layout;
}

}  // namespace vorn

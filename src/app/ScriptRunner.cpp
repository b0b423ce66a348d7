/*
 * Reads commands from a stream, one per line, and carries each out against the running App: it
 * advances frames, works buttons and controls, changes bindings or checks the game's state.
 * RunFile picks the stream, Run loops over its lines, and RunLine splits one into words and tries
 * the commands in turn. The input, key and pad commands set a state and return without running a
 * frame, so a script follows them with wait or frames to let the game act on it. A failing command
 * returns through Fail, and that false ends Run with exit code 1.
 */
#include "app/ScriptRunner.h"

#include <iostream>

#include <fstream>

#include <algorithm>
#include <array>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/App.h"
#include "engine/input/GameControllers.h"
#include "engine/input/Input.h"
#include "engine/storage/BoundedJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/gameplay/PlayerDrive.h"

namespace vorn {

namespace {
// Runs of spaces count as one separator, so no word is ever empty and a blank line gives an empty
// list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream s(line);
    std::vector<std::string> w;
    for (std::string t; s >> t;) w.push_back(t);
    return w;
}

// Every character the word splitter below counts as a space, so a line of them is an empty line.
constexpr const char* kSpaces = " \t\r\n\v\f";

// A line of nothing but spaces must leave before substr, which throws when its start is npos.
std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(kSpaces);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(kSpaces);
    return s.substr(b, e - b + 1);
}

// Kept as a double so that a count can be compared with it before the cast to int.
constexpr double kMaxFrames = 2147483647.0;

template <std::size_t N>
bool PadNameIn(const std::array<std::string_view, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A pad axis by its published name, or a trigger by the name SDL's axis constants give it
// ("triggerleft"); empty for anything else.
std::string PadAxisName(const std::string& name) {
    if (PadNameIn(GameControllers::kAxisNames, name)) return name;
    if (name == "triggerleft") return "lefttrigger";
    if (name == "triggerright") return "righttrigger";
    return {};
}

// The whole string must be a finite number. stod throws on "abc" and on overflow, stops early on
// "5s" (caught by the length check) and accepts "inf" and "nan" (caught by isfinite). On false,
// out may already hold the part that was read, so callers must not use it.
bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
}  // namespace

int ScriptRunner::RunFile(const std::string& path) {
    if (path == "-") return Run(std::cin);
    std::ifstream file(path);
    if (!file) {
        err_ << "vornstunts: cannot read script " << path << '\n';
        // 2 keeps an unreadable file apart from the 1 that Run returns for a failing line.
        return 2;
    }
    return Run(file);
}

int ScriptRunner::Run(std::istream& in) {
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines are counted too, so the number in an error is the line's place
        // in the file.
        ++number;
        if (!RunLine(line, number)) return 1;
        // Tested after the line has run, so the lines after a quit are never read and the result
        // is still 0.
        if (quit_ || app_.quitRequested()) break;
    }
    return 0;
}

// Returns false in every case, so a command can report and leave with a single return statement.
bool ScriptRunner::Fail(int number, const std::string& message) {
    err_ << "script line " << number << ": " << message << '\n';
    return false;
}

void ScriptRunner::Announce() {
    if (!announceScenes) return;
    std::string scene = app_.engine().scenes.activeSceneName();
    if (scene != lastScene_) {
        // lastScene_ starts empty, so the first named scene is printed as well. The endl flushes,
        // which lets a program reading the output see the change at once.
        lastScene_ = scene;
        out_ << "scene " << scene << std::endl;
    }
}

void ScriptRunner::RunFrames(int n) {
    // The quit request is tested before each frame, so a long wait ends early once the game asks
    // to close.
    for (int i = 0; i < n && !app_.quitRequested(); ++i) {
        app_.Frame();
        Announce();
    }
}

bool ScriptRunner::RunLine(const std::string& raw, int number) {
    // The trimmed line is kept beside its words because type and expect take the rest of it with
    // its inner spaces.
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') return true;
    std::vector<std::string> w = Words(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    Engine& engine = app_.engine();

    if (cmd == "wait") {
        double seconds = 0;
        // A frame count must fit an int: beyond that the conversion itself would be undefined.
        if (w.size() != 2 || !ParseDouble(w[1], seconds) || seconds < 0 || seconds / App::kFrame > kMaxFrames)
            return Fail(number, "wait needs a number of seconds");
        // Rounds up to whole frames. The 1e-6 absorbs division error: a quotient of 60.0000000001
        // gives 60 frames, not 61.
        RunFrames(static_cast<int>(std::ceil(seconds / App::kFrame - 1e-6)));
        return true;
    }
    if (cmd == "frames") {
        double n = 0;
        // Read as a double, so "1e3" means 1000 frames, while 2.5 fails the floor test.
        if (w.size() != 2 || !ParseDouble(w[1], n) || n < 0 || n != std::floor(n) || n > kMaxFrames)
            return Fail(number, "frames needs a whole number");
        RunFrames(static_cast<int>(n));
        return true;
    }
    if (cmd == "click") {
        if (w.size() != 2) return Fail(number, "click needs one object name");
        GameObject* o = GameObject::Find(w[1]);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b || !b->isActiveAndEnabled() || !b->interactable)
            return Fail(number, "no active, interactable button named '" + w[1] + "'");
        b->Click();
        return true;
    }
    if (cmd == "input") {
        if (w.size() != 3 || !Input::IsControlName(w[1]) || (w[2] != "on" && w[2] != "off"))
            return Fail(number, "input needs throttle|brake|left|right|nitro|handbrake|pause|restart and on|off");
        engine.input.SetControl(w[1], w[2] == "on");
        return true;
    }
    if (cmd == "key") {
        if (w.size() < 3 || (w.back() != "down" && w.back() != "up"))
            return Fail(number, "key needs a key name and down|up");
        // A key's name may have spaces ("left shift").
        std::string name = w[1];
        // The last word is the state and is left out: "key left shift down" gives the name "left
        // shift".
        for (std::size_t i = 2; i + 1 < w.size(); ++i) name += " " + w[i];
        engine.input.SetKey(name, w.back() == "down");
        return true;
    }
    if (cmd == "pad") {
        // A simulated game controller, by the names the real one publishes its buttons and axes under.
        if (w.size() == 3 && PadNameIn(GameControllers::kButtonNames, w[1]) && (w[2] == "down" || w[2] == "up")) {
            engine.input.SetKey("gamepad_" + w[1], w[2] == "down");
            return true;
        }
        if (w.size() == 3 && w[1] == "family") {
            // The kind of controller the simulated one is: its bindings and glyphs apply.
            auto family = PadFamilyFromName(w[2]);
            if (!family) return Fail(number, "pad family needs generic|xbox|playstation|nintendo");
            engine.input.padFamily = *family;
            return true;
        }
        double v = 0;
        // Lines that fit neither form above arrive here, even a bare "pad", hence the size check
        // before w[1] is read.
        std::string axis = PadAxisName(w.size() > 1 ? w[1] : std::string());
        if (w.size() == 3 && !axis.empty() && ParseDouble(w[2], v) && v >= -1 && v <= 1) {
            bool trigger = axis.find("trigger") != std::string::npos;
            if (trigger && v < 0) return Fail(number, "pad needs a trigger value 0..1");
            engine.input.SetAxis("gamepad_" + axis, static_cast<float>(v));
            return true;
        }
        return Fail(number,
                    "pad needs a button and down|up, or an axis (leftx, lefty, rightx, righty, triggerleft, "
                    "triggerright) and a value -1..1");
    }
    if (cmd == "bind") {
        // bind reset | bind ACTION key NAME | bind ACTION pad NAME: as the controls page does it.
        Bindings& b = engine.input.bindings;
        if (w.size() == 2 && w[1] == "reset") {
            b.ResetDefaults();
            engine.bindingsFile.Save(b);
            return true;
        }
        if (w.size() < 4 || Bindings::IndexOf(w[1]) < 0 || (w[2] != "key" && w[2] != "pad"))
            return Fail(number, "bind needs reset, or an action, key|pad and an input name");
        // A key's name may have spaces ("left shift").
        std::string name = w[3];
        for (std::size_t i = 4; i < w.size(); ++i) name += " " + w[i];
        // A pad binding belongs to the family set at this moment, so "pad family" has to come
        // before it. Any result but -2 is accepted and saved.
        int moved = w[2] == "key" ? b.BindKey(w[1], name) : b.BindPad(w[1], engine.input.padFamily, name);
        if (moved == -2) return Fail(number, "bind: no controller input named '" + name + "'");
        engine.bindingsFile.Save(b);
        return true;
    }
    if (cmd == "type") {
        if (w.size() < 2) return Fail(number, "type needs an object name and a text");
        // The text is everything after the name, spaces included.
        auto pos = line.find(w[1], 4) + w[1].size();
        std::string text = pos < line.size() ? Trim(line.substr(pos)) : std::string();
        GameObject* o = GameObject::Find(w[1]);
        InputField* f = o ? o->GetComponent<InputField>() : nullptr;
        if (!f || !f->isActiveAndEnabled() || !f->interactable)
            return Fail(number, "no active input field named '" + w[1] + "'");
        f->SubmitText(text);
        return true;
    }
    if (cmd == "state") {
        if (w.size() != 1) return Fail(number, "state takes nothing");
        // A text the player typed may hold bytes that are not UTF-8; they print as U+FFFD rather
        // than stop the run.
        out_ << app_.State().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << std::endl;
        return true;
    }
    if (cmd == "expect") {
        if (w.size() < 3) return Fail(number, "expect needs a path and a value");
        auto pos = line.find(w[1], 6) + w[1].size();
        std::string expected = Trim(line.substr(pos));
        // Lookup returns a pointer into this object, so it must stay alive until the comparison
        // and the message are done.
        nlohmann::ordered_json state = app_.State();
        const nlohmann::ordered_json* actual = Lookup(state, w[1]);
        if (!actual) return Fail(number, "expect " + w[1] + ": no such value in the state (expected " + expected + ")");
        if (!Matches(*actual, expected))
            return Fail(number,
                        "expect " + w[1] + ": is " +
                            actual->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                            ", expected " + expected);
        return true;
    }
    if (cmd == "drive") {
        auto driver = w.size() == 2 ? PlayerDrive::Parse(w[1]) : std::nullopt;
        if (!driver) return Fail(number, "drive needs autopilot|eyes|off");
        if (!PlayerDrive::Hand(*driver)) return Fail(number, "drive: no level with the player's car is running");
        return true;
    }
    if (cmd == "quit") {
        quit_ = true;
        return true;
    }
    return Fail(number, "unknown command '" + cmd + "'");
}

// Walks one dotted part at a time: a key in an object, a whole index in an array. "scenes.0" finds
// the key, then element 0. A missing key, an index past the end or a part left over at a plain
// value gives null. A key that itself contains a dot cannot be reached.
const nlohmann::ordered_json* ScriptRunner::Lookup(const nlohmann::ordered_json& root, const std::string& path) {
    const nlohmann::ordered_json* cur = &root;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '.');) {
        if (cur->is_object()) {
            auto it = cur->find(part);
            if (it == cur->end()) return nullptr;
            cur = &*it;
        } else if (cur->is_array()) {
            double idx = 0;
            if (!ParseDouble(part, idx) || idx < 0 || idx != std::floor(idx) || idx >= static_cast<double>(cur->size()))
                return nullptr;
            cur = &(*cur)[static_cast<size_t>(idx)];
        } else {
            return nullptr;
        }
    }
    return cur;
}

bool ScriptRunner::Matches(const nlohmann::ordered_json& actual, const std::string& expected) {
    // A bare word (or anything that is not JSON within the depth limit) is a string.
    auto parsed = BoundedJson::Parse<nlohmann::ordered_json>(expected);
    nlohmann::ordered_json want = parsed ? std::move(*parsed) : nlohmann::ordered_json(expected);
    if (actual.is_number() && want.is_number()) {
        double a = actual.get<double>(), b = want.get<double>();
        // The tolerance grows with the expected value: 0.000001 up to 1, and 1 for an expected
        // 1000000.
        return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
    }
    // An unquoted 5 or true parses as a number or boolean, so a string in the state is compared
    // with the raw text instead: the string "5" matches 5.
    if (actual.is_string() && !want.is_string()) return actual.get<std::string>() == expected;
    return actual == want;
}

}  // namespace vorn

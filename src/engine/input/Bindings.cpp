// Sections: actions · controller inputs · defaults · rebinding · documents.
#include "engine/input/Bindings.h"

#include <algorithm>

#include "engine/input/PadNames.h"

namespace vorn {

// ---- actions ------------------------------------------------------------------------------------

const std::array<ActionInfo, Bindings::kActions>& Bindings::Actions() {
    // The row order is the index into keys_, pads_ and Defaults(), so a row moved here has to move
    // in Defaults() too. The first text is also the action's name in saved documents: once
    // renamed, what a file bound under the old name is skipped by FromJson and the action gets its
    // default.
    static const std::array<ActionInfo, kActions> kAll = {{
        {"throttle", "THROTTLE", false},
        {"brake", "BRAKE / REVERSE", false},
        {"left", "STEER LEFT", false},
        {"right", "STEER RIGHT", false},
        {"nitro", "NITRO", false},
        {"handbrake", "HAND BRAKE", false},
        {"pause", "PAUSE", false},
        {"restart", "RESTART", false},
        {"menu_up", "UP", true},
        {"menu_down", "DOWN", true},
        {"menu_left", "LEFT", true},
        {"menu_right", "RIGHT", true},
        {"confirm", "CONFIRM", true},
        {"back", "BACK", true},
        {"tab_left", "TAB LEFT", true},
        {"tab_right", "TAB RIGHT", true},
    }};
    return kAll;
}

// Compares whole names with case counting. Callers have to test for -1 before they cast the result
// to an index, since the cast would turn it into a huge number.
int Bindings::IndexOf(std::string_view action) {
    const auto& all = Actions();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (action == all[i].name) return static_cast<int>(i);
    return -1;
}

// An unknown name is neither a driving nor a menu action, so false does not mean that the action
// belongs to the menus.
bool Bindings::IsDrivingAction(std::string_view action) {
    int i = IndexOf(action);
    return i >= 0 && !Actions()[static_cast<std::size_t>(i)].menu;
}

const char* PadFamilyName(PadFamily family) {
    switch (family) {
        case PadFamily::Xbox: return "xbox";
        case PadFamily::PlayStation: return "playstation";
        case PadFamily::Nintendo: return "nintendo";
        // Leaves the switch for the shared return below, which also gives a text for a value
        // outside the enumerators. ToJson can therefore use the result as a key without a null
        // check.
        case PadFamily::Generic: break;
    }
    return "generic";
}

// Tries each family through PadFamilyName, so the two directions cannot drift apart. It needs the
// enumerators to run from 0 to kPadFamilies - 1 without gaps, as does pads_, which is indexed by
// the same cast.
std::optional<PadFamily> PadFamilyFromName(std::string_view name) {
    for (std::size_t f = 0; f < kPadFamilies; ++f)
        if (name == PadFamilyName(static_cast<PadFamily>(f))) return static_cast<PadFamily>(f);
    return std::nullopt;
}

// ---- controller inputs --------------------------------------------------------------------------

std::optional<PadInput> Bindings::ParsePad(std::string_view name) {
    for (std::string_view b : kPadButtonNames)
        if (name == b) return PadInput{std::string(name), "gamepad_" + std::string(name), false, 1};
    // From kPadStickAxes on, an axis is bound whole and its name takes no sign. A stick axis
    // without a sign, such as "leftx", matches nothing here or below and is refused.
    for (std::size_t i = kPadStickAxes; i < kPadAxisNames.size(); ++i)
        if (name == kPadAxisNames[i]) return PadInput{std::string(name), "gamepad_" + std::string(name), true, 1};
    // The size test leaves at least one character for the stick's name. "leftx-" splits into
    // "leftx" and '-', giving the source "gamepad_leftx" with sign -1, while "leftx+" shares that
    // source with sign 1. "righttrigger+" finds no stick and is refused.
    if (name.size() > 1 && (name.back() == '-' || name.back() == '+')) {
        std::string_view stick = name.substr(0, name.size() - 1);
        for (std::size_t i = 0; i < kPadStickAxes; ++i)
            if (stick == kPadAxisNames[i])
                return PadInput{std::string(name), "gamepad_" + std::string(stick), true,
                                name.back() == '-' ? -1.0f : 1.0f};
    }
    return std::nullopt;
}

const std::vector<std::string>& Bindings::PadInputNames() {
    // Built once, on the first call: buttons, then both halves of each stick axis, then the
    // remaining axes. The names are composed just as ParsePad takes them apart, so a change to the
    // form of a name has to be made in both.
    static const std::vector<std::string> kAll = [] {
        std::vector<std::string> all(kPadButtonNames.begin(), kPadButtonNames.end());
        for (std::size_t i = 0; i < kPadStickAxes; ++i) {
            all.push_back(std::string(kPadAxisNames[i]) + "-");
            all.push_back(std::string(kPadAxisNames[i]) + "+");
        }
        for (std::size_t i = kPadStickAxes; i < kPadAxisNames.size(); ++i) all.emplace_back(kPadAxisNames[i]);
        return all;
    }();
    return kAll;
}

// BindKey does not ask this, so a caller that offers keys to the player has to. The defaults
// themselves bind "escape" to pause and back.
bool Bindings::IsReservedKey(std::string_view key) {
    return key == "escape" || key == "f2" || key == "f3" || key == "f11";
}

// ---- defaults -----------------------------------------------------------------------------------

namespace {
struct DefaultBinding {
    std::vector<std::string> keys, pads;
};

// Index by index with Bindings::Actions(). The same controller inputs serve every family:
// SDL reports buttons by their place (Nintendo-style controllers by their labels), so the south
// button confirms and burns nitro whatever is printed on it.
const std::array<DefaultBinding, Bindings::kActions>& Defaults() {
    // Each row holds the keys first and the controller inputs second. An input may stand in two
    // rows only when one is a driving and the other a menu action, as "up" does for throttle and
    // menu_up. ResetDefaults copies the rows unchecked, so a repeat within a group would break the
    // rule that ActionOfKey and ActionOfPad rest on.
    static const std::array<DefaultBinding, Bindings::kActions> kDefaults = {{
        {{"up", "w"}, {"righttrigger", "dpup"}},
        {{"down", "s"}, {"lefttrigger", "dpdown"}},
        {{"left", "a"}, {"leftx-", "dpleft"}},
        {{"right", "d"}, {"leftx+", "dpright"}},
        {{"left shift", "n"}, {"a"}},
        {{"space"}, {"x"}},
        {{"escape", "p"}, {"start", "b"}},
        {{"r"}, {"back"}},
        {{"up"}, {"dpup", "lefty-"}},
        {{"down"}, {"dpdown", "lefty+"}},
        {{"left"}, {"dpleft", "leftx-"}},
        {{"right"}, {"dpright", "leftx+"}},
        {{"return", "enter"}, {"a"}},
        {{"escape", "p"}, {"b", "start"}},
        {{"pageup"}, {"leftshoulder"}},
        {{"pagedown"}, {"rightshoulder"}},
    }};
    return kDefaults;
}

// A name that ParsePad does not know is dropped without a word. FromJson has checked its names by
// then, but a misspelt entry in Defaults() would just be absent.
std::vector<PadInput> PadsOf(const std::vector<std::string>& names) {
    std::vector<PadInput> out;
    for (const auto& n : names)
        if (auto p = Bindings::ParsePad(n)) out.push_back(*p);
    return out;
}
}  // namespace

Bindings::Bindings() { ResetDefaults(); }

void Bindings::ResetDefaults() {
    const auto& d = Defaults();
    for (std::size_t a = 0; a < kActions; ++a) {
        keys_[a] = d[a].keys;
        // Every family starts from the same inputs but gets its own copy, so BindPad can later
        // change one family and leave the others.
        for (auto& family : pads_) family[a] = PadsOf(d[a].pads);
    }
    ++revision_;
}

// ---- rebinding ----------------------------------------------------------------------------------

const std::vector<std::string>& Bindings::Keys(std::string_view action) const {
    // Gives an unknown action something lasting to refer to, as the function returns a reference.
    // For a known action the reference is to the live list, which later rebinding changes.
    static const std::vector<std::string> kNone;
    int i = IndexOf(action);
    return i < 0 ? kNone : keys_[static_cast<std::size_t>(i)];
}

std::vector<std::string> Bindings::PadNames(std::string_view action, PadFamily family) const {
    std::vector<std::string> out;
    int i = IndexOf(action);
    if (i < 0) return out;
    for (const PadInput& p : Pads(static_cast<std::size_t>(i), family)) out.push_back(p.name);
    return out;
}

// The group has to be given because one key may serve both: with the defaults "up" gives 0
// (throttle) for driving and 8 (menu_up) for the menus. Within a group at most one action holds a
// key, so the first match is the only one.
int Bindings::ActionOfKey(std::string_view key, bool menu) const {
    for (std::size_t a = 0; a < kActions; ++a)
        if (Actions()[a].menu == menu && std::find(keys_[a].begin(), keys_[a].end(), key) != keys_[a].end())
            return static_cast<int>(a);
    return -1;
}

int Bindings::ActionOfPad(std::string_view pad, PadFamily family, bool menu) const {
    const Pads_& pads = pads_[static_cast<std::size_t>(family)];
    for (std::size_t a = 0; a < kActions; ++a) {
        if (Actions()[a].menu != menu) continue;
        // Compares names and not sources, because the two halves of a stick share a source:
        // "leftx-" and "leftx+" are separate inputs here.
        for (const PadInput& p : pads[a])
            if (p.name == pad) return static_cast<int>(a);
    }
    return -1;
}

int Bindings::BindKey(std::string_view action, std::string_view key) {
    int i = IndexOf(action);
    if (i < 0 || key.empty()) return -2;
    auto a = static_cast<std::size_t>(i);
    bool menu = Actions()[a].menu;
    // The holder has to be found before the new list is stored below, or the action itself could
    // be found in its place. With the defaults, binding "w" to nitro takes it from throttle, which
    // keeps "up", and returns 0.
    int from = ActionOfKey(key, menu);
    if (from >= 0 && from != i) {
        auto& old = keys_[static_cast<std::size_t>(from)];
        old.erase(std::remove(old.begin(), old.end(), key), old.end());
    }
    // The whole list is replaced, even when the action held the key already. Binding "w" to
    // throttle drops its "up", returns -1 and still raises the revision.
    keys_[a] = {std::string(key)};
    ++revision_;
    return from == i ? -1 : from;
}

int Bindings::BindPad(std::string_view action, PadFamily family, std::string_view pad) {
    int i = IndexOf(action);
    auto input = ParsePad(pad);
    // Both checks come before any change, so a refused call leaves the bindings and the revision
    // as they were.
    if (i < 0 || !input) return -2;
    auto a = static_cast<std::size_t>(i);
    Pads_& pads = pads_[static_cast<std::size_t>(family)];
    int from = ActionOfPad(pad, family, Actions()[a].menu);
    if (from >= 0 && from != i) {
        auto& old = pads[static_cast<std::size_t>(from)];
        old.erase(std::remove_if(old.begin(), old.end(), [&](const PadInput& p) { return p.name == pad; }), old.end());
    }
    // Stores the parsed input, with its source and sign, so readers of Pads() need not parse the
    // name again.
    pads[a] = {*input};
    ++revision_;
    return from == i ? -1 : from;
}

// ---- documents ----------------------------------------------------------------------------------

nlohmann::ordered_json Bindings::ToJson() const {
    nlohmann::ordered_json keys = nlohmann::ordered_json::object();
    nlohmann::ordered_json pads = nlohmann::ordered_json::object();
    // An action with nothing bound is written as an empty list, not left out. FromJson reads the
    // empty list as unbound on purpose, whereas a missing action would get its defaults back.
    for (std::size_t a = 0; a < kActions; ++a) keys[Actions()[a].name] = keys_[a];
    for (std::size_t f = 0; f < kPadFamilies; ++f) {
        nlohmann::ordered_json family = nlohmann::ordered_json::object();
        for (std::size_t a = 0; a < kActions; ++a) {
            nlohmann::ordered_json names = nlohmann::ordered_json::array();
            // The name is enough, since ParsePad works out source, axis and sign again when the
            // document is read.
            for (const PadInput& p : pads_[f][a]) names.push_back(p.name);
            family[Actions()[a].name] = std::move(names);
        }
        pads[PadFamilyName(static_cast<PadFamily>(f))] = std::move(family);
    }
    return {{"keys", std::move(keys)}, {"pads", std::move(pads)}};
}

namespace {
constexpr std::size_t kMaxKeyName = 40;
constexpr std::size_t kMaxInputsPerAction = 4;

// The names listed for one action, checked: a list of texts, each known and short.
std::string ReadNames(const nlohmann::ordered_json& list, const std::string& where, bool pad,
                      std::vector<std::string>& out) {
    // Returns an empty text when the list is good, and an empty list is good. The caller passes an
    // empty `out`, because the search for repeats runs over what it already holds.
    if (!list.is_array()) return where + " is not a list";
    if (list.size() > kMaxInputsPerAction) return where + " lists more than " + std::to_string(kMaxInputsPerAction);
    for (const auto& n : list) {
        if (!n.is_string()) return where + " holds something other than a name";
        const auto& s = n.get_ref<const std::string&>();
        if (s.empty() || s.size() > kMaxKeyName) return where + " holds an empty or overlong name";
        // Only controller inputs are checked against known names. A key passes on its length
        // alone, so a name that no key has is accepted.
        if (pad && !Bindings::ParsePad(s)) return where + " names no controller input: \"" + s + "\"";
        if (std::find(out.begin(), out.end(), s) != out.end()) return where + " lists \"" + s + "\" twice";
        out.push_back(s);
    }
    return {};
}
}  // namespace

std::string Bindings::FromJson(const nlohmann::ordered_json& doc) {
    if (!doc.is_object()) return "it is not an object";
    // Read everything first: a bad document changes nothing.
    std::array<std::optional<std::vector<std::string>>, kActions> keys;
    // An empty optional means that the document says nothing about the action, an empty list that
    // it leaves the action unbound. The two part ways when the bindings are taken below.
    std::array<std::array<std::optional<std::vector<std::string>>, kActions>, kPadFamilies> pads;
    if (auto k = doc.find("keys"); k != doc.end()) {
        if (!k->is_object()) return "\"keys\" is not an object";
        for (auto it = k->begin(); it != k->end(); ++it) {
            int a = IndexOf(it.key());
            if (a < 0) continue;  // an action of another build: kept in the file, not used here
            std::vector<std::string> names;
            if (auto bad = ReadNames(*it, "the keys of \"" + it.key() + "\"", false, names); !bad.empty()) return bad;
            keys[static_cast<std::size_t>(a)] = std::move(names);
        }
    }
    if (auto p = doc.find("pads"); p != doc.end()) {
        if (!p->is_object()) return "\"pads\" is not an object";
        for (auto fam = p->begin(); fam != p->end(); ++fam) {
            auto family = PadFamilyFromName(fam.key());
            // An unknown family is skipped before its shape is looked at, so whatever it holds
            // cannot make the document fail.
            if (!family) continue;
            if (!fam->is_object()) return "the " + fam.key() + " controller bindings are not an object";
            for (auto it = fam->begin(); it != fam->end(); ++it) {
                int a = IndexOf(it.key());
                if (a < 0) continue;
                std::vector<std::string> names;
                if (auto bad = ReadNames(*it, "the " + fam.key() + " inputs of \"" + it.key() + "\"", true, names);
                    !bad.empty())
                    return bad;
                pads[static_cast<std::size_t>(*family)][static_cast<std::size_t>(a)] = std::move(names);
            }
        }
    }
    // One input, one action of a group: a document that gives one to two is not ours.
    auto clash = [&](auto nameOf) -> std::string {
        // Compares only lists the document gives. "up" for both throttle and brake is refused, for
        // throttle and menu_up it is not. A clash with a default is no error and is settled
        // further down.
        for (std::size_t a = 0; a < kActions; ++a)
            for (std::size_t b = a + 1; b < kActions; ++b) {
                if (Actions()[a].menu != Actions()[b].menu) continue;
                const auto* x = nameOf(a);
                const auto* y = nameOf(b);
                if (!x || !y) continue;
                for (const auto& n : *x)
                    if (std::find(y->begin(), y->end(), n) != y->end())
                        return "\"" + n + "\" is bound to both " + Actions()[a].name + " and " + Actions()[b].name;
            }
        return {};
    };
    if (auto bad = clash([&](std::size_t a) { return keys[a] ? &*keys[a] : nullptr; }); !bad.empty()) return bad;
    // Each family is checked by itself, so one button may drive different actions on different
    // families.
    for (std::size_t f = 0; f < kPadFamilies; ++f)
        if (auto bad = clash([&](std::size_t a) { return pads[f][a] ? &*pads[f][a] : nullptr; }); !bad.empty())
            return bad;

    // Then take it: what the document leaves out keeps its default, less what the document
    // gives elsewhere in the same group.
    ResetDefaults();
    // Looks in the document's lists and not in keys_, which is half filled while the loop runs, so
    // the result does not depend on the order of the actions.
    auto takenKey = [&](const std::string& k, std::size_t except) {
        for (std::size_t b = 0; b < kActions; ++b)
            if (b != except && keys[b] && Actions()[b].menu == Actions()[except].menu &&
                std::find(keys[b]->begin(), keys[b]->end(), k) != keys[b]->end())
                return true;
        return false;
    };
    for (std::size_t a = 0; a < kActions; ++a) {
        if (keys[a]) {
            keys_[a] = *keys[a];
        } else {
            auto& d = keys_[a];
            // A document with only "brake": ["w"] makes brake {"w"}, without its default "down"
            // and "s", and leaves throttle with "up" alone.
            d.erase(std::remove_if(d.begin(), d.end(), [&](const std::string& k) { return takenKey(k, a); }), d.end());
        }
    }
    for (std::size_t f = 0; f < kPadFamilies; ++f) {
        auto takenPad = [&](const std::string& n, std::size_t except) {
            for (std::size_t b = 0; b < kActions; ++b)
                if (b != except && pads[f][b] && Actions()[b].menu == Actions()[except].menu &&
                    std::find(pads[f][b]->begin(), pads[f][b]->end(), n) != pads[f][b]->end())
                    return true;
            return false;
        };
        for (std::size_t a = 0; a < kActions; ++a) {
            if (pads[f][a]) {
                pads_[f][a] = PadsOf(*pads[f][a]);
            } else {
                auto& d = pads_[f][a];
                // The same rule within one family. A family the document does not mention has no
                // lists in pads[f], so nothing is taken and its defaults stay whole.
                d.erase(std::remove_if(d.begin(), d.end(), [&](const PadInput& p) { return takenPad(p.name, a); }),
                        d.end());
            }
        }
    }
    ++revision_;
    return {};
}

}  // namespace vorn

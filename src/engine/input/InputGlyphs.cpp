/*
 * Turns bound input names into the short texts and shapes shown to the player. The two action
 * functions fetch an action's inputs from the bindings, label them one by one with KeyLabel or
 * PadLabel, and hand the list to Joined. Nothing is kept between calls apart from constant label
 * tables, so a changed binding or family shows at the next call.
 */
#include "engine/input/InputGlyphs.h"

#include <cctype>

namespace vorn {

namespace {
std::string Capitals(std::string s) {
    // The cast matters: toupper is undefined for negative values other than EOF, which bytes above
    // 127 can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += " / ";
        out += p;
    }
    // An action with no inputs gives an empty list, and so shows kUnbound instead of a blank
    // label.
    return out.empty() ? std::string(kUnbound) : out;
}
}  // namespace

std::string KeyLabel(std::string_view key) {
    // The input names keys by SDL's key names in lower case (KeyName): in capitals they are SDL's
    // names again, as the game's labels write them. Keypad Enter goes by "enter" there.
    if (key == "enter") return "KEYPAD ENTER";
    return Capitals(std::string(key));
}

// Takes the name without "gamepad_". Exact button and trigger names are tried first, then stick
// directions ending in '-' or '+', and any other name comes back in capitals.
std::string PadLabel(std::string_view pad, PadFamily family) {
    struct Face {
        const char *a, *b, *x, *y, *lb, *rb, *lt, *rt, *back, *start;
    };
    // SDL names buttons by place (south a, east b, west x, north y), Nintendo-style controllers
    // by the letter printed on them: either way the letters below are what the player sees.
    static const Face kXbox = {"A", "B", "X", "Y", "LB", "RB", "LT", "RT", "VIEW", "MENU"};
    // The rows are filled by position, so each must keep the order of Face's fields: the four face
    // buttons, shoulders, triggers, back, start.
    static const Face kPlay = {"\u2715", "\u25CB", "\u25A1", "\u25B3", "L1", "R1", "L2", "R2", "SHARE", "OPTIONS"};
    static const Face kSwitch = {"A", "B", "X", "Y", "L", "R", "ZL", "ZR", "\u2212", "+"};
    static const Face kGeneric = {"A", "B", "X", "Y", "LB", "RB", "LT", "RT", "BACK", "START"};
    const Face& f = family == PadFamily::Xbox ? kXbox
        : family == PadFamily::PlayStation    ? kPlay
        : family == PadFamily::Nintendo       ? kSwitch
                                              : kGeneric;
    const bool play = family == PadFamily::PlayStation;
    if (pad == "a") return f.a;
    if (pad == "b") return f.b;
    if (pad == "x") return f.x;
    if (pad == "y") return f.y;
    if (pad == "leftshoulder") return f.lb;
    if (pad == "rightshoulder") return f.rb;
    if (pad == "lefttrigger") return f.lt;
    if (pad == "righttrigger") return f.rt;
    if (pad == "back") return f.back;
    if (pad == "start") return f.start;
    if (pad == "guide") return "HOME";
    if (pad == "leftstick") return play ? "L3" : "LS";
    if (pad == "rightstick") return play ? "R3" : "RS";
    if (pad == "dpup") return "D-PAD \u2191";
    if (pad == "dpdown") return "D-PAD \u2193";
    if (pad == "dpleft") return "D-PAD \u2190";
    if (pad == "dpright") return "D-PAD \u2192";
    // The sign is the direction along the axis. For "leftx-", stick is "leftx"; without its last
    // letter it is "left", so the label is "L-STICK" with a left arrow. The size check keeps at
    // least one character in stick for the back() calls below.
    if (pad.size() > 1 && (pad.back() == '-' || pad.back() == '+')) {
        std::string_view stick = pad.substr(0, pad.size() - 1);
        bool neg = pad.back() == '-';
        std::string side = stick.substr(0, stick.size() - 1) == "left" ? "L-STICK " : "R-STICK ";
        if (stick.back() == 'x') return side + (neg ? "\u2190" : "\u2192");
        return side + (neg ? "\u2191" : "\u2193");  // SDL's y grows downwards
    }
    return Capitals(std::string(pad));
}

std::string PadFamilyLabel(PadFamily family) {
    switch (family) {
        case PadFamily::Xbox: return "A B X Y  LB RB";
        case PadFamily::PlayStation: return "\u2715 \u25CB \u25A1 \u25B3  L1 R1";
        case PadFamily::Nintendo: return "A B X Y  L R ZL ZR";
        // Generic leaves the switch for the shared return below, which also serves a value outside
        // the enum.
        case PadFamily::Generic: break;
    }
    return "STANDARD";
}

const char* PadShape(std::string_view pad) {
    return pad == "a" || pad == "b" || pad == "x" || pad == "y" ? "circle" : "pill";
}

std::string ActionKeysLabel(const Bindings& bindings, std::string_view action) {
    std::vector<std::string> parts;
    for (const auto& k : bindings.Keys(action)) parts.push_back(KeyLabel(k));
    return Joined(parts);
}

// The family counts twice: it selects which bindings are listed and how each of them is written.
std::string ActionPadLabel(const Bindings& bindings, std::string_view action, PadFamily family) {
    std::vector<std::string> parts;
    for (const auto& p : bindings.PadNames(action, family)) parts.push_back(PadLabel(p, family));
    return Joined(parts);
}

}  // namespace vorn

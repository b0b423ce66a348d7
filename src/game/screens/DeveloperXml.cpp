/*
 * Turns the bytes of an XML game list into checked games, along with lines saying what was left
 * out and why. Parse refuses oversized or malformed input with an error, then walks the root's
 * child elements, trimming and checking each before it keeps or skips it. There is no shared
 * state, so a result depends on the bytes alone.
 */
#include "game/screens/DeveloperXml.h"

#include <pugixml.hpp>

namespace vorn {

namespace {

// The four characters XML counts as white space; unlike std::isspace, the test does not depend on
// the locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Text made only of white space becomes empty, which is how a blank name reaches the empty-name
// check in Parse.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return std::string(s);
}

bool HasControlCharacter(std::string_view s) {
    // The cast matters where char is signed: without it the UTF-8 bytes from 0x80 up would be
    // negative and count as control characters.
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

std::string Ordinal(std::size_t i) { return "game " + std::to_string(i + 1); }

}  // namespace

bool DeveloperXml::IsPackageId(std::string_view id) {
    // The empty test has to come first, since front() and back() are undefined on an empty view.
    if (id.empty() || id.size() > kMaxPackageIdBytes || id.front() == '.' || id.back() == '.') return false;
    char previous = 0;
    for (char c : id) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '.') return false;
        // Stops "a..b" at its second dot; a single dot between other characters passes.
        if (c == '.' && previous == '.') return false;
        previous = c;
    }
    return true;
}

DeveloperXml::Result DeveloperXml::Parse(std::string_view bytes) {
    Result r;
    if (bytes.size() > kMaxBytes) {
        r.error = "the file is larger than " + std::to_string(kMaxBytes) + " bytes";
        return r;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    // pugixml gives this status for input without any element, such as an empty file; it is tested
    // before the general failure to give a plainer reason.
    if (parsed.status == pugi::status_no_document_element) {
        r.error = "no root element";
        return r;
    }
    if (!parsed) {
        r.error = std::string("not well-formed XML (") + parsed.description() + " at byte " +
            std::to_string(parsed.offset) + ")";
        return r;
    }
    // The root is the last top-level element; declarations and comments around it do not count.
    pugi::xml_node root;
    for (pugi::xml_node n = doc.last_child(); n; n = n.previous_sibling())
        if (n.type() == pugi::node_element) {
            root = n;
            break;
        }
    if (!root) {
        r.error = "no root element";
        return r;
    }

    std::size_t i = 0;
    for (pugi::xml_node game = root.first_child(); game; game = game.next_sibling()) {
        if (game.type() != pugi::node_element) continue;  // stray text between the games
        // Skipped entries are counted too, so a reason names the place in the file: a bad second
        // entry is "game 2" even if the first was left out.
        std::size_t at = i++;
        // The limit is on games kept, so skipped entries use up none of the 64 places. One line
        // then stands for everything that follows.
        if (r.games.size() == kMaxGames) {
            r.skipped.push_back(Ordinal(at) + " and later: more than " + std::to_string(kMaxGames) + " games");
            break;
        }
        pugi::xml_node name = game.child("name");
        pugi::xml_node bundle = game.child("bundleid");
        pugi::xml_node app = game.child("appid");
        std::string missing;
        for (auto [node, label] : {std::pair{name, "name"}, std::pair{bundle, "bundleid"}, std::pair{app, "appid"}})
            if (!node) missing += missing.empty() ? label : std::string(", ") + label;
        if (!missing.empty()) {
            r.skipped.push_back(Ordinal(at) + ": no " + missing);
            continue;
        }
        // The appid element has to be present but its text is not checked, so an empty one is
        // kept.
        Game g{Trimmed(name.text().get()), Trimmed(bundle.text().get()), Trimmed(app.text().get())};
        if (g.name.empty()) {
            r.skipped.push_back(Ordinal(at) + ": empty name");
            continue;
        }
        if (g.name.size() > kMaxNameBytes || HasControlCharacter(g.name)) {
            r.skipped.push_back(Ordinal(at) + ": the name is longer than " + std::to_string(kMaxNameBytes) +
                                " bytes or holds control characters");
            continue;
        }
        // The name has passed its own checks by now, so this reason can quote it.
        if (!IsPackageId(g.bundleId)) {
            r.skipped.push_back(Ordinal(at) + " (" + g.name + "): bundleid is not a store package id");
            continue;
        }
        r.games.push_back(std::move(g));
    }
    // i is 0 only when the root has no child elements; otherwise every entry was skipped, and the
    // reasons are in r.skipped.
    if (r.games.empty()) r.error = i == 0 ? "lists no games" : "lists no usable game";
    return r;
}

}  // namespace vorn

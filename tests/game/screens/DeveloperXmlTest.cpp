// The developer-file reader: the games of good files, the reasons for bad ones, and arbitrary
// bytes never doing harm.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/screens/DeveloperXml.h"

namespace vorn {
namespace {

using Game = DeveloperXml::Game;

// Builds one game element for the tests below, which pass hand-made files to Parse and check its
// games, error and skip reasons. The good and bad tables cover chosen inputs, two tests probe the
// package id rule and the game limit, and the last feeds in mutated and random bytes. Nothing is
// escaped here, so callers can pass markup: "A&#10;B" reaches the parser as a character reference
// and becomes a real line break only once parsed.
std::string GameXml(const std::string& name, const std::string& bundle, const std::string& app) {
    return "<game><name>" + name + "</name><bundleid>" + bundle + "</bundleid><appid>" + app + "</appid></game>";
}

// Doubles as the first good case and as the seed text that the mutation test damages, so it has to
// stay a file that parses.
const std::string kDeveloperXmlThree = "<?xml version=\"1.0\"?>\n<!-- three -->\n<developer>" +
    GameXml("Alpha", "com.a.alpha", "1") + GameXml("Beta", "com.a.beta", "2") + GameXml("Gamma", "com.a.gamma", "3") +
    "</developer>\n";

// skipped counts the games left out of a file that is still usable; a case can expect both games
// and skips, as the one without a name does.
struct Good {
    const char* what;
    std::string bytes;
    std::vector<Game> games;
    std::size_t skipped;
};

TEST(DeveloperXml, ReadsTheGamesOfUsableFiles) {
    const Good cases[] = {
        {"three games in order",
         kDeveloperXmlThree,
         {{"Alpha", "com.a.alpha", "1"}, {"Beta", "com.a.beta", "2"}, {"Gamma", "com.a.gamma", "3"}},
         0},
        {"free element names, children in any order, spaces trimmed, entities and CDATA",
         "<list>\n  <x>\n    <appid> 9 </appid>\n    <bundleid>\n      com.b_c.d1\n    </bundleid>\n    <name>  Rock "
         "&amp; Roll </name>\n  </x>\n"
         "  <y><name><![CDATA[<Cliff>]]></name><bundleid>Z9</bundleid><appid/></y>\n</list>",
         {{"Rock & Roll", "com.b_c.d1", "9"}, {"<Cliff>", "Z9", ""}},
         0},
        {"the root is the last top-level element",
         "<first>" + GameXml("No", "no.no", "0") + "</first><second>" + GameXml("Yes", "yes.yes", "1") + "</second>",
         {{"Yes", "yes.yes", "1"}},
         0},
        {"the first child of each name is read",
         "<d><g><name>One</name><name>Two</name><bundleid>p.q</bundleid><appid>1</appid></g></d>",
         {{"One", "p.q", "1"}},
         0},
        {"stray text between games is not a game",
         "<d>hello" + GameXml("A", "a.b", "1") + "</d>",
         {{"A", "a.b", "1"}},
         0},
        {"a game without name is left out, the rest kept",
         "<d><g><bundleid>x.y</bundleid><appid>1</appid></g>" + GameXml("B", "b.c", "2") + "</d>",
         {{"B", "b.c", "2"}},
         1},
    };
    // The trace puts the case's description into each failure message, since all cases share the
    // same expectations.
    for (const Good& c : cases) {
        SCOPED_TRACE(c.what);
        DeveloperXml::Result r = DeveloperXml::Parse(c.bytes);
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.games, c.games);
        EXPECT_EQ(r.skipped.size(), c.skipped);
    }
}

// Both texts are matched as substrings, so the full wording may change around them. An empty
// skippedPart means the skip reasons are not checked at all.
struct Bad {
    const char* what;
    std::string bytes;
    std::string error;  // a part of the error
    std::string skippedPart;  // a part of the first skip reason, when one is expected
};

// Two kinds of failure are covered: files refused as a whole, and well-formed files whose every
// game is dropped, where the cause is in the skip reason. Text without any tag, such as the JSON
// case, counts as having no root element. The too large case holds kMaxBytes spaces plus the 7
// bytes of its tags, so it exceeds the limit although it is well-formed.
TEST(DeveloperXml, SaysWhyAFileIsNotUsable) {
    const Bad cases[] = {
        {"empty", "", "no root element", ""},
        {"only a comment", "<!-- nothing -->", "no root element", ""},
        {"not closed", "<developer><game><name>A</name>", "not well-formed XML", ""},
        {"not XML", "{\"games\": []}", "no root element", ""},
        {"mismatched tags", "<a><b></a></b>", "not well-formed XML", ""},
        {"no games", "<developer/>", "lists no games", ""},
        {"no bundleid", "<d><g><name>A</name><appid>1</appid></g></d>", "lists no usable game", "no bundleid"},
        {"no appid", "<d><g><name>A</name><bundleid>a.b</bundleid></g></d>", "lists no usable game", "no appid"},
        {"nothing inside", "<d><g/></d>", "lists no usable game", "no name, bundleid, appid"},
        {"empty name", "<d>" + GameXml("  ", "a.b", "1") + "</d>", "lists no usable game", "empty name"},
        {"name with a line break", "<d>" + GameXml("A&#10;B", "a.b", "1") + "</d>", "lists no usable game", "control"},
        {"name too long", "<d>" + GameXml(std::string(81, 'n'), "a.b", "1") + "</d>", "lists no usable game", "longer"},
        {"path in the bundle id", "<d>" + GameXml("A", "../../etc/passwd", "1") + "</d>", "lists no usable game",
         "package id"},
        {"slash in the bundle id", "<d>" + GameXml("A", "com/x", "1") + "</d>", "lists no usable game", "package id"},
        {"query in the bundle id", "<d>" + GameXml("A", "com.x&amp;y=1", "1") + "</d>", "lists no usable game",
         "package id"},
        {"too large", "<d>" + std::string(DeveloperXml::kMaxBytes, ' ') + "</d>", "larger than", ""},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        DeveloperXml::Result r = DeveloperXml::Parse(c.bytes);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_TRUE(r.games.empty());
        if (!c.skippedPart.empty()) {
            // Must be fatal, because the next line reads the first entry; it ends the whole test,
            // so later cases do not run.
            ASSERT_FALSE(r.skipped.empty());
            EXPECT_NE(r.skipped[0].find(c.skippedPart), std::string::npos) << r.skipped[0];
        }
    }
}

// Dots may only separate non-empty parts: "a" passes, while ".com", "com." and "com..x" each
// contain an empty one.
TEST(DeveloperXml, PackageIds) {
    struct Case {
        const char* id;
        bool ok;
    } cases[] = {{"com.vorn.stunts", true}, {"a", true},     {"A_1.b2", true},   {"", false},
                 {".com", false},           {"com.", false}, {"com..x", false},  {"com x", false},
                 {"com/x", false},          {"..", false},   {"com.x?y", false}, {"ü.x", false}};
    for (const Case& c : cases) EXPECT_EQ(DeveloperXml::IsPackageId(c.id), c.ok) << c.id;
    // The limit is inclusive: exactly kMaxPackageIdBytes passes and one byte more fails.
    EXPECT_TRUE(DeveloperXml::IsPackageId(std::string(DeveloperXml::kMaxPackageIdBytes, 'a')));
    EXPECT_FALSE(DeveloperXml::IsPackageId(std::string(DeveloperXml::kMaxPackageIdBytes + 1, 'a')));
}

// The three surplus games share one skip entry, and going over the limit does not make the file
// unusable.
TEST(DeveloperXml, KeepsAtMostTheGameLimit) {
    std::string bytes = "<d>";
    for (std::size_t i = 0; i < DeveloperXml::kMaxGames + 3; ++i) bytes += GameXml("G", "g.g" + std::to_string(i), "1");
    bytes += "</d>";
    DeveloperXml::Result r = DeveloperXml::Parse(bytes);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.games.size(), DeveloperXml::kMaxGames);
    ASSERT_EQ(r.skipped.size(), 1u);
}

// Mutations of a good file and random bytes: never a crash, and what comes out keeps the promises
// (an error or at least one game, every bundle id a package id, every name short and printable).
TEST(DeveloperXml, ArbitraryBytesKeepThePromises) {
    // The fixed seed makes a failing input come back on the next run of the same build.
    std::mt19937 rng(20261223);
    auto check = [](const std::string& bytes) {
        DeveloperXml::Result r = DeveloperXml::Parse(bytes);
        // Checks both directions: success with no games fails, and so does an error that still
        // hands out games.
        EXPECT_EQ(r.ok(), !r.games.empty());
        for (const Game& g : r.games) {
            EXPECT_TRUE(DeveloperXml::IsPackageId(g.bundleId)) << g.bundleId;
            EXPECT_FALSE(g.name.empty());
            EXPECT_LE(g.name.size(), DeveloperXml::kMaxNameBytes);
            // Where char is signed, a UTF-8 byte such as 0xC3 would compare as -61 and fail
            // without the cast; as unsigned it is 195.
            for (char ch : g.name) EXPECT_GE(static_cast<unsigned char>(ch), 0x20);
        }
    };
    for (int i = 0; i < 3000; ++i) {
        std::string bytes = kDeveloperXmlThree;
        int edits = 1 + static_cast<int>(rng() % 8);
        // Erasing can use up the text, and the remainder by its size would then divide by zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            std::size_t at = rng() % bytes.size();
            switch (rng() % 4) {
                case 0: bytes[at] = static_cast<char>(rng() % 256); break;
                // Asks for 1 to 8 bytes; erase stops at the end of the string when fewer remain.
                case 1: bytes.erase(at, 1 + rng() % 8); break;
                // The literal has 13 characters, so the index never reaches its terminating zero.
                case 2: bytes.insert(at, 1, "<>/&;.\"'!?[]-"[rng() % 13]); break;
                // Repeats up to 15 bytes from elsewhere in the text, which can double or split
                // tags. substr returns a separate string, so inserting into its source is fine.
                default: bytes.insert(at, bytes.substr(rng() % bytes.size(), rng() % 16)); break;
            }
        }
        check(bytes);
        // Length 0 to 199, so the empty input comes up too, and zero bytes may stand anywhere in
        // it.
        std::string noise(rng() % 200, '\0');
        for (char& ch : noise) ch = static_cast<char>(rng() % 256);
        check(noise);
    }
}

}  // namespace
}  // namespace vorn

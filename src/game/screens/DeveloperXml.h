#pragma once
// The reader of a cross-promotion developer file: bytes in, the listed games or a reason out.
// Kept apart from the behaviour so it can be fed arbitrary bytes (tests, fuzzing): it touches no
// engine state, never throws and bounds what it accepts.
//
// The file is an XML document; its last top-level element holds one element per game, in display
// order, each with the children "name", "bundleid" and "appid" (element names of the root and of
// the games are free). A game that lacks one of them, or whose bundle id is not a store package
// id, is skipped with a reason; a file with no usable game is an error.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class DeveloperXml {
public:
    // Larger files are refused unread: a shipped file lists a handful of games.
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr std::size_t kMaxGames = 64;
    static constexpr std::size_t kMaxNameBytes = 80;
    static constexpr std::size_t kMaxPackageIdBytes = 255;

    struct Game {
        std::string name;
        std::string bundleId;
        std::string appId;
        bool operator==(const Game&) const = default;
    };

    struct Result {
        std::vector<Game> games;  // in file order
        std::vector<std::string> skipped;  // one line per game left out, saying why
        std::string error;  // empty when the file was usable
        bool ok() const { return error.empty(); }
    };

    static Result Parse(std::string_view bytes);

    // A store package id: letters, digits, '_' and '.', not starting or ending with '.', no "..".
    // It becomes a file name under the icon folder and a query value, so nothing else passes.
    static bool IsPackageId(std::string_view id);
};

}  // namespace vorn

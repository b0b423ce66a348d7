#pragma once
// JSON text from outside the program (save file, per-user store, remote configuration, content,
// script values), checked before it is built into a value.
//
// Building, copying, comparing and writing out a JSON value recurse once per level of nesting, so
// a text of a few hundred kilobytes of "[[[[..." is enough to run a thread out of stack. Check()
// walks the text without building anything and stops at the first level past the limit; only a
// text that passes is ever parsed into a value. Nothing here throws.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorn {

class BoundedJson {
public:
    // Deep enough for every file the game reads; a real file of ours is at most a handful deep.
    static constexpr int kDefaultMaxDepth = 64;

    struct Result {
        bool ok = true;
        bool tooDeep = false;  // a level past the limit was reached
        std::size_t byte = 0;  // where the syntax error is (1-based), when not ok and not too deep
        // "nested deeper than N levels" or "not valid JSON at byte N"; empty when ok.
        std::string Describe(int maxDepth) const;
    };

    // Syntax and nesting of the text; builds nothing.
    static Result Check(std::string_view text, int maxDepth = kDefaultMaxDepth);

    // The value of the text when it is valid and within the depth; otherwise empty, with the reason
    // (see Result::Describe) in *why.
    template <class Json = nlohmann::json>
    static std::optional<Json> Parse(std::string_view text, int maxDepth = kDefaultMaxDepth,
                                     std::string* why = nullptr) {
        Result r = Check(text, maxDepth);
        if (!r.ok) {
            if (why) *why = r.Describe(maxDepth);
            return std::nullopt;
        }
        Json value = Json::parse(text, nullptr, false);
        if (value.is_discarded()) {
            if (why) *why = "not valid JSON";
            return std::nullopt;
        }
        return value;
    }
};

}  // namespace vorn

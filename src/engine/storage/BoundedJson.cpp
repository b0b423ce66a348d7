/*
 * Measures the nesting of a JSON text by running the nlohmann parser with a handler that keeps
 * only a level count and the place of an error. Check turns what the handler saw into a Result,
 * and Parse builds a value only from a text that passed. Describe should get the same limit as
 * Check, since the Result does not store it.
 */
#include "engine/storage/BoundedJson.h"

namespace vorn {

namespace {

// Counts levels and builds nothing; refusing a level stops the parser there.
struct DepthCounter {
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    int maxDepth = 0;
    int depth = 0;
    bool tooDeep = false;
    std::size_t errorByte = 0;

    bool Enter() {
        // Objects and arrays share one count. With a limit of 2, "[[1]]" passes, while the third
        // bracket of "[[[" makes this return false.
        if (++depth > maxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(number_integer_t) { return true; }
    bool number_unsigned(number_unsigned_t) { return true; }
    bool number_float(number_float_t, const string_t&) { return true; }
    bool string(string_t&) { return true; }
    bool binary(binary_t&) { return true; }
    bool start_object(std::size_t) { return Enter(); }
    bool key(string_t&) { return true; }
    bool end_object() { return --depth, true; }
    bool start_array(std::size_t) { return Enter(); }
    bool end_array() { return --depth, true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        errorByte = position;
        return false;
    }
};

}  // namespace

std::string BoundedJson::Result::Describe(int maxDepth) const {
    if (ok) return {};
    // Tested first because a refused level ends the parse without a call to parse_error, which
    // leaves the byte at 0.
    if (tooDeep) return "nested deeper than " + std::to_string(maxDepth) + " levels";
    return "not valid JSON at byte " + std::to_string(byte);
}

BoundedJson::Result BoundedJson::Check(std::string_view text, int maxDepth) {
    DepthCounter counter;
    counter.maxDepth = maxDepth;
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text, &counter);
    } catch (...) {
        // sax_parse reports through parse_error; nothing else is expected, but nothing escapes.
        parsed = false;
    }
    Result r;
    r.ok = parsed && !counter.tooDeep;
    r.tooDeep = counter.tooDeep;
    r.byte = counter.errorByte;
    return r;
}

}  // namespace vorn

// JSON from outside is checked for syntax and nesting before anything is built from it.
#include "engine/storage/BoundedJson.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Puts all the openers before all the closers: Nested(3) is [[[]]]. The result is valid JSON only
// for the square brackets, because an object inside an object would need a key.
std::string Nested(int levels, char open = '[', char close = ']') {
    return std::string(static_cast<std::size_t>(levels), open) + std::string(static_cast<std::size_t>(levels), close);
}

// Only arrays and objects count as levels, so a bare 1 passes with a limit of 0 while [] needs 1.
// The object with a, b and c has four: the outer object, the one under a, the array and the object
// inside it. It passes at 4 and is too deep at 3. Parse must agree with Check on each text.
TEST(BoundedJson, TheLimitIsTheDeepestLevelAllowed) {
    struct Case {
        std::string text;
        int limit;
        bool ok, tooDeep;
    };
    const Case cases[] = {
        {"1", 0, true, false},
        {"[]", 0, false, true},
        {"[]", 1, true, false},
        {Nested(16), 16, true, false},
        {Nested(17), 16, false, true},
        {R"({"a": {"b": [1, {"c": 2}]}})", 4, true, false},
        {R"({"a": {"b": [1, {"c": 2}]}})", 3, false, true},
        {R"([[1], [2], [3]])", 2, true, false},  // depth, not count
    };
    for (const Case& c : cases) {
        auto r = BoundedJson::Check(c.text, c.limit);
        EXPECT_EQ(r.ok, c.ok) << c.text << " at " << c.limit;
        EXPECT_EQ(r.tooDeep, c.tooDeep) << c.text << " at " << c.limit;
        EXPECT_EQ(BoundedJson::Parse(c.text, c.limit).has_value(), c.ok) << c.text;
    }
}

TEST(BoundedJson, AMillionLevelsAreRefusedWithoutBuildingAnything) {
    // Far deeper than any stack could take as a built value.
    std::string deep = Nested(1'000'000) + Nested(1'000'000, '{', '}');
    std::string why;
    EXPECT_FALSE(BoundedJson::Parse(deep, 64, &why));
    EXPECT_EQ(why, "nested deeper than 64 levels");
    std::string objects;
    // No level is ever closed, so the text is also bad syntax. The depth is exceeded at the 65th
    // opening, long before the end of the text is reached, so that is the reason given.
    for (int i = 0; i < 200000; ++i) objects += "{\"a\":";
    EXPECT_EQ(BoundedJson::Parse(objects, 64, &why), std::nullopt) << "unfinished, and too deep first";
    EXPECT_EQ(why, "nested deeper than 64 levels");
}

TEST(BoundedJson, SyntaxErrorsSayWhere) {
    std::string why;
    EXPECT_FALSE(BoundedJson::Parse(R"({"Coins": 1,)", 8, &why));
    // Bytes are counted from 1. The text has 12 bytes, so the place where more was expected is
    // byte 13; for the empty text it is byte 1.
    EXPECT_EQ(why, "not valid JSON at byte 13");
    EXPECT_FALSE(BoundedJson::Parse("", 8, &why));
    EXPECT_EQ(why, "not valid JSON at byte 1");
    // The byte FF cannot occur in UTF-8, so a string holding it is refused even though its quotes
    // and braces are right.
    EXPECT_FALSE(BoundedJson::Parse("{\"a\": \"\xff\"}", 8, &why)) << "not UTF-8";
    // The default json type sorts its keys and would give a before b. Parse takes the type to
    // build as a template argument, so a caller can choose the ordered one.
    auto ok = BoundedJson::Parse<nlohmann::ordered_json>(R"({"b": 1, "a": [true]})", 8, &why);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->dump(), R"({"b":1,"a":[true]})") << "the key order of the text is kept";
}

}  // namespace
}  // namespace vorn

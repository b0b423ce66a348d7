// Medals: the medal a win earns (at or under its time), the times made from the autopilot's time,
// the result panel's line, and the checks of a medal file against the mode's levels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "game/core/Medals.h"

namespace vorn {
namespace {

using ::testing::HasSubstr;

// Checks the medal rules as plain calculations on values, with no game running and no file opened.
// FromAuthor turns an autopilot time and the margins into four medal times, Earned compares a win
// with such times, and ResultLine puts the outcome into words. Parse and ParseMargins take JSON
// that has already been read and add what they object to to the caller's list of problems, while
// still returning what is usable. Medal times are given as author, gold, silver, bronze, from the
// shortest to the longest, because less time is better.
const MedalTimes kMedalTimes{40, 43.5, 48, 58};

struct MedalEarnCase {
    double seconds;
    Medal medal;
};

TEST(MedalEarned, IsTheBestMedalWhoseTimeTheWinIsAtOrUnder) {
    // Each limit is tested on both sides: 43.5 s is still gold and 43.51 s is silver. A negative
    // time needs its own refusal, since it is under every limit and would otherwise earn the
    // author medal; NaN must give None as well.
    const MedalEarnCase cases[] = {
        {12, Medal::Author},   {40, Medal::Author},    {40.01, Medal::Gold},
        {43.5, Medal::Gold},   {43.51, Medal::Silver}, {48, Medal::Silver},
        {48.2, Medal::Bronze}, {58, Medal::Bronze},    {58.01, Medal::None},
        {600, Medal::None},    {-1, Medal::None},      {std::numeric_limits<double>::quiet_NaN(), Medal::None},
    };
    for (const MedalEarnCase& c : cases) EXPECT_EQ(Medals::Earned(kMedalTimes, c.seconds), c.medal) << c.seconds;
    // A time summed from frames lands a hair off the medal's own.
    EXPECT_EQ(Medals::Earned(kMedalTimes, 0.1 * 435), Medal::Gold);
}

TEST(MedalKeys, RoundTripAndAnythingElseIsNone) {
    for (Medal m : {Medal::Bronze, Medal::Silver, Medal::Gold, Medal::Author})
        EXPECT_EQ(Medals::FromKey(Medals::Key(m)), m);
    // Keys are matched exactly, so upper case is not accepted.
    EXPECT_EQ(Medals::FromKey("GOLD"), Medal::None);
    EXPECT_EQ(Medals::FromKey(""), Medal::None);
    EXPECT_EQ(Medals::FromKey("platinum"), Medal::None);
    EXPECT_EQ(Medals::Next(Medal::None), Medal::Bronze);
    EXPECT_EQ(Medals::Next(Medal::Gold), Medal::Author);
    // Nothing is above the author medal, so None here means the end of the ladder, although None
    // is also where the ladder starts.
    EXPECT_EQ(Medals::Next(Medal::Author), Medal::None);
}

TEST(MedalBadges, DifferInShapeAndLetterNotOnlyInColour) {
    std::set<std::string> shapes, letters;
    for (Medal m : {Medal::Bronze, Medal::Silver, Medal::Gold, Medal::Author}) {
        shapes.insert(Medals::Shape(m));
        letters.insert(Medals::Letter(m));
    }
    // A set drops duplicates, so four entries mean that no two medals share a shape; the same
    // holds for the letters.
    EXPECT_EQ(shapes.size(), 4u);
    EXPECT_EQ(letters.size(), 4u);
}

TEST(MedalClock, ShowsMinutesSecondsAndHundredths) {
    EXPECT_EQ(Medals::Clock(72.4), "1:12.40");
    EXPECT_EQ(Medals::Clock(68.15), "1:08.15");
    EXPECT_EQ(Medals::Clock(9.999), "0:10.00");
    // Rounding to hundredths has to come before the split into minutes and seconds: 59.996 becomes
    // 60.00 and carries into 1:00.00, where splitting first would show 0:60.00.
    EXPECT_EQ(Medals::Clock(59.996), "1:00.00");
    EXPECT_EQ(Medals::Clock(0), "0:00.00");
    EXPECT_EQ(Medals::Clock(-3), "0:00.00");
    // Infinity, like a negative time, is shown as zero instead of being converted to a number of
    // minutes.
    EXPECT_EQ(Medals::Clock(std::numeric_limits<double>::infinity()), "0:00.00");
    EXPECT_EQ(Medals::Clock(725.5), "12:05.50");
}

TEST(MedalsFromAuthor, TheAutopilotsRunEarnsTheAuthorMedalAndTheOthersFollowInOrder) {
    const MedalMargins margins;
    for (double t : {16.141, 27.3449, 36.0901, 40.0, 54.4449, 99.999, 181.27}) {
        MedalTimes m = Medals::FromAuthor(t, margins, std::nullopt);
        EXPECT_EQ(Medals::Earned(m, t), Medal::Author) << t;
        // The author time is the run rounded up to a hundredth, so it is less than 0.01 s above
        // it. Rounding to the nearest would turn 27.3449 into 27.34, and the autopilot would miss
        // its own medal. The 1e-9 allows for floating-point error.
        EXPECT_LT(m.author - t, 0.01 + 1e-9) << t;
        EXPECT_LE(m.author, m.gold);
        EXPECT_LE(m.gold, m.silver);
        EXPECT_LE(m.silver, m.bronze);
        // The medals are whole half seconds, at least their margin above the author time.
        for (auto [medal, share] :
             {std::pair{m.gold, margins.gold}, {m.silver, margins.silver}, {m.bronze, margins.bronze}}) {
            // Twice a multiple of a half is a whole number, so rounding it must change nothing.
            EXPECT_DOUBLE_EQ(medal * 2, std::round(medal * 2)) << t;
            EXPECT_GE(medal, m.author * (1 + share) - 1e-6) << t;
            // Together with the lower bound above, this pins the rounding: up to the next half
            // second and no further.
            EXPECT_LT(medal, m.author * (1 + share) + 0.5) << t;
        }
    }
    // The margins apply to the rounded author time, 36.1, and not to 36.0901. Each result then
    // goes up to a half second, so 43.32 becomes 43.5 and not 43.0.
    MedalTimes m = Medals::FromAuthor(36.0901, margins, std::nullopt);
    EXPECT_DOUBLE_EQ(m.author, 36.1);
    EXPECT_DOUBLE_EQ(m.gold, 39.0);  // 38.99
    EXPECT_DOUBLE_EQ(m.silver, 43.5);  // 43.32
    EXPECT_DOUBLE_EQ(m.bronze, 52.5);  // 52.35
}

TEST(MedalsFromAuthor, NoMedalIsAboveTheLevelsTimeLimit) {
    MedalTimes m = Medals::FromAuthor(36.0901, {}, 45.0);
    EXPECT_DOUBLE_EQ(m.gold, 39.0);
    EXPECT_DOUBLE_EQ(m.silver, 43.5);
    // Without a limit bronze would be 52.5, as in the test above; the limit of 45 cuts it, while
    // gold and silver are already below and stay.
    EXPECT_DOUBLE_EQ(m.bronze, 45.0);
    m = Medals::FromAuthor(36.0901, {}, 37.0);
    EXPECT_DOUBLE_EQ(m.author, 36.1);
    // A limit of 37 lies below gold's 39 and everything slower, so those medals end up sharing the
    // same time. The author time of 36.1 is under it and is left alone.
    EXPECT_DOUBLE_EQ(m.gold, 37.0);
    EXPECT_DOUBLE_EQ(m.bronze, 37.0);
}

struct MedalLineCase {
    // Empty when there is no time to show; the line then has only the medal to chase.
    std::optional<double> seconds;
    // The best medal from before this run. The next one to chase is above the better of this and
    // the medal just earned: 72.4 s with nothing held wins gold and points to author, and 85 s
    // with gold held earns bronze but still points to author.
    Medal held;
    const char* line;
};

TEST(MedalResultLine, ShowsTheMedalEarnedAndTheNextToChase) {
    const MedalTimes times{68.15, 72.5, 80, 90};
    const MedalLineCase cases[] = {
        {72.4, Medal::None, "GOLD 1:12.40 \u2014 next: AUTHOR 1:08.15"},
        {95, Medal::None, "NO MEDAL 1:35.00 \u2014 next: BRONZE 1:30.00"},
        {85, Medal::Bronze, "BRONZE 1:25.00 \u2014 next: SILVER 1:20.00"},
        // The medal to chase is the one above the best held, not above this run's.
        {85, Medal::Gold, "BRONZE 1:25.00 \u2014 next: AUTHOR 1:08.15"},
        {68, Medal::None, "AUTHOR 1:08.00 \u2014 every medal won"},
        {79, Medal::Author, "SILVER 1:19.00 \u2014 every medal won"},
        {std::nullopt, Medal::None, "next: BRONZE 1:30.00"},
        {std::nullopt, Medal::Silver, "next: GOLD 1:12.50"},
    };
    for (const MedalLineCase& c : cases) EXPECT_EQ(Medals::ResultLine(times, c.seconds, c.held), c.line);
}

// ---- the medal file --------------------------------------------------------------------------

const std::vector<MedalLevel> kMedalLevels = {{"01.json", std::nullopt}, {"02.json", 100.0}};

struct MedalFileCase {
    // Used as the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* file;  // the medal file's text
    const char* problem;  // a part of the one expected, or "" for none
    std::size_t good;  // entries read
};

// Each faulty row has a single fault, because the test expects exactly one problem. A bad entry
// costs only itself, so one of two is still read, while a stray level or badly ordered margins
// cost no entry. "Ordered" holds the edge cases that are allowed: author equal to gold at 50, and
// bronze exactly at the limit of 100.
const MedalFileCase kMedalFiles[] = {
    {"Ordered",
     R"({"levels": {"01.json": {"author": 36.09, "gold": 39, "silver": 43.5, "bronze": 52.5},
                    "02.json": {"author": 50, "gold": 50, "silver": 60, "bronze": 100}}})",
     "", 2},
    {"OutOfOrder",
     R"({"levels": {"01.json": {"author": 36.09, "gold": 44, "silver": 43.5, "bronze": 52.5},
                    "02.json": {"author": 50, "gold": 55, "silver": 60, "bronze": 70}}})",
     "01.json must have author 0:36.09 \u2264 gold 0:44.00 \u2264 silver 0:43.50", 1},
    {"AuthorAboveGold",
     R"({"levels": {"01.json": {"author": 40, "gold": 39, "silver": 43.5, "bronze": 52.5},
                    "02.json": {"author": 50, "gold": 55, "silver": 60, "bronze": 70}}})",
     "01.json must have author 0:40.00 \u2264 gold 0:39.00", 1},
    {"AboveTheLimit",
     R"({"levels": {"01.json": {"author": 36.09, "gold": 39, "silver": 43.5, "bronze": 52.5},
                    "02.json": {"author": 50, "gold": 55, "silver": 60, "bronze": 100.5}}})",
     "02.json bronze 1:40.50 is above the level's time limit of 1:40.00", 1},
    {"Missing", R"({"levels": {"02.json": {"author": 50, "gold": 55, "silver": 60, "bronze": 70}}})",
     "01.json has no medal times", 1},
    {"MissingAMedal",
     R"({"levels": {"01.json": {"author": 36.09, "gold": 39, "bronze": 52.5},
                    "02.json": {"author": 50, "gold": 55, "silver": 60, "bronze": 70}}})",
     "01.json needs \"silver\"", 1},
    {"NotSeconds",
     R"({"levels": {"01.json": {"author": "fast", "gold": 39, "silver": 43.5, "bronze": 52.5},
                    "02.json": {"author": 50, "gold": 55, "silver": 60, "bronze": 70}}})",
     "01.json \"author\" must be seconds", 1},
    {"Negative",
     R"({"levels": {"01.json": {"author": -1, "gold": 39, "silver": 43.5, "bronze": 52.5},
                    "02.json": {"author": 50, "gold": 55, "silver": 60, "bronze": 70}}})",
     "01.json \"author\" must be seconds", 1},
    {"NotAnObject",
     R"({"levels": {"01.json": [36, 39, 43, 52], "02.json": {"author": 50, "gold": 55, "silver": 60, "bronze": 70}}})",
     "01.json must be an object of medal times", 1},
    {"UnknownField",
     R"({"levels": {"01.json": {"author": 36, "gold": 39, "silver": 43.5, "bronze": 52.5, "platinum": 30},
                    "02.json": {"author": 50, "gold": 55, "silver": 60, "bronze": 70}}})",
     "01.json has an unknown field \"platinum\"", 1},
    {"NoSuchLevel",
     R"({"levels": {"01.json": {"author": 36.09, "gold": 39, "silver": 43.5, "bronze": 52.5},
                    "02.json": {"author": 50, "gold": 55, "silver": 60, "bronze": 70},
                    "03.json": {"author": 50, "gold": 55, "silver": 60, "bronze": 70}}})",
     "03.json is not a level of the list", 2},
    {"NoLevels", R"({"margins": {"gold": 0.1}})", "needs a \"levels\" object", 0},
    {"NotAFile", R"([1, 2, 3])", "needs a \"levels\" object", 0},
    {"MarginsOutOfOrder",
     R"({"margins": {"gold": 0.3, "silver": 0.2},
         "levels": {"01.json": {"author": 36.09, "gold": 39, "silver": 43.5, "bronze": 52.5},
                    "02.json": {"author": 50, "gold": 55, "silver": 60, "bronze": 70}}})",
     "the margins must grow from gold to silver to bronze", 2},
};

class MedalFile : public ::testing::TestWithParam<MedalFileCase> {};

TEST_P(MedalFile, IsCheckedAgainstTheLevels) {
    const MedalFileCase& c = GetParam();
    std::vector<std::string> problems;
    // This parse throws on broken syntax, so the rows have to be valid JSON and can be wrong only
    // in content.
    auto read = Medals::Parse(nlohmann::json::parse(c.file), "levels/gt/medals.json", kMedalLevels, problems);
    EXPECT_EQ(read.size(), c.good);
    if (std::string(c.problem).empty()) {
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    } else {
        // Fatal, because the checks below read the first problem and need one to exist.
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        EXPECT_THAT(problems.front(), HasSubstr("levels/gt/medals.json"));
        EXPECT_THAT(problems.front(), HasSubstr(c.problem));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MedalFile, ::testing::ValuesIn(kMedalFiles),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(MedalFileMargins, AreTheFilesOwnOrTheDefaults) {
    std::vector<std::string> problems;
    // Silver is left out on purpose: a missing margin takes its default without being reported as
    // a problem.
    MedalMargins m =
        Medals::ParseMargins(nlohmann::json::parse(R"({"margins": {"gold": 0.05, "bronze": 0.6}})"), "f", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_DOUBLE_EQ(m.gold, 0.05);
    EXPECT_DOUBLE_EQ(m.silver, MedalMargins{}.silver);
    EXPECT_DOUBLE_EQ(m.bronze, 0.6);
    m = Medals::ParseMargins(nlohmann::json::parse(R"({"margins": {"gold": -1}})"), "f", problems);
    // A margin out of range is replaced by the default, not moved to the nearest allowed value,
    // which would be 0 here.
    EXPECT_DOUBLE_EQ(m.gold, MedalMargins{}.gold);
    // The same list served the first call, which left it empty, so the one problem comes from the
    // second.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems.front(), HasSubstr("margin \"gold\" must be a share from 0 to 3"));
}

}  // namespace
}  // namespace vorn

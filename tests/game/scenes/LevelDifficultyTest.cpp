// A level's difficulty as the cards and the level table show it: a quarter point per element, half
// a point per jump, up to five for the pace a timed limit asks of the author time, a point per
// chance fewer than four; and the tiers the cards name it by.
#include <gtest/gtest.h>

#include "game/scenes/LevelDifficulty.h"

namespace vorn {
namespace {

// Four elements (a curve, a gap, a jump, a hurdle), two of them jumps, between straights.
LevelLayout FourElementLayout() {
    LevelLayout l;
    auto step = [&l](LayoutStepKind kind) -> LayoutStep& {
        l.steps.push_back({});
        l.steps.back().kind = kind;
        return l.steps.back();
    };
    step(LayoutStepKind::Straight).length = 40;
    LayoutStep& curve = step(LayoutStepKind::Curve);
    curve.angle = 90;
    curve.radius = 40;
    step(LayoutStepKind::Gap).length = 12;
    step(LayoutStepKind::Jump).length = 20;
    step(LayoutStepKind::Hurdle);
    step(LayoutStepKind::CheckPoint);  // a marker is no element
    step(LayoutStepKind::Straight).length = 40;
    return l;
}

struct LevelDifficultyCase {
    const char* what;
    bool timed;
    int limit;
    int chances;
    double author;
    double expected;
};

TEST(LevelDifficulty, SumsElementsJumpsPaceAndMissingChances) {
    LevelLayout layout = FourElementLayout();
    EXPECT_EQ(LevelDifficulty::Elements(layout), 4);
    EXPECT_EQ(LevelDifficulty::Jumps(layout), 2);
    const LevelDifficultyCase cases[] = {
        {"untimed, four chances", false, 0, 4, 40, 2.0},
        {"half the limit", true, 80, 4, 40, 4.5},
        {"a limit under the author time counts five at most", true, 30, 2, 40, 9.0},
        {"no medal times yet: no pace", true, 80, 0, 0, 6.0},
        {"timed without a limit", true, 0, 3, 40, 3.0},
        {"more chances than four take nothing off", false, 0, 5, 40, 2.0},
    };
    for (const LevelDifficultyCase& c : cases) {
        Gameplay_Level_Props props;
        props.isTimeBased = c.timed;
        props.timeInSeconds = c.limit;
        props.survivalChances = c.chances;
        EXPECT_DOUBLE_EQ(LevelDifficulty::Of(layout, props, c.author), c.expected) << c.what;
    }
}

TEST(LevelDifficulty, TiersHaveAWordAndACountOfPipsEach) {
    struct {
        double difficulty;
        const char* label;
        int pips;
    } const cases[] = {{0, "EASY 0.0", 1},      {2.94, "EASY 2.9", 1},    {3, "MEDIUM 3.0", 2},
                       {8.94, "HARD 8.9", 3},   {9, "EXPERT 9.0", 4},     {11.9, "EXPERT 11.9", 4},
                       {12, "EXTREME 12.0", 5}, {19.5, "EXTREME 19.5", 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(LevelDifficulty::Label(c.difficulty), c.label);
        EXPECT_EQ(LevelDifficulty::TierOf(c.difficulty).pips, c.pips) << c.label;
    }
}

}  // namespace
}  // namespace vorn

// The HUD's measures: progress along a racing line that never falls back over a circuit's
// finish, the time gaps, and the texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "game/gameplay/GameplayFixture.h"
#include "game/gameplay/LevelHud.h"
#include "game/gameplay/RacingLine.h"

namespace vorn {
namespace {

class LevelHudTest : public test::GameplayFixture {
protected:
    // A closed line of `n` points 5 units apart down +z.
    RacingLine& Line(int n) {
        auto* line = GameObject::Create("line").AddComponent<RacingLine>();
        line->closed = true;
        for (int i = 0; i < n; ++i) {
            RacingLinePoint p;
            p.position = {0, 0, 5.0f * static_cast<float>(i)};
            line->points.push_back(p);
        }
        return *line;
    }
};

TEST_F(LevelHudTest, ProgressFollowsTheCarAndNeverWrapsOverTheFinish) {
    RacingLine& line = Line(41);  // 0 .. 200
    auto along = TrackProgress::Measure(line);
    TrackProgress p;
    p.Place(line, along, {0, 0, 12}, 0);
    EXPECT_NEAR(p.distance(), 12, 1e-3);
    for (float z = 12; z <= 199; z += 2) p.Follow(line, along, {0.5f, 0, z}, z / 10);
    EXPECT_NEAR(p.distance(), 198, 0.1);
    // Past the last point, nearer to the first again: a circuit's finish line is its start.
    p.Follow(line, along, {0, 0, 203}, 21);
    p.Follow(line, along, {0, 0, 1}, 21.1);
    EXPECT_GE(p.distance(), 198);
    EXPECT_EQ(p.farthest(), 40);
    // When each point was first reached gives the gaps.
    EXPECT_NEAR(p.ReachedAt(20), 10.0, 0.25);
    EXPECT_LT(p.ReachedAt(1), 0) << "behind the start: never driven";
}

TEST_F(LevelHudTest, ACarFarBelowTheTrackReachesNothing) {
    RacingLine& line = Line(41);
    auto along = TrackProgress::Measure(line);
    TrackProgress p;
    p.Place(line, along, {0, 0, 20}, 0);
    p.Follow(line, along, {0, 0, 30}, 1);
    // Fallen into the dead zone under the far end of the track, then revived at the start.
    p.Follow(line, along, {0, -60, 190}, 2);
    EXPECT_NEAR(p.distance(), 30, 0.1);
    p.Place(line, along, {0, -60, 190}, 2.5);
    EXPECT_NEAR(p.distance(), 30, 0.1);
    p.Follow(line, along, {0, 0, 21}, 3);
    p.Follow(line, along, {0, 0, 35}, 4);
    EXPECT_NEAR(p.distance(), 35, 0.1);
}

TEST_F(LevelHudTest, TextsOfPositionsTimesAndClocks) {
    struct Case {
        int n;
        const char* shows;
    };
    for (Case c : {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"}, Case{12, "12th"},
                   Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"}})
        EXPECT_EQ(LevelHud::Ordinal(c.n), c.shows);
    EXPECT_EQ(LevelHud::Seconds(1.44), "1.4 s");
    EXPECT_EQ(LevelHud::Seconds(-3), "0.0 s");
    EXPECT_EQ(LevelHud::Clock(61.9), "01 : 01");
    EXPECT_EQ(LevelHud::Clock(0), "00 : 00");
}

// The gaps and the clock are written by hand each frame: they read as printf writes them, the
// halves of a tenth included (a gap is a count of 1/60 s frames, so a sixth of them end in one).
TEST_F(LevelHudTest, GapsAndClocksReadAsPrintfWritesThem) {
    auto printed = [](const char* format, auto... values) {
        char buf[64];
        std::snprintf(buf, sizeof buf, format, values...);
        return std::string(buf);
    };
    std::vector<double> gaps = {0, 0.05, 0.15, 0.25, 0.35, 0.45, 0.95, 0.999, 9.95, 99.95, 1234.55, 1e9, 3.6e14};
    for (int k = 0; k < 2000; ++k) gaps.push_back(k / 60.0);
    for (int k = 0; k < 2000; ++k) gaps.push_back(k / 300.0);  // frames in slow motion
    for (double t = 0, now = 0; t < 400; ++t) gaps.push_back((now += 1.0 / 60) - t / 61);
    for (double g : gaps) EXPECT_EQ(LevelHud::Seconds(g), printed("%.1f s", g)) << g;
    EXPECT_EQ(LevelHud::Seconds(std::numeric_limits<double>::infinity()), "inf s");
    for (double c : {0.0, 0.99, 59.5, 60.0, 61.9, 599.0, 3599.99, 5999.0, 7000.0}) {
        const int whole = static_cast<int>(std::min(c, 5999.0));
        EXPECT_EQ(LevelHud::Clock(c), printed("%02d : %02d", whole / 60, whole % 60)) << c;
    }
}

TEST_F(LevelHudTest, WithoutALineOrOpponentsTheirReadOutsStayHidden) {
    Play(2, 0, [](Gameplay_Level_Props& l, int) { l.survivalChances = 3; });
    auto* hud = GameObject::Create("hud").AddComponent<LevelHud>();
    hud->controller = gc;
    hud->chancesLeft = Label("chancesLeft");
    hud->elapsedTime = Label("elapsedTime");
    hud->progressGroup = Panel("progressGroup");
    hud->raceGroup = Panel("raceGroup");
    hud->progressGroup->SetActive(true);
    gc->StartPlaying();
    Advance(2.05);
    EXPECT_EQ(hud->chancesLeft->text, "3");
    EXPECT_EQ(hud->elapsedTime->text, "00 : 02");
    EXPECT_FALSE(Shown(hud->progressGroup));
    EXPECT_FALSE(Shown(hud->raceGroup));
    gc->PauseGame();
    Advance(3);
    EXPECT_EQ(hud->elapsedTime->text, "00 : 02") << "a pause is not driving";
}

}  // namespace
}  // namespace vorn

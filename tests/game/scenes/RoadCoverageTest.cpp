// The check that a racing line lies on road that is there to drive on and drawn to be seen: it
// passes a track of every curved piece, and finds a piece that collides but draws nothing (as the
// banked curves, spirals and twists once did) and a line that leaves the road; a jump's gap is not
// road by its own definition.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/TrackBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/RacingLine.h"
#include "game/scenes/RoadCoverage.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

class RoadCoverageTest : public test::SceneFixture {
protected:
    // A track of every kind of curved piece, with a jump, and its centre line as the racing line.
    struct Laid {
        GameObject* root;
        RacingLine* line;
        GameObject* curve;
    };
    static Laid Lay() {
        TrackBuilder track("Track");
        TrackBuilder* t = &track;
        t->Straight(20);
        t->Turn(25, 60);
        GameObject& curve = t->Curve(30, -90, 0, 12);  // a banked bend
        t->Curve(24, 360, 10, 8);  // a spiral
        t->Twist(40, 25);
        t->Ramp(10, 2);
        std::size_t lip = t->centreLine().size();
        t->Gap(12, 2);
        t->Straight(30);
        auto* line = t->root().AddComponent<RacingLine>();
        const auto& c = t->centreLine();
        for (std::size_t i = 0; i < c.size(); ++i) {
            RacingLinePoint p;
            p.position = c[i];
            // The builder's line jumps from the lip to the landing: that point ends the flight.
            p.kind = i == lip ? RacingLineKind::Air : RacingLineKind::Road;
            line->points.push_back(p);
        }
        return {&t->root(), line, &curve};
    }
    std::vector<std::string> Check(const Laid& l) {
        std::vector<std::string> problems;
        RoadCoverage::Check(*l.line, *l.root, "test", problems);
        return problems;
    }
};

TEST_F(RoadCoverageTest, EveryCurvedPieceIsDrawnWhereItCollides) {
    Laid l = Lay();
    auto problems = Check(l);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(RoadCoverageTest, APieceThatCollidesButDrawsNothingIsFound) {
    Laid l = Lay();
    Destroy(l.curve->GetComponent<MeshRenderer>());
    Destroy(l.curve->GetComponent<MeshFilter>());
    Frame();
    auto problems = Check(l);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no road is drawn under the racing line"), std::string::npos) << problems[0];
}

TEST_F(RoadCoverageTest, ALineOffTheRoadIsFoundOncePerStretch) {
    Laid l = Lay();
    // Beyond the edge of the first straight (width 10) for a stretch of it.
    for (auto& p : l.line->points)
        if (p.position.z > 5 && p.position.z < 15 && std::abs(p.position.x) < 1e-3f) p.position.x = 6;
    auto problems = Check(l);
    ASSERT_EQ(problems.size(), 2u);  // neither collider nor drawn road there, each reported once
    EXPECT_NE(problems[0].find("leaves the road's colliders"), std::string::npos) << problems[0];
}

TEST_F(RoadCoverageTest, TheGapOfAJumpIsNotRoad) {
    Laid l = Lay();
    for (auto& p : l.line->points) p.kind = RacingLineKind::Road;  // as if the gap were meant as road
    auto problems = Check(l);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("leaves the road's colliders"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace vorn

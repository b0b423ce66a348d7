// The track builder: where its pieces are and which way their driving sides face.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TrackBuilder.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

class TrackBuilderTest : public test::SceneFixture {
protected:
    // Height of the road straight below a point, or NaN.
    static float RoadAt(float x, float z) {
        RaycastHit hit;
        if (!Physics::Raycast({x, 100, z}, {0, -1, 0}, hit)) return std::numeric_limits<float>::quiet_NaN();
        return hit.point.y;
    }
};

TEST_F(TrackBuilderTest, CursorPiecesJoinUpEndToEnd) {
    TrackBuilder t;
    t.At({0, 0, 0});
    GameObject& straight = t.Straight(20);
    EXPECT_EQ(straight.name, "Straight_0");
    EXPECT_NEAR(RoadAt(0, 10), 0, 1e-4);
    EXPECT_NEAR(RoadAt(4.9f, 10), 0, 1e-4);  // width 10
    EXPECT_TRUE(std::isnan(RoadAt(5.1f, 10)));

    t.Ramp(20, 5);
    EXPECT_NEAR(RoadAt(0, 30), 2.5f, 0.05);
    EXPECT_EQ(t.cursor(), glm::vec3(0, 5, 40));
    t.Gap(10);
    EXPECT_TRUE(std::isnan(RoadAt(0, 45)));
    t.Straight(10);
    EXPECT_NEAR(RoadAt(0, 55), 5, 1e-4);

    t.Turn(20, 90);  // right, onto +x
    EXPECT_NEAR(t.heading(), 90, 1e-4);
    EXPECT_NEAR(t.cursor().x, 20, 1e-3);
    EXPECT_NEAR(t.cursor().z, 80, 1e-3);
    EXPECT_NEAR(RoadAt(20 - 20 * std::cos(glm::radians(45.0f)), 60 + 20 * std::sin(glm::radians(45.0f))), 5, 1e-3);
    t.Turn(20, -90);  // and left again
    EXPECT_NEAR(t.heading(), 0, 1e-4);

    // The centre line runs through the pieces in order, gaps aside.
    const auto& line = t.centreLine();
    ASSERT_GT(line.size(), 10u);
    EXPECT_EQ(line.front(), glm::vec3(0, 0, 0));
    EXPECT_NEAR(glm::distance(line.back(), t.cursor()), 0, 1e-3);
    for (std::size_t i = 1; i < line.size(); ++i) EXPECT_LE(glm::distance(line[i - 1], line[i]), 10.01f);
}

TEST_F(TrackBuilderTest, LoopsFaceInwardAndLeaveShiftedAndDropped) {
    TrackBuilder t;
    t.At({0, 0, 0});
    t.Loop(8, 20);
    // From the loop's centre, a ray up hits the road's inside near the top.
    RaycastHit hit;
    glm::vec3 mid = t.centreLine()[t.centreLine().size() / 2];
    ASSERT_TRUE(Physics::Raycast(mid - glm::vec3(0, 10, 0), {0, 1, 0}, hit, 20));
    EXPECT_LT(hit.normal.y, -0.9f);
    EXPECT_GT(mid.y, 8 * 3);  // about 3.4 radii high
    glm::vec3 out = t.cursor();
    EXPECT_NEAR(out.y, 0, 1e-4);
    EXPECT_GT(out.x, 10);  // to the right
    EXPECT_NEAR(t.heading(), 0, 1e-4);

    TrackBuilder dropped("Dropped");
    dropped.At({100, 10, 0}).Loop(8, 0, 6);
    EXPECT_NEAR(dropped.cursor().y, 4, 1e-4);
    EXPECT_NEAR(dropped.cursor().x, 100, 1e-3);
}

// A half-pipe's cross-section: flat across the road's width, then a quarter circle of the wall's
// radius up to a vertical rim, its surface facing the road; one wall only where asked.
TEST_F(TrackBuilderTest, HalfPipeWallsCurveUpFromTheRoadsEdges) {
    TrackBuilder t;
    t.At({0, 0, 0}).HalfPipe(40, 4, true, false);
    EXPECT_NEAR(RoadAt(0, 20), 0, 1e-3);
    EXPECT_NEAR(RoadAt(4.9f, 20), 0, 1e-3);
    EXPECT_TRUE(std::isnan(RoadAt(5.5f, 20))) << "no wall on the right";
    // On the left wall, 2 units out from the edge: a circle of radius 4 centred 4 over the edge.
    float h = 4 - std::sqrt(16.0f - 4.0f);
    EXPECT_NEAR(RoadAt(-7, 20), h, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-7, 10, 20}, {0, -1, 0}, hit));
    EXPECT_GT(hit.normal.x, 0.3f) << "faces the road";
    // Near the rim the wall stands almost upright: a ray across the road meets it.
    ASSERT_TRUE(Physics::Raycast({0, 3.5f, 20}, {-1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, -5 - std::sqrt(16.0f - 0.25f), 0.1f);
    EXPECT_NEAR(t.cursor().z, 40, 1e-3);

    // Round a bend: the arc is the length, the wall on the outside.
    TrackBuilder bend("Bend");
    bend.At({100, 0, 0}).HalfPipe(glm::pi<float>() * 20, 5, true, false, 90);  // radius 40
    EXPECT_NEAR(bend.heading(), 90, 1e-3);
    EXPECT_NEAR(bend.cursor().x, 140, 0.05f);
    EXPECT_NEAR(bend.cursor().z, 40, 0.05f);
}

TEST_F(TrackBuilderTest, ABeamIsOnlyAsWideAsItsWidth) {
    TrackBuilder t;
    t.At({0, 0, 0}).Straight(10);
    t.Beam(30, 4);
    EXPECT_NEAR(RoadAt(1.9f, 25), 0, 1e-4);
    EXPECT_TRUE(std::isnan(RoadAt(2.1f, 25)));
    EXPECT_EQ(t.width, 10) << "the road after it keeps its own width";
    t.Straight(10);
    EXPECT_NEAR(RoadAt(4.9f, 45), 0, 1e-4);
}

TEST_F(TrackBuilderTest, BlocksWallsAndTaggedTriggers) {
    TrackBuilder t("Level");
    t.At({0, 0, 0}).Straight(30);
    GameObject& zone = t.Trigger({10, 4, 2}, "Finish");
    EXPECT_EQ(zone.tag, "Finish");
    EXPECT_TRUE(zone.GetComponent<BoxCollider>()->isTrigger);
    EXPECT_NEAR(zone.transform().position().y, 2, 1e-4);
    GameObject& named = t.TriggerBox({0, -10, 15}, {40, 2, 40}, "DeadZone", "deadZone_0");
    EXPECT_EQ(named.name, "deadZone_0");
    GameObject& wall = t.Wall({-5, 0, 0}, {-5, 0, 30}, 2, 0.5f, "Hurdle");
    EXPECT_EQ(wall.tag, "Hurdle");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 15}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject(), &wall);
    EXPECT_NEAR(hit.point.x, -4.75f, 1e-3);
    EXPECT_EQ(wall.transform().parent(), &t.root().transform());
}

}  // namespace
}  // namespace vorn

// Procedural meshes and the track path they are built along.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/ext/matrix_transform.hpp>

#include "engine/render/MeshGenerator.h"
#include "engine/render/TrackPath.h"

namespace vorn {
namespace {

// Every triangle faces away from the point inside (the shape is seen from outside).
bool FacesOutward(const Mesh& m, glm::vec3 inside) {
    // Three indices make one triangle, so the index count has to be a multiple of three. Callers
    // check IsValid first, which also makes the vertex lookups below sound.
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        glm::vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
        // The normal comes from the order of the corners and not from the stored normals, so this
        // tests the winding.
        glm::vec3 n = glm::cross(b - a, c - a);
        // A triangle with no area has no direction to judge, so it is passed over.
        if (glm::length(n) < 1e-7f) continue;
        // The line from the inside point to the triangle's middle must run the same way as the
        // normal. That holds for a convex shape and a point within it. The small negative limit
        // allows for rounding when the two are almost at right angles.
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < -1e-5f) return false;
    }
    return true;
}

// One generator call with what it should give. make is a function, so the mesh is built when the
// test runs and not when the cases are registered. inside must lie within the shape for
// FacesOutward to mean anything, and min and max are the expected bounds.
struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 inside;
    glm::vec3 min, max;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, AreValidClosedAndFaceOutward) {
    auto mesh = GetParam().make();
    std::string why;
    // Stops here on a broken mesh, since FacesOutward looks up vertices by index without checking.
    ASSERT_TRUE(mesh->IsValid(&why)) << why;
    EXPECT_GT(mesh->triangleCount(), 0u);
    EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
    EXPECT_TRUE(FacesOutward(*mesh, GetParam().inside));
    Bounds b = mesh->bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], GetParam().min[i], 1e-3f) << "axis " << i;
        EXPECT_NEAR(b.max[i], GetParam().max[i], 1e-3f) << "axis " << i;
    }
}

// The last argument names each test after its case. GoogleTest wants such names unique and made of
// letters and digits, hence "badBox" without a space.
INSTANTIATE_TEST_SUITE_P(
    Generators, Shapes,
    ::testing::Values(
        ShapeCase{"box",
                  [] {
                      // Three different sizes, so that swapped axes would show: the half sizes are
                      // 1, 2 and 3.
                      return MeshGenerator::Box({2, 4, 6});
                  },
                  {0, 0, 0},
                  {-1, -2, -3},
                  {1, 2, 3}},
        ShapeCase{"wedge",
                  [] {
                      // The wedge's base lies at y 0, so the origin would be on its bottom face.
                      // The inside point is therefore raised, and moved towards the +z end where
                      // there is more height.
                      return MeshGenerator::Wedge({2, 1, 4});
                  },
                  {0, 0.3f, 0.8f},
                  {-1, 0, -2},
                  {1, 1, 2}},
        ShapeCase{"cylinder", [] { return MeshGenerator::Cylinder(1, 2, 16); }, {0, 0, 0}, {-1, -1, -1}, {1, 1, 1}},
        ShapeCase{"wheel",
                  [] { return MeshGenerator::Wheel(0.5f, 0.4f, 16); },
                  {0, 0, 0},
                  {-0.2f, -0.5f, -0.5f},
                  {0.2f, 0.5f, 0.5f}},
        ShapeCase{"cone", [] { return MeshGenerator::Cone(1, 2, 12); }, {0, 0.5f, 0}, {-1, 0, -1}, {1, 2, 1}},
        ShapeCase{"sphere", [] { return MeshGenerator::Sphere(2, 16, 12); }, {0, 0, 0}, {-2, -2, -2}, {2, 2, 2}},
        // Bad sizes become 1 rather than an empty mesh.
        ShapeCase{"badBox",
                  [] {
                      // One negative size, one that is not a number and one zero. Each becomes 1,
                      // giving bounds of 0.5 either way.
                      return MeshGenerator::Box({-1, NAN, 0});
                  },
                  {0, 0, 0},
                  {-0.5f, -0.5f, -0.5f},
                  {0.5f, 0.5f, 0.5f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MeshGenerator, UncappedCylinderAndConeKeepOnlyTheirSides) {
    auto cylinder = MeshGenerator::Cylinder(1, 2, 8, glm::vec4(1), false);
    auto cone = MeshGenerator::Cone(1, 2, 8, glm::vec4(1), false);
    for (const auto& mesh : {cylinder, cone}) {
        ASSERT_TRUE(mesh->IsValid());
        EXPECT_GT(mesh->triangleCount(), 0u);
        // A cone's sides lean upwards and a cylinder's are level, so a normal pointing down can
        // only belong to a base.
        for (const glm::vec3& n : mesh->normals) EXPECT_GE(n.y, -1e-5f) << mesh->name << " keeps a face turned down";
    }
    // The check above would let a top cap through, as its normals point up. A cylinder's sides
    // have no vertical part at all, so this catches either end.
    for (const glm::vec3& n : cylinder->normals) EXPECT_NEAR(n.y, 0, 1e-5f) << "an uncapped cylinder keeps an end";
    // With the same eight segments, the difference in count is the base.
    EXPECT_LT(cone->triangleCount(), MeshGenerator::Cone(1, 2, 8)->triangleCount());
}

// How level art builds a field of props: the first piece opens a sub-mesh, the rest extend it,
// and every per-vertex array stays as long as the vertices however the pieces differ.
TEST(Mesh, ManyAppendsIntoOneSubMeshKeepTheArraysAligned) {
    auto floor = MeshGenerator::Plane(10, 10);
    Mesh field;
    // The floor takes the first sub-mesh, so the fifty pieces below should add exactly one more.
    field.Append(*floor, glm::mat4(1), true);
    Mesh bare;  // positions only
    bare.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    bare.indices = {0, 1, 2};
    for (int i = 0; i < 50; ++i) {
        glm::mat4 at = glm::translate(glm::mat4(1), glm::vec3(static_cast<float>(i), 0, 0));
        // Even steps add a cone and odd steps the bare triangle, so the arrays must be padded
        // again and again. Only step 0 opens a new sub-mesh.
        field.Append(i % 2 ? bare : *MeshGenerator::Cone(1, 2, 5, {1, 0, 0, 1}, false), at, i == 0);
    }
    std::string why;
    ASSERT_TRUE(field.IsValid(&why)) << why;
    EXPECT_EQ(field.subMeshCount(), 2u);
    // The second sub-mesh must run to the very end of the indices, which shows that the later
    // pieces extended it.
    EXPECT_EQ(field.GetSubMesh(1).firstIndex + field.GetSubMesh(1).indexCount, field.indices.size());
    EXPECT_EQ(field.colors.size(), field.vertices.size());
    EXPECT_EQ(field.uv.size(), field.vertices.size());
    EXPECT_TRUE(field.normals.empty()) << "a piece without normals leaves the whole mesh to compute them";
    // The last piece is step 49, an odd one, so the final colour is padding.
    EXPECT_EQ(field.colors.back(), glm::vec4(1)) << "a piece without colours is padded white";
    // The bare triangle of step 49 reaches x 49 + 1 = 50; the last cone, at 48 with radius 1,
    // stops at 49.
    EXPECT_NEAR(field.bounds().max.x, 50.0f, 1e-4f);
}

TEST(Mesh, AppendMovesTheTrianglesAndKeepsThemOutward) {
    Mesh merged;
    merged.Append(*MeshGenerator::Box({1, 1, 1}), glm::mat4(1), true);
    // Scaling one axis by -1 reverses the winding of each triangle, so Append has to turn the
    // corner order back.
    glm::mat4 mirror = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
    // Column 3 of the matrix is the translation, so the mirrored copy is centred on x 10 and ends
    // at 10.5.
    mirror[3] = glm::vec4(10, 0, 0, 1);
    merged.Append(*MeshGenerator::Box({1, 1, 1}), mirror, true);
    ASSERT_TRUE(merged.IsValid());
    EXPECT_EQ(merged.subMeshCount(), 2u);
    // A box has 6 faces of 2 triangles, so 36 indices, and 4 vertices to a face, so 24 vertices.
    EXPECT_EQ(merged.GetSubMesh(1).firstIndex, 36u);
    Mesh second;
    second.vertices.assign(merged.vertices.begin() + 24, merged.vertices.end());
    // The copy's indices count from the start of the merged mesh. Taking off the first box's 24
    // vertices makes them fit the cut-out array.
    for (std::size_t i = 36; i < merged.indices.size(); ++i) second.indices.push_back(merged.indices[i] - 24);
    EXPECT_TRUE(FacesOutward(second, {10, 0, 0})) << "a mirrored copy must not turn inside out";
    EXPECT_NEAR(merged.bounds().max.x, 10.5f, 1e-4f);
}

TEST(Mesh, RefusesBrokenArrays) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // With three vertices the valid indices are 0 to 2, so 3 is one too far.
    m.indices = {0, 1, 3};
    std::string why;
    EXPECT_FALSE(m.IsValid(&why));
    EXPECT_EQ(why, "an index names no vertex");
    // The index is mended first, so the next refusal can only come from having one colour for
    // three vertices.
    m.indices = {0, 1, 2};
    m.colors = {glm::vec4(1)};
    EXPECT_FALSE(m.IsValid(&why));
    EXPECT_EQ(why, "colours do not match the vertices");
}

TEST(TrackPath, StraightsAndCurvesLandWhereTheyShould) {
    TrackPath p({0, 0, 0}, 0, 10);
    p.Straight(20);
    EXPECT_NEAR(p.end().position.z, 20, 1e-3f);
    // The straight ends at z 20. A quarter circle of radius 10 to the right adds 10 to both x and
    // z, giving (10, 30) and a heading of +x. Its arc is about 15.7 long, so the path measures
    // about 35.7.
    p.Curve(90, 10);  // a right-hand quarter circle
    EXPECT_NEAR(p.end().position.x, 10, 0.05f);
    EXPECT_NEAR(p.end().position.z, 30, 0.05f);
    EXPECT_NEAR(p.end().forward.x, 1, 1e-3f);
    EXPECT_NEAR(p.length(), 20 + 10 * 3.14159265f / 2, 1e-2f);
}

TEST(TrackPath, RampsClimbAndEndLevel) {
    TrackPath p;
    p.Ramp(30, 5);
    EXPECT_NEAR(p.end().position.y, 5, 0.05f);
    EXPECT_NEAR(p.end().forward.y, 0, 1e-3f);
    p.Pitch(20, 10);
    // The forward vector has length 1, so the arcsine of its y is the slope's angle.
    EXPECT_NEAR(std::asin(p.end().forward.y), glm::radians(20.0f), 1e-3f);
}

TEST(TrackPath, LoopsComeBackBesideTheirStart) {
    TrackPath p;
    p.Loop(10, 14);
    EXPECT_NEAR(p.end().position.y, 0, 0.1f);
    EXPECT_NEAR(p.end().position.z, 0, 0.1f);
    // The second argument of Loop is the sideways shift: the road comes back at the start's height
    // and z, but 14 to the right.
    EXPECT_NEAR(p.end().position.x, 14, 0.1f);
    EXPECT_NEAR(p.end().forward.z, 1, 1e-3f);
    // Half way round the road is upside down.
    const auto strip = p.Strips().front();
    EXPECT_LT(strip[strip.size() / 2].up.y, -0.9f);
}

TEST(TrackPath, SpiralsClimbAndBanksTiltTheRoad) {
    TrackPath p;
    // A full turn of 360 degrees ends above its start, 12 higher, so the distance in x and z
    // should be close to nothing.
    p.Spiral(360, 20, 12);
    EXPECT_NEAR(p.end().position.y, 12, 0.05f);
    EXPECT_NEAR(glm::length(glm::vec2(p.end().position.x, p.end().position.z)), 0, 0.3f);
    // After the full turn the road heads along +z again, so its right side is +x. A bank of 30
    // degrees then gives the up vector an x of 0.5.
    p.Bank(30, 10);
    // Right side down: the surface's normal leans to the right.
    EXPECT_NEAR(p.end().up.x, std::sin(glm::radians(30.0f)), 1e-3f);
}

TEST(TrackPath, GapsSplitTheRoadIntoStrips) {
    TrackPath p;
    // The gap counts towards the length, 10 + 15 + 10 = 35, and the second strip starts at 25.
    // Gaps of zero and below add neither length nor a further strip.
    p.Straight(10).Gap(15).Straight(10).Gap(0).Gap(-3);
    auto strips = p.Strips();
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_NEAR(strips[1].front().position.z, 25, 1e-3f);
    EXPECT_NEAR(p.length(), 35, 1e-3f);
    auto mesh = MeshGenerator::TrackStrip(p);
    ASSERT_TRUE(mesh->IsValid());
    // Nothing is drawn in the gap.
    for (auto& v : mesh->vertices) EXPECT_FALSE(v.z > 10.01f && v.z < 24.99f) << v.z;
}

TEST(TrackPath, BadValuesChangeNothing) {
    TrackPath p;
    // Each call is given a value it has to refuse, so the path stays empty and the width keeps its
    // default of 12.
    p.Straight(NAN).Curve(INFINITY, 3).Straight(-4).Bank(NAN, 3).SetWidth(-2);
    EXPECT_EQ(p.length(), 0);
    EXPECT_EQ(p.end().width, 12);
    EXPECT_TRUE(p.Strips().empty());
}

TEST(TrackStrip, HasCurbsInTwoColoursAndARoadFacingUp) {
    TrackPath p;
    p.Straight(40);
    TrackStripStyle style;
    auto mesh = MeshGenerator::TrackStrip(p, style);
    ASSERT_TRUE(mesh->IsValid());
    bool a = false, b = false;
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        // Picks the tops of the curbs: normals pointing up leave out the sides, and with a half
        // width of 6, anything past 5.2 lies at the road's edge.
        if (mesh->normals[i].y > 0.99f && std::abs(mesh->vertices[i].x) > 5.2f) {
            a = a || mesh->colors[i] == style.curbA;
            b = b || mesh->colors[i] == style.curbB;
        }
    }
    // Both colours have to turn up, as the curbs change between them along the road.
    EXPECT_TRUE(a && b);
    Bounds bounds = mesh->bounds();
    EXPECT_NEAR(bounds.min.x, -6, 1e-3f);
    EXPECT_NEAR(bounds.max.x, 6, 1e-3f);
    // The path marks the road's surface, so the slab hangs below it and its underside is at minus
    // the thickness.
    EXPECT_NEAR(bounds.min.y, -style.thickness, 1e-3f);
}

}  // namespace
}  // namespace vorn

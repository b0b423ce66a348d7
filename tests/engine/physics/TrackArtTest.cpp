// What track builder pieces look like: every road piece, prop zone and block draws from the
// builder, dead zones do not, and the road lies on the collider's top.
#include <gtest/gtest.h>

#include "engine/physics/TrackBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Spin.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

// These tests build pieces through a TrackBuilder and then look at the scene objects it hands
// back: which mesh the filter holds, how many renderers hang below the object and which materials
// they use. Settings such as width, thickness, withArt and art.groundY are written before the
// piece they should affect is built. Sizes are read from mesh bounds, which are in the piece's own
// frame, so world heights need the transform added.
class TrackArtTest : public test::SceneFixture {
protected:
    // Null stands both for a missing filter and for a filter without a mesh, so one check in the
    // caller covers the two. The pointer is borrowed: the filter's shared mesh keeps it alive.
    static const Mesh* MeshOf(GameObject& o) {
        auto* f = o.GetComponent<MeshFilter>();
        return f && f->sharedMesh ? f->sharedMesh.get() : nullptr;
    }
    // Counts the object's own renderer and those of its children. Passing true takes in inactive
    // objects too, so a hidden piece of art cannot pass for none.
    static std::size_t Renderers(GameObject& o) { return o.GetComponentsInChildren<MeshRenderer>(true).size(); }
};

TEST_F(TrackArtTest, RoadPiecesDrawValidMeshes) {
    TrackBuilder t("Track");
    // A braced list is evaluated from left to right, so the builder lays these pieces one after
    // another in the order written.
    GameObject* pieces[] = {&t.Straight(20),
                            &t.Ramp(12, 3),
                            &t.Turn(20, 90),
                            &t.Loop(10, 22),
                            &t.Beam(20, 4),
                            &t.Platform(12),
                            &t.HalfPipe(30, 5, true, true)};
    for (GameObject* p : pieces) {
        const Mesh* m = MeshOf(*p);
        ASSERT_NE(m, nullptr) << p->name;
        std::string why;
        EXPECT_TRUE(m->IsValid(&why)) << p->name << ": " << why;
        // A plain box has 12 triangles, so more than 20 means the piece has a shape of its own.
        EXPECT_GT(m->triangleCount(), 20u) << p->name;
        ASSERT_TRUE(p->GetComponent<MeshRenderer>());
        EXPECT_FALSE(p->GetComponent<MeshRenderer>()->materials.empty());
    }
}

TEST_F(TrackArtTest, AStraightsRoadSitsOnItsColliderAcrossItsWidth) {
    TrackBuilder t("Track");
    // Width 12, thickness 1 and length 30 give the half sizes 6, 0.5 and 15 expected below.
    t.width = 12;
    t.thickness = 1;
    GameObject& s = t.Straight(30);
    Bounds b = MeshOf(s)->bounds();  // in the piece's frame: centred, top of the slab at +0.5
    EXPECT_NEAR(b.min.x, -6, 1e-3);
    EXPECT_NEAR(b.max.x, 6, 1e-3);
    EXPECT_NEAR(b.min.y, -0.5f, 1e-3);
    EXPECT_NEAR(b.max.y, 0.5f + t.art.road.curbHeight, 1e-3);  // curbs stand a little proud
    EXPECT_NEAR(b.min.z, -15, 1e-3);
    EXPECT_NEAR(b.max.z, 15, 1e-3);
}

TEST_F(TrackArtTest, HalfPipeWallsAndSwingsDraw) {
    TrackBuilder t("Track");
    GameObject& pipe = t.HalfPipe(30, 5, true, true);
    // The walls are child objects with meshes of their own, so they are looked up by name under
    // the pipe.
    for (const char* wall : {"WallLeft", "WallRight"}) {
        Transform* w = pipe.transform().Find(wall);
        ASSERT_NE(w, nullptr) << wall;
        const Mesh* m = MeshOf(w->gameObject());
        ASSERT_NE(m, nullptr);
        std::string why;
        EXPECT_TRUE(m->IsValid(&why)) << why;
        EXPECT_GT(m->bounds().max.y, 4) << "up to the rim";
    }
    GameObject& pivot = GameObject::Create("Swing");
    // The head is a child of the pivot, so counting from the pivot includes it.
    GameObject& head = GameObject::Create("Head", &pivot.transform());
    t.art.SwingArm(pivot, head, 6, {2, 2, 2}, true);
    EXPECT_TRUE(head.GetComponent<MeshRenderer>());
    EXPECT_GE(Renderers(pivot), 3u);  // rod, hub and head
    GameObject& frame = GameObject::Create("Gantry");
    t.art.Gantry(frame, 12, 8);
    EXPECT_EQ(Renderers(frame), 3u);
    GameObject& pad = t.Trigger({4, 1.5f, 8}, "BoostPad");
    EXPECT_GE(Renderers(pad), 1u);
}

TEST_F(TrackArtTest, ZonesDrawByTheirTag) {
    TrackBuilder t("Track");
    t.Straight(10);
    GameObject& gate = t.Trigger({10, 4, 1}, "CheckPoint", "CheckPoint_1");
    GameObject& nitro = t.Trigger({3, 2, 3}, "Nitro", "NitroPickup_1");
    GameObject& finish = t.Trigger({10, 6, 2}, "Finish", "Finish");
    // TriggerBox takes a centre, here y -15, and a full size. With a height of 4 the zone's floor
    // is at -15 - 2 = -17, where the land is expected.
    GameObject& dead = t.TriggerBox({0, -15, 0}, {600, 4, 600}, "DeadZone", "DeadZone");
    GameObject& spiral = t.Trigger({10, 4, 1}, "SpiralEnter");
    EXPECT_GE(Renderers(gate), 3u);  // two posts and the banner
    EXPECT_GE(Renderers(finish), 3u);
    ASSERT_EQ(Renderers(nitro), 1u);
    EXPECT_TRUE(nitro.GetComponentInChildren<Spin>());
    EXPECT_FALSE(dead.GetComponent<MeshRenderer>());  // the zone itself is not drawn...
    ASSERT_EQ(Renderers(dead), 1u);  // ...but the land at its floor is
    EXPECT_NEAR(dead.transform().Find("DeadZoneFloor")->position().y, -17, 1e-3);
    // A tag without art of its own still gives a trigger, but adds no renderer.
    EXPECT_EQ(Renderers(spiral), 0u);
    // A picked-up pickup hides its crystal with it.
    nitro.SetActive(false);
    // The search must include inactive objects: the crystal has just been switched off, and an
    // ordinary search would come back null.
    EXPECT_FALSE(nitro.GetComponentInChildren<MeshRenderer>(true)->isActiveAndEnabled());
}

TEST_F(TrackArtTest, HurdlesAreStripedAndOtherBlocksPlain) {
    TrackBuilder t("Track");
    GameObject& hurdle = t.Block({0, 1, 0}, {2, 1.5f, 1}, 0, "Hurdle");
    GameObject& block = t.Block({5, 1, 0}, {2, 2, 2});
    auto texture = [](GameObject& o) {
        return o.GetComponent<MeshRenderer>()->materials.at(0)->GetTexture("_MainTex");
    };
    ASSERT_TRUE(texture(hurdle));
    EXPECT_EQ(texture(hurdle)->path, "builtin:stripes");
    EXPECT_FALSE(texture(block));
    // The mesh itself is 2 wide, so the block's size is in its vertices and not in a scaled unit
    // cube.
    EXPECT_NEAR(MeshOf(hurdle)->bounds().size().x, 2, 1e-3);
}

TEST_F(TrackArtTest, WithoutArtPiecesOnlyCollide) {
    TrackBuilder t("Track");
    t.withArt = false;
    t.Straight(10);
    t.Turn(20, 45);
    t.Trigger({10, 4, 1}, "CheckPoint");
    t.Block({0, 1, 0}, {1, 1, 1}, 0, "Hurdle");
    // Counting from the root covers the four pieces above at once.
    EXPECT_EQ(Renderers(t.root()), 0u);
}

TEST_F(TrackArtTest, PillarsStandOnTheGroundLevelWhenThereIsOne) {
    TrackBuilder low("Low"), high("High");
    // The level has to be set before Straight is called, as the pillars become part of that
    // piece's mesh.
    high.art.groundY = -20;
    GameObject& a = low.Straight(20);
    GameObject& b = high.Straight(20);
    EXPECT_EQ(MeshOf(a)->subMeshCount(), 1u);
    ASSERT_EQ(MeshOf(b)->subMeshCount(), 2u);  // road, pillars
    EXPECT_EQ(b.GetComponent<MeshRenderer>()->materials.size(), 2u);
    // Bounds are local, so the piece's height is added. That is enough here because a straight
    // lies level.
    EXPECT_NEAR(MeshOf(b)->bounds().min.y + b.transform().position().y, -20,
                1e-3);  // feet on the ground, in world terms
}

}  // namespace
}  // namespace vorn

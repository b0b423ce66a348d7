// Scrolling a material's main texture by the game's scaled time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/objects/GameObject.h"
#include "game/presentation/MoveMaterials.h"
#include "support/SceneFixture.h"

using namespace vorn;

namespace {

// Checks that MoveMaterials sets its material's texture offset to scaled game time times Speed, on
// one axis of one slot. The first test runs every slot and axis pair on its own engine, so each
// starts from time zero; the second uses the shared fixture to stop time and to try an odd type
// value and a component with no material. The tests keep a shared pointer to each material and
// read the offset back from it.
class MoveMaterialsTest : public test::SceneFixture {};

TEST(MoveMaterialsOffsets, OffsetIsTimeTimesSpeedOnTheChosenSlotAndAxis) {
    using M = MoveMaterials;
    struct Case {
        M::MaterialType type;
        M::Axis axis;
        const char* slot;
        glm::vec2 offset;  // after 2 s at 0.25 units a second
    };
    // Two seconds at 0.25 give 0.5 on the chosen axis, and the other must stay 0.
    for (const Case& c : std::vector<Case>{{M::MaterialType::Standard, M::Axis::X, "_MainTex", {0.5f, 0}},
                                           {M::MaterialType::Standard, M::Axis::Y, "_MainTex", {0, 0.5f}},
                                           {M::MaterialType::LWRP, M::Axis::X, "_BaseMap", {0.5f, 0}},
                                           {M::MaterialType::LWRP, M::Axis::Y, "_BaseMap", {0, 0.5f}}}) {
        SCOPED_TRACE(c.slot);
        test::EngineHarness h;  // a fresh clock for each case
        auto mat = std::make_shared<Material>("Road");
        h.Build("Level", [&] {
            auto* m = GameObject::Create("Road").AddComponent<MoveMaterials>();
            m->materialType = c.type;
            m->moveAxis = c.axis;
            m->Mat = mat;
            m->Speed = 0.25f;
        });
        h.Advance(2);
        glm::vec2 got = mat->GetTextureOffset(c.slot);
        EXPECT_NEAR(got.x, c.offset.x, 1e-5);
        EXPECT_NEAR(got.y, c.offset.y, 1e-5);
        h.engine.Shutdown();
    }
}

TEST_F(MoveMaterialsTest, FollowsScaledTimeAndSkipsOtherValuesAndNoMaterial) {
    auto mat = std::make_shared<Material>("Road");
    auto other = std::make_shared<Material>("Water");
    Build("Level", [&] {
        auto* m = GameObject::Create("Road").AddComponent<MoveMaterials>();
        m->Mat = mat;
        m->Speed = 1;
        auto* odd = GameObject::Create("Water").AddComponent<MoveMaterials>();
        odd->Mat = other;
        odd->Speed = 1;
        odd->materialType = static_cast<MoveMaterials::MaterialType>(5);
        GameObject::Create("Bare").AddComponent<MoveMaterials>()->Speed = 1;
    });
    Advance(1);
    // With the scale at 0 the second Advance adds nothing, so the offset stays at 1 s × 1 = 1.
    Time::SetTimeScale(0);
    Advance(1);
    EXPECT_NEAR(mat->GetTextureOffset("_MainTex").x, 1, 1e-5);
    // Asks whether the slot was ever set, which an offset of zero would not tell.
    EXPECT_FALSE(other->HasProperty("_MainTex"));
    EXPECT_FALSE(other->HasProperty("_BaseMap"));
}

}  // namespace

/*
 * Paints one tree of objects and checks which renderers and which material slots change. Three
 * renderers in the tree and a fourth outside it start with the same three shared materials, so a
 * colour written to a shared one would show in all four. The checks therefore compare material
 * pointers as well as colours.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "game/core/Helper.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

class SetColors : public test::SceneFixture {};

TEST_F(SetColors, PaintsTheBodyMaterialsOfActiveRenderersOnTheirOwnCopies) {
    auto body = std::make_shared<Material>("Car_Body");
    auto glass = std::make_shared<Material>("Glass");
    auto trim = std::make_shared<Material>("Trim_Body_Dark");
    auto make = [&](const char* name, Transform* parent) {
        auto* r = GameObject::Create(name, parent).AddComponent<MeshRenderer>();
        r->materials = {body, glass, trim};
        return r;
    };
    MeshRenderer* root = make("car", nullptr);
    MeshRenderer* child = make("door", &root->transform());
    MeshRenderer* hidden = make("spare", &root->transform());
    hidden->gameObject().SetActive(false);
    MeshRenderer* other = make("otherCar", nullptr);

    const glm::vec4 red{1, 0, 0, 1};
    Helper::SetColors(&root->gameObject(), red);

    for (MeshRenderer* r : {root, child}) {
        // Slots 0 and 2 hold Car_Body and Trim_Body_Dark, so a material is painted whether "Body"
        // ends its name or stands inside it; Glass in slot 1 is left alone.
        EXPECT_EQ(r->materials[0]->color, red) << r->name();
        EXPECT_EQ(r->materials[2]->color, red) << r->name();
        EXPECT_NE(r->materials[0], body) << "its own copy";
        EXPECT_EQ(r->materials[1], glass) << "other materials stay shared";
    }
    EXPECT_NE(root->materials[0], child->materials[0]);
    EXPECT_EQ(body->color, glm::vec4(1)) << "the shared material keeps its colour";
    EXPECT_EQ(other->materials[0], body);
    EXPECT_EQ(hidden->materials[0], body) << "inactive descendants are skipped";

    // Painting again reuses the copies.
    auto copy = root->materials[0];
    Helper::SetColors(&root->gameObject(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(root->materials[0], copy);
    EXPECT_EQ(copy->color, glm::vec4(0, 0, 1, 1));
    // Having no object to paint is allowed; the call only has to return.
    Helper::SetColors(nullptr, red);
}

}  // namespace
}  // namespace vorn

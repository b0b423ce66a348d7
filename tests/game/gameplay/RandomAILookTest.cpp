// Opponents' random looks: a body colour from the list, a texture for the shared material.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/objects/GameObject.h"
#include "engine/random/Random.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/RandomAICarColor.h"
#include "game/gameplay/RandomAITexture.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

class RandomAILookTest : public test::SceneFixture {};

// Fixed seeds make the draws repeatable. Twelve of them must between them produce all three
// colours, which a component that kept picking the same entry would not do.
TEST_F(RandomAILookTest, ACarGetsOneOfTheColoursOnItsBodyOnly) {
    const std::vector<glm::vec4> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    auto body = std::make_shared<Material>("Opponent_Body");
    auto glass = std::make_shared<Material>("Glass");
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        GameObject& car = GameObject::Create("Opponent");
        auto* r = GameObject::Create("Shell", &car.transform()).AddComponent<MeshRenderer>();
        // The body is in slot 0 and the glass in slot 1. Only slot 0 may change colour.
        r->materials = {body, glass};
        car.AddComponent<RandomAICarColor>()->carColors = colours;
        Frame();
        // The lookup compares colours exactly, so a blended or altered colour counts as not found.
        // The index found goes into the set.
        auto it = std::find(colours.begin(), colours.end(), r->materials[0]->color);
        ASSERT_NE(it, colours.end());
        seen.insert(static_cast<int>(it - colours.begin()));
        // White is the colour the glass material had before, so it shows that slot 1 was not
        // touched.
        EXPECT_EQ(r->materials[1]->color, glm::vec4(1));
        EXPECT_EQ(body->color, glm::vec4(1));  // the shared body material is left alone
        Destroy(&car);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// The main and emission slots must hold the same texture object. Two separate draws could give
// stripes in one slot and flames in the other.
TEST_F(RandomAILookTest, TheSharedMaterialTakesOneTextureForBothSlots) {
    auto mat = std::make_shared<Material>("Opponents");
    std::vector<std::shared_ptr<Texture>> textures;
    for (const char* n : {"Stripes", "Flames"}) textures.push_back(std::make_shared<Texture>(Texture{n, "", 4, 4}));
    GameObject& car = GameObject::Create("Opponent");
    auto* rt = car.AddComponent<RandomAITexture>();
    rt->mat = mat;
    rt->texArr = textures;
    Frame();
    ASSERT_TRUE(mat->GetTexture("_MainTex"));
    EXPECT_EQ(mat->GetTexture("_MainTex"), mat->GetTexture("_EmissionMap"));
    EXPECT_NE(std::find(textures.begin(), textures.end(), mat->GetTexture("_MainTex")), textures.end());
}

// Each object lacks one half of what it needs: a colour component without colours, a texture
// component without a material, and one with a material but no textures. The frames must pass
// without a failure and leave the material without a texture property.
TEST_F(RandomAILookTest, EmptyListsAndAMissingMaterialChangeNothing) {
    GameObject& car = GameObject::Create("Opponent");
    car.AddComponent<RandomAICarColor>();
    car.AddComponent<RandomAITexture>()->texArr = {std::make_shared<Texture>()};
    auto mat = std::make_shared<Material>("Opponents");
    GameObject::Create("Other").AddComponent<RandomAITexture>()->mat = mat;
    Frames(2);
    EXPECT_FALSE(mat->HasProperty("_MainTex"));
}

}  // namespace
}  // namespace vorn

// Images, materials, canvas group values and rectangle layout.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace vorn;

namespace {

// Sets values on images, materials, canvas groups and rectangles and reads them straight back,
// with nothing drawn and no frame run. The fixture owns an engine on a manual clock;
// GameObject::Create takes no engine argument, so that engine has to exist before a test makes
// objects. Refused input shows in two places: the old value stays, and a line lands in the
// engine's log, which the tests search. Turning echo off leaves those stored lines readable.
struct GraphicsTest : ::testing::Test {
    // Declared before the engine because members are built in this order and the engine's
    // initialiser uses the clock.
    ManualClock clock;
    Engine engine{clock};
    GraphicsTest() { engine.log.SetEcho(false); }
};

struct FillCase {
    float in;
    float expected;
};

// Takes the engine from GraphicsTest and adds just the parameter interface; TestWithParam would
// bring in a second ::testing::Test base.
class FillAmounts : public GraphicsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmounts, AreClampedToZeroOne) {
    auto* img = GameObject::Create("fuelBar").AddComponent<Image>();
    // 0.5 is none of the expected results, so a setter that ignored its input would fail in every
    // case, even those expecting the default of 1.
    img->SetFillAmount(0.5f);
    img->SetFillAmount(GetParam().in);
    EXPECT_FLOAT_EQ(img->fillAmount(), GetParam().expected);
}

// Infinities clamp to the ends like any other number out of range. NaN has its own test because it
// is refused, not clamped.
INSTANTIATE_TEST_SUITE_P(Clamp, FillAmounts,
                         ::testing::Values(FillCase{-0.5f, 0}, FillCase{0, 0}, FillCase{0.25f, 0.25f}, FillCase{1, 1},
                                           FillCase{1.5f, 1}, FillCase{std::numeric_limits<float>::infinity(), 1},
                                           FillCase{-std::numeric_limits<float>::infinity(), 0}));

TEST_F(GraphicsTest, NaNFillIsRefusedWithALogLine) {
    auto* img = GameObject::Create("fuelBar").AddComponent<Image>();
    // 0.3 is neither the default nor an end of the range, so finding it afterwards means the NaN
    // was dropped and not turned into 0 or 1.
    img->SetFillAmount(0.3f);
    img->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.3f);
    EXPECT_EQ(engine.log.lines().back().level, LogLevel::Warning);
    EXPECT_NE(engine.log.lines().back().text.find("fuelBar: fill amount is not a number"), std::string::npos);
}

TEST_F(GraphicsTest, ImageDefaults) {
    auto* img = GameObject::Create("icon").AddComponent<Image>();
    EXPECT_EQ(img->color, glm::vec4(1));
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    EXPECT_TRUE(img->raycastTarget);
    auto* text = GameObject::Create("totalCoins").AddComponent<Text>();
    EXPECT_EQ(text->alignment, TextAlignment::UpperLeft);
    EXPECT_EQ(text->text, "");
}

TEST_F(GraphicsTest, NativeSizeTakesTheSpritePixels) {
    auto& o = GameObject::Create("logo");
    auto* rect = o.AddComponent<RectTransform>();
    auto* img = o.AddComponent<Image>();
    img->SetNativeSize();  // no sprite yet
    // Nothing has set the size yet, so 100x100 is the default: without a sprite the call logs and
    // leaves the rectangle alone.
    EXPECT_EQ(rect->sizeDelta, glm::vec2(100, 100));
    EXPECT_TRUE(engine.log.Contains("image logo: no sprite size to take"));
    img->sprite = std::make_shared<Sprite>(Sprite{"logo", "content/ui/logo.png", 256, 64});
    img->SetNativeSize();
    EXPECT_EQ(rect->sizeDelta, glm::vec2(256, 64));
}

TEST_F(GraphicsTest, MaterialProperties) {
    auto m = std::make_shared<Material>("Skid", "unlit");
    EXPECT_FALSE(m->HasProperty("_Size"));
    // Reading a float that was never set is not fatal: it gives 0 and leaves a log line naming the
    // material and the property.
    EXPECT_FLOAT_EQ(m->GetFloat("_Size"), 0);
    EXPECT_TRUE(engine.log.Contains("material Skid has no float property _Size"));
    m->SetFloat("_Size", 2.5f);
    EXPECT_TRUE(m->HasProperty("_Size"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Size"), 2.5f);

    // "_Color" is the main colour field.
    EXPECT_TRUE(m->HasProperty("_Color"));
    m->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(m->color, glm::vec4(1, 0, 0, 1));
    // The link works in both directions: a write to the field is seen by GetColor, so no second
    // copy of the colour can drift apart.
    m->color = {0, 1, 0, 1};
    EXPECT_EQ(m->GetColor("_Color"), glm::vec4(0, 1, 0, 1));
    m->SetColor("_EmissionColor", {0.5f, 0.5f, 0, 1});
    EXPECT_EQ(m->GetColor("_EmissionColor"), glm::vec4(0.5f, 0.5f, 0, 1));

    // Offset and scale belong to a texture slot and need no texture in it. Unset they are 0 and 1,
    // and moving _MainTex leaves _BaseMap where it was.
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), glm::vec2(0));
    m->SetTextureOffset("_MainTex", {0.25f, -1});
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), glm::vec2(0.25f, -1));
    EXPECT_EQ(m->GetTextureOffset("_BaseMap"), glm::vec2(0));
    EXPECT_EQ(m->GetTextureScale("_MainTex"), glm::vec2(1));

    // NaN is refused here as well, and the last good value, 2.5, stays.
    m->SetFloat("_Size", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(m->GetFloat("_Size"), 2.5f);
}

TEST_F(GraphicsTest, MainTextureFallsBackToBaseMap) {
    Material m("Road");
    EXPECT_EQ(m.mainTexture(), nullptr);
    auto base = std::make_shared<Texture>(Texture{"asphalt", "content/tex/asphalt.png", 512, 512});
    m.SetTexture("_BaseMap", base);
    EXPECT_EQ(m.mainTexture(), base);
    auto main = std::make_shared<Texture>(Texture{"dirt", "content/tex/dirt.png", 256, 256});
    m.SetTexture("_MainTex", main);
    EXPECT_EQ(m.mainTexture(), main);
    // Setting null removes the property instead of storing an empty texture; a stored null would
    // hide the base map from mainTexture.
    m.SetTexture("_MainTex", nullptr);
    EXPECT_FALSE(m.HasProperty("_MainTex"));
    EXPECT_EQ(m.mainTexture(), base);
}

TEST_F(GraphicsTest, CloneIsIndependent) {
    Material m("Flag");
    m.SetFloat("_Wave", 1);
    auto copy = m.Clone();
    copy->SetFloat("_Wave", 3);
    copy->color = {0, 0, 0, 1};
    EXPECT_FLOAT_EQ(m.GetFloat("_Wave"), 1);
    EXPECT_EQ(m.color, glm::vec4(1));
    // The clone's name carries a suffix, so log lines that quote material names can tell the two
    // apart.
    EXPECT_EQ(copy->name, "Flag (Instance)");
}

TEST_F(GraphicsTest, CanvasGroupAlphaMultipliesDownTheTree) {
    auto& root = GameObject::Create("menu");
    root.AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto& panel = GameObject::Create("panel", &root.transform());
    auto* g = panel.AddComponent<CanvasGroup>();
    g->alpha = 0.5f;
    auto& leaf = GameObject::Create("label", &panel.transform());
    // The leaf has no group of its own and gets the product of those above it: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(leaf), 0.25f);
    // Cuts off the root's 0.5 but keeps the panel's own 0.5, so the product becomes 0.5.
    g->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(leaf), 0.5f);
    g->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(leaf));
    // The setting reaches downwards only: the panel's group does not affect the root above it.
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(root));
}

TEST_F(GraphicsTest, RectLayout) {
    glm::vec2 screen(1280, 720);
    auto& panelObject = GameObject::Create("levelCompletePanel");
    auto* panel = panelObject.AddComponent<RectTransform>();
    panel->Stretch();
    panel->sizeDelta = {-40, -40};  // 20 px margin all round
    UiRect pr = panel->ScreenRect(screen);
    // With stretched anchors sizeDelta is added to the parent's size: 1280 - 40 = 1240 and 720 -
    // 40 = 680. The missing 40 is split evenly, which puts the corner at (20, 20).
    EXPECT_EQ(pr.min, glm::vec2(20, 20));
    EXPECT_EQ(pr.size, glm::vec2(1240, 680));

    // A 200x80 button anchored at the bottom centre of the panel, pivot at its bottom, 30 px up.
    auto& buttonObject = GameObject::Create("NextBtn", &panelObject.transform());
    auto* button = buttonObject.AddComponent<RectTransform>();
    button->anchorMin = button->anchorMax = {0.5f, 0};
    button->pivot = {0.5f, 0};
    button->sizeDelta = {200, 80};
    button->anchoredPosition = {0, 30};
    UiRect br = button->ScreenRect(screen);
    // The anchor is at x = 20 + 1240 / 2 = 640, and half the width to its left gives 540. The
    // bottom is the panel's 20 plus the 30 of the position.
    EXPECT_EQ(br.min, glm::vec2(20 + 620 - 100, 20 + 30));
    EXPECT_EQ(br.size, glm::vec2(200, 80));
    EXPECT_TRUE(br.Contains({640, 60}));
    // Inside the panel but under the button, which spans y from 50 to 130.
    EXPECT_FALSE(br.Contains({640, 40}));

    // A stretched child with offsets in a 400x300 parent.
    RectTransform probe;
    probe.anchorMin = {0, 0};
    probe.anchorMax = {1, 0.5f};
    probe.pivot = {0, 0};
    probe.sizeDelta = {-100, 20};
    probe.anchoredPosition = {10, 5};
    // RectIn needs just the parent's size, so the probe has no game object. The anchors span 400 x
    // 150; adding sizeDelta gives 300 x 170. With the pivot at the lower left, the corner is the
    // anchor corner plus the position, (10, 5).
    UiRect r = probe.RectIn({400, 300});
    EXPECT_EQ(r.min, glm::vec2(10, 5));
    EXPECT_EQ(r.size, glm::vec2(300, 170));
}

}  // namespace

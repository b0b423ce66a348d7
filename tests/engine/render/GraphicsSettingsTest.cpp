// The graphics settings: presets, the per-user store, and what the renderer makes of them.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/Renderer.h"
#include "engine/storage/KeyValueStore.h"
#include "support/OffscreenWindow.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

// Three things are checked in turn: the presets as plain values, their trip through a
// KeyValueStore, and their effect on a rendered frame. The value tests compare whole
// GraphicsSettings or single parts and need no window. The store test writes a custom look to
// disk, reads it back, then spoils some keys to see each fall back by itself. The render test
// changes engine.graphics between shots of one scene and reads both the picture and the renderer's
// statistics.
TEST(GraphicsSettings, PresetsGiveUpLooksInOrderAndAreRecognisedOnlyWhenEveryPartMatches) {
    GraphicsSettings low = GraphicsSettings::ForPreset(GraphicsPreset::Low),
                     medium = GraphicsSettings::ForPreset(GraphicsPreset::Medium),
                     high = GraphicsSettings::ForPreset(GraphicsPreset::High);
    EXPECT_EQ(high, GraphicsSettings{}) << "HIGH is the game's own look";
    EXPECT_LT(low.renderScale, medium.renderScale);
    EXPECT_LT(medium.renderScale, high.renderScale);
    EXPECT_GE(low.renderScale, GraphicsSettings::kMinRenderScale);
    EXPECT_EQ(low.shadowMapSize, 0);
    EXPECT_LT(medium.shadowMapSize, high.shadowMapSize);
    EXPECT_FALSE(low.outlines || low.screenEffects);
    EXPECT_EQ(low.preset(), GraphicsPreset::Low);
    EXPECT_EQ(medium.preset(), GraphicsPreset::Medium);
    EXPECT_EQ(high.preset(), GraphicsPreset::High);
    // The field is changed directly, so preset() has to work from the current values. One part
    // that differs from HIGH is enough to make the answer Custom.
    high.outlines = false;
    EXPECT_EQ(high.preset(), GraphicsPreset::Custom);

    // A preset sets the look and leaves the display as the player set it.
    GraphicsSettings mine;
    mine.vsync = false;
    // The default cap is 60, so 0 would be lost if applying a preset reset the display settings.
    mine.frameCap = 0;
    mine.windowMode = WindowMode::Borderless;
    mine.windowWidth = 1920;
    mine.windowHeight = 1080;
    // Copied before the preset is applied, to compare with afterwards.
    GraphicsSettings display = mine;
    mine.ApplyPreset(GraphicsPreset::Low);
    EXPECT_EQ(mine.renderScale, low.renderScale);
    EXPECT_FALSE(mine.vsync);
    EXPECT_EQ(mine.frameCap, 0);
    EXPECT_EQ(mine.windowMode, WindowMode::Borderless);
    EXPECT_EQ(mine.windowWidth, display.windowWidth);
}

TEST(GraphicsSettings, ParsesPresetNamesInAnyCaseAndNothingElse) {
    EXPECT_EQ(GraphicsSettings::ParsePreset("low"), GraphicsPreset::Low);
    EXPECT_EQ(GraphicsSettings::ParsePreset("MEDIUM"), GraphicsPreset::Medium);
    EXPECT_EQ(GraphicsSettings::ParsePreset("High"), GraphicsPreset::High);
    // Custom is an answer preset() can give, but not a name that can be asked for. Unknown and
    // empty names give a result that tests false.
    EXPECT_FALSE(GraphicsSettings::ParsePreset("custom"));
    EXPECT_FALSE(GraphicsSettings::ParsePreset(""));
}

TEST(GraphicsSettings, SurviveTheStoreAndABadValueThereIsLoggedAndLeftAtItsDefault) {
    test::TempFolder dir;
    Log log;
    // Echo is off to keep the expected complaints out of the test output; the log still records
    // them for the Contains checks below.
    log.SetEcho(false);
    GraphicsSettings chosen = GraphicsSettings::ForPreset(GraphicsPreset::Medium);
    chosen.particles = 75;  // a custom look
    chosen.frameCap = 30;
    chosen.windowMode = WindowMode::Fullscreen;
    chosen.windowWidth = 1600;
    chosen.windowHeight = 900;
    {
        // This store goes out of scope before the next one opens the same file, so what is read
        // back comes from the disk.
        KeyValueStore store(log);
        ASSERT_TRUE(store.Open(dir.path() + "/prefs.json"));
        chosen.Store(store);
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store(log);
    ASSERT_TRUE(store.Open(dir.path() + "/prefs.json"));
    GraphicsSettings read;
    read.Load(store, log);
    EXPECT_EQ(read, chosen);

    // Three keys are overwritten in the open store and the rest keep the good values saved above,
    // so particles should still read 75.
    store.SetInt("GraphicsRenderScale", 20);
    store.SetInt("GraphicsShadows", 4096);
    // A cap of 30 was read back above and 60 is the default, yet 45 between them is refused: the
    // cap must be one of certain values, not just inside a span.
    store.SetInt("GraphicsFrameCap", 45);
    GraphicsSettings bad;
    bad.Load(store, log);
    EXPECT_EQ(bad.renderScale, 100) << "the default: a custom look has no preset's own";
    EXPECT_EQ(bad.shadowMapSize, 2048);
    EXPECT_EQ(bad.frameCap, 60);
    EXPECT_EQ(bad.particles, 75) << "the good parts are still read";
    EXPECT_TRUE(log.Contains("graphics: GraphicsRenderScale 20 is out of range; kept the default"));
    EXPECT_TRUE(log.Contains("graphics: GraphicsFrameCap 45 is out of range; kept the default"));
}

// What the window makes of them: drawn smaller and scaled up to the whole window, and the
// parts switched off on the next frame, without a restart.
class GraphicsRender : public test::OffscreenFixture {
protected:
    void Scene() {
        Build("Probe", [&] {
            auto& cam = GameObject::Create("camera");
            cam.tag = Camera::kMainCameraTag;
            cam.AddComponent<Camera>();
            cam.transform().SetPosition({0, 2, -10});
            auto& sun = GameObject::Create("sun");
            sun.transform().SetEulerAngles({50, 30, 0});
            // Without a light that casts shadows, the shadow statistic would have nothing to
            // report at HIGH.
            sun.AddComponent<Light>()->shadows = true;
            // Each entry is a name, a mesh and a position. The box is 3 high and raised by 1.5, so
            // it stands on the ground at y 0.
            for (auto [name, mesh, at] : {std::tuple{"ground", MeshGenerator::Plane(200, 200), glm::vec3(0)},
                                          std::tuple{"box", MeshGenerator::Box({3, 3, 3}), glm::vec3(0, 1.5f, 0)}}) {
                auto& o = GameObject::Create(name);
                o.transform().SetPosition(at);
                o.AddComponent<MeshFilter>()->sharedMesh = mesh;
                auto* r = o.AddComponent<MeshRenderer>();
                auto m = std::make_shared<Material>(name, "Standard");
                // The box has far more red than green and the ground more green than red, which
                // lets the pixel check below tell them apart.
                m->color =
                    std::string(name) == "box" ? glm::vec4(0.9f, 0.1f, 0.1f, 1) : glm::vec4(0.3f, 0.6f, 0.25f, 1);
                r->materials.push_back(m);
            }
        });
    }
};

TEST_F(GraphicsRender, LowDrawsAQuarterOfThePixelsWithoutShadowsAndStillFillsTheWindow) {
    Scene();
    // Taken with the default settings, which are HIGH, as the reference for the softer picture
    // later.
    test::Picture high = Shot();
    EXPECT_EQ(system->scene().stats().width, kWidth);
    EXPECT_TRUE(system->scene().stats().shadows);

    // The scene is not rebuilt: the next shot has to pick up the new settings by itself.
    engine.graphics.ApplyPreset(GraphicsPreset::Low);
    test::Picture low = Shot();
    const RenderStats& st = system->scene().stats();
    // Half the width times half the height is a quarter of the pixels.
    EXPECT_EQ(st.width, kWidth / 2);
    EXPECT_EQ(st.height, kHeight / 2);
    EXPECT_FALSE(st.shadows);
    // The final picture keeps the window's size however small the scene was drawn. The samples
    // below use full-size coordinates, so a smaller picture has to stop the test here.
    ASSERT_EQ(low.width, kWidth);
    ASSERT_EQ(low.height, kHeight);
    // The same picture, scaled: the box in the middle, the ground below, no corner left black.
    glm::vec3 centre = low.Mean(kWidth / 2 - 8, kHeight / 2 - 2, kWidth / 2 + 8, kHeight / 2 + 14);
    EXPECT_GT(centre.r, centre.g + 0.2f);
    // A small image copied without scaling would cover just part of the window and leave some of
    // these 8 by 8 patches black.
    for (auto [x, y] :
         {std::pair{0, 0}, std::pair{kWidth - 8, 0}, std::pair{0, kHeight - 8}, std::pair{kWidth - 8, kHeight - 8}}) {
        glm::vec3 corner = low.Mean(x, y, x + 8, y + 8);
        EXPECT_GT(corner.r + corner.g + corner.b, 0.3f) << "a corner left undrawn at " << x << "," << y;
    }
    EXPECT_LT(low.Detail(0, 0, kWidth, kHeight), high.Detail(0, 0, kWidth, kHeight)) << "scaled up, it is softer";

    // Going back up shows that the full size and the shadows return on the next frame as well.
    engine.graphics.ApplyPreset(GraphicsPreset::High);
    Shot();
    EXPECT_EQ(system->scene().stats().width, kWidth);
    EXPECT_TRUE(system->scene().stats().shadows);
}

}  // namespace
}  // namespace vorn

// The renderer drawing into an offscreen window: pictures are checked by simple pixel tests.
#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>

#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/ParticleStyle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/OffscreenWindow.h"

namespace vorn::test {
namespace {

class OffscreenRender : public OffscreenFixture {
protected:
    // A camera looking down +z from (0, 2, -10), a sun, a ground plane and a box in the middle.
    void BuildScene(int sky, glm::vec4 boxColor = {0.9f, 0.1f, 0.1f, 1}) {
        Build("Probe", [&] {
            auto& cam = GameObject::Create("camera");
            cam.tag = Camera::kMainCameraTag;
            cam.AddComponent<Camera>();
            cam.transform().SetPosition({0, 2, -10});
            auto& sun = GameObject::Create("sun");
            sun.transform().SetEulerAngles({50, 30, 0});
            light = sun.AddComponent<Light>();
            light->shadows = true;
            RenderSettings::Current().skybox = sky == 0
                ? GradientSky::Make("day", {0.2f, 0.45f, 0.9f}, {0.75f, 0.85f, 0.95f}, {0.3f, 0.3f, 0.3f})
                : GradientSky::Make("night", {0.02f, 0.02f, 0.08f}, {0.1f, 0.12f, 0.25f}, {0.05f, 0.05f, 0.05f});
            ground = Add("ground", MeshGenerator::Plane(200, 200), {0.3f, 0.6f, 0.25f, 1}, {0, 0, 0});
            box = Add("box", MeshGenerator::Box({3, 3, 3}), boxColor, {0, 1.5f, 0});
        });
    }
    MeshRenderer* Add(const std::string& name, std::shared_ptr<Mesh> mesh, glm::vec4 color, glm::vec3 at) {
        auto& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        o.AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
        auto* r = o.AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>(name, "Standard");
        m->color = color;
        r->materials.push_back(m);
        return r;
    }
    // The sun low behind the box on its right: its shadow falls towards the camera, on the left.
    void SunFromBehindTheBox() { light->transform().SetEulerAngles({40, 120, 0}); }
    // Pixels (every other one each way) that differ visibly between two pictures.
    static int Differing(const Picture& a, const Picture& b) {
        int n = 0;
        for (int y = 0; y < a.height; y += 2)
            for (int x = 0; x < a.width; x += 2) n += glm::length(a.At(x, y) - b.At(x, y)) > 0.04f;
        return n;
    }
    glm::vec3 Centre(const Picture& p) const {
        return p.Mean(p.width / 2 - 8, p.height / 2 - 2, p.width / 2 + 8, p.height / 2 + 14);
    }

    Light* light = nullptr;
    MeshRenderer* ground = nullptr;
    MeshRenderer* box = nullptr;
};

TEST_F(OffscreenRender, DrawsAPictureOfTheWindowSize) {
    BuildScene(0);
    Picture p = Shot();
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    EXPECT_GT(p.Spread(), 0.05) << "a blank picture";
    glm::vec3 sky = p.Mean(0, 0, kWidth, 20), centre = Centre(p), floor = p.Mean(0, kHeight - 20, kWidth, kHeight);
    EXPECT_GT(sky.b, sky.r) << "the day sky is blue";
    EXPECT_GT(centre.r, centre.g + 0.2f) << "the red box stands in the middle";
    EXPECT_GT(floor.g, floor.b) << "the green ground is below";
}

TEST_F(OffscreenRender, TwoSkiesGiveTwoMoods) {
    BuildScene(0);
    Picture day = Shot();
    BuildScene(1);
    Picture night = Shot();
    glm::vec3 a = day.Mean(0, 0, kWidth, 30), b = night.Mean(0, 0, kWidth, 30);
    EXPECT_GT(glm::length(a - b), 0.3f) << "the sky band should change with the sky";
    EXPECT_GT(day.Mean().r + day.Mean().g + day.Mean().b, night.Mean().r + night.Mean().g + night.Mean().b);
}

TEST_F(OffscreenRender, TheSunsIntensityLightsTheScene) {
    BuildScene(0);
    light->intensity = 1.2f;
    glm::vec3 bright = Centre(Shot());
    light->intensity = 0.3f;  // the night sky's dimmed sun
    glm::vec3 dim = Centre(Shot());
    EXPECT_GT(bright.r, dim.r + 0.1f);
}

TEST_F(OffscreenRender, OnlyActiveEnabledRenderersDraw) {
    BuildScene(0);
    glm::vec3 with = Centre(Shot());
    box->SetEnabled(false);
    glm::vec3 without = Centre(Shot());
    box->SetEnabled(true);
    box->gameObject().SetActive(false);
    glm::vec3 inactive = Centre(Shot());
    EXPECT_GT(with.r, without.r + 0.2f);
    EXPECT_NEAR(without.r, inactive.r, 0.02f);
}

TEST_F(OffscreenRender, SkyboxCameraWithoutSkyClearsToItsBackground) {
    BuildScene(0);
    RenderSettings::Current().skybox = nullptr;
    Camera::main()->backgroundColor = {1, 0, 1, 1};
    Picture p = Shot();
    glm::vec3 top = p.Mean(0, 0, kWidth, 10);
    EXPECT_GT(top.r, 0.8f);
    EXPECT_LT(top.g, 0.2f);
}

TEST_F(OffscreenRender, TextureOffsetsMoveTheTexture) {
    BuildScene(0, glm::vec4(1));
    auto m = box->sharedMaterial();
    m->SetTexture("_MainTex", std::make_shared<Texture>(Texture{"stripes", "builtin:checker", 64, 64}));
    m->SetTextureScale("_MainTex", {4, 4});
    Picture a = Shot();
    m->SetTextureOffset("_MainTex", {0.125f, 0});  // half a checker square
    Picture b = Shot();
    int differ = 0;
    for (int y = kHeight / 2 - 10; y < kHeight / 2 + 10; ++y)
        for (int x = kWidth / 2 - 10; x < kWidth / 2 + 10; ++x) differ += glm::length(a.At(x, y) - b.At(x, y)) > 0.05f;
    EXPECT_GT(differ, 50) << "the checker squares should have moved";
}

// The shadow map is only cleared again when something was drawn into it: a frame with no caster
// must still show no shadow, and the casters coming back must show theirs again.
TEST_F(OffscreenRender, ShadowsGoWithTheirCastersAndComeBackWithThem) {
    BuildScene(0);
    SunFromBehindTheBox();
    ground->castShadows = false;
    Picture shadowed = Shot();
    box->castShadows = false;
    Picture none = Shot();
    Picture stillNone = Shot();  // nothing to cast two frames running
    box->castShadows = true;
    Picture back = Shot();
    EXPECT_GT(Differing(shadowed, none), 150) << "the box's shadow should show on the ground";
    EXPECT_EQ(Differing(none, stillNone), 0);
    EXPECT_EQ(Differing(shadowed, back), 0);
}

// Whatever a shape is, its shadow falls where its outline does: closed shapes cast from their far
// side, a two-sided open surface casts whichever side the sun is on.
TEST_F(OffscreenRender, EveryKindOfCasterThrowsItsShadow) {
    struct Case {
        const char* what;
        glm::vec3 scale;
        float sheetRoll;  // not 0: a two-sided sheet standing across the sunlight, turned this way
    };
    const Case cases[] = {
        {"a closed box", {1, 1, 1}, 0},
        {"a flattened box", {1, 0.1f, 1}, 0},
        {"a two-sided sheet facing one way", {1, 1, 1}, 90},
        {"a two-sided sheet facing the other way", {1, 1, 1}, -90},
    };
    for (const Case& c : cases) {
        BuildScene(0);
        SunFromBehindTheBox();
        ground->castShadows = false;
        if (c.sheetRoll != 0) {
            box->GetComponent<MeshFilter>()->sharedMesh = MeshGenerator::Plane(3, 3);
            box->transform().SetEulerAngles({0, 0, c.sheetRoll});
            box->sharedMaterial()->SetFloat("_Cull", 0);
        }
        box->transform().SetLocalScale(c.scale);
        Picture shadowed = Shot();
        box->castShadows = false;
        Picture none = Shot();
        EXPECT_GT(Differing(shadowed, none), 150) << c.what << " should throw a shadow";
    }
}

// Last frame's shadow map is kept only while it is what drawing it again would make: whatever
// moved, the picture is the one a freshly drawn map gives, and only an unchanged frame skips the
// casters' draws.
TEST_F(OffscreenRender, TheShadowMapIsKeptOnlyWhileNothingInItMoves) {
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool kept;
    };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"the caster moved",
         [&] {
             box->transform().SetPosition({1.5f, 1.5f, 0});
         },
         false},
        {"the caster's mesh was edited in place",
         [&] {
             auto mesh = box->GetComponent<MeshFilter>()->sharedMesh;
             for (auto& v : mesh->vertices) v *= glm::vec3(1.6f, 1.0f, 1.0f);
             mesh->MarkChanged();
         },
         false},
        {"the camera moved, and the light's box with it",
         [&] {
             Camera::main()->transform().SetPosition({2, 2, -10});
         },
         false},
        {"the sun turned",
         [&] {
             light->transform().SetEulerAngles({30, 100, 0});
         },
         false},
        {"the caster stopped casting", [&] { box->castShadows = false; }, false},
    };
    for (const Case& c : cases) {
        BuildScene(0);
        SunFromBehindTheBox();
        ground->castShadows = false;
        Shot();
        c.apply();
        Picture reused = Shot();
        int reusedDraws = system->scene().stats().drawCalls;
        system->scene().reuseShadowMap = false;
        Picture fresh = Shot();
        int freshDraws = system->scene().stats().drawCalls;
        system->scene().reuseShadowMap = true;
        EXPECT_EQ(Differing(reused, fresh), 0) << c.change;
        if (c.kept)
            EXPECT_LT(reusedDraws, freshDraws) << c.change << ": the casters need not be drawn again";
        else
            EXPECT_EQ(reusedDraws, freshDraws) << c.change << ": the map is drawn again";
    }
}

// A map drawn again takes last frame's casters out by drawing them once more at the far plane
// instead of clearing every texel: whatever they were (moved, turned, mirrored, two-sided, gone),
// the picture is the one a newly made map gives, to the byte.
TEST_F(OffscreenRender, LastFramesCastersLeaveNothingBehindInTheShadowMap) {
    struct Case {
        const char* change;
        std::function<void()> before;  // how the box casts in the first frame
        std::function<void()> apply;
    };
    auto mirrored = [&] { box->transform().SetLocalScale({-1, 1, 1}); };
    auto twoSided = [&] { box->sharedMaterial()->SetFloat("_Cull", 0); };
    const Case cases[] = {
        {"the caster moved", [] {},
         [&] {
             box->transform().SetPosition({2.5f, 1.5f, 1});
         }},
        {"the caster turned", [] {},
         [&] {
             box->transform().SetEulerAngles({0, 35, 20});
         }},
        {"a mirrored caster moved", mirrored,
         [&] {
             box->transform().SetPosition({-2.5f, 1.5f, 0});
         }},
        {"a two-sided caster moved", twoSided,
         [&] {
             box->transform().SetPosition({2.5f, 1.5f, -1});
         }},
        {"the caster stopped casting", [] {}, [&] { box->castShadows = false; }},
        {"the sun turned", [] {},
         [&] {
             light->transform().SetEulerAngles({30, 100, 0});
         }},
    };
    for (const Case& c : cases) {
        BuildScene(0);
        SunFromBehindTheBox();
        c.before();
        Shot();
        c.apply();
        Picture wiped = Shot();
        EXPECT_GT(system->scene().stats().shadowWipes, 0) << c.change;
        // A map of another size and back: the new map starts from a whole clear.
        system->scene().shadowMapSize = 1024;
        Shot();
        system->scene().shadowMapSize = 2048;
        Picture fresh = Shot();
        EXPECT_EQ(system->scene().stats().shadowWipes, 0) << c.change;
        EXPECT_TRUE(wiped.rgba == fresh.rgba) << c.change << ": " << Differing(wiped, fresh) << " pixels differ";
    }
}

// A caster the camera cannot see still throws its shadow into the view when the sun is behind it;
// one whose shadow runs away from the view is left out of the shadow map.
TEST_F(OffscreenRender, CastersOutOfViewCastOnlyWhereTheCameraLooks) {
    BuildScene(0);
    ground->castShadows = false;
    box->gameObject().SetActive(false);
    MeshRenderer* behind =
        Add("tower behind the camera", MeshGenerator::Box({3, 6, 3}), {0.5f, 0.5f, 0.5f, 1}, {0, 3, -20});
    struct Case {
        const char* sun;
        float yaw;
        bool showsInView;
    };
    const Case cases[] = {{"low behind the tower, its shadow running ahead", 0, true},
                          {"low ahead, the shadow running back", 180, false}};
    for (const Case& c : cases) {
        light->transform().SetEulerAngles({15, c.yaw, 0});
        behind->castShadows = true;
        Picture casting = Shot();
        int draws = system->scene().stats().drawCalls;
        behind->castShadows = false;
        Picture none = Shot();
        int drawsWithout = system->scene().stats().drawCalls;
        if (c.showsInView) {
            EXPECT_GT(Differing(casting, none), 150) << c.sun << ": the shadow should reach the ground in view";
        } else {
            EXPECT_EQ(Differing(casting, none), 0) << c.sun;
            EXPECT_EQ(draws, drawsWithout) << c.sun << ": its shadow falls nowhere in view, so it is not drawn";
        }
    }
}

// A caster in several sub-meshes throws the shadow of its whole shape, whichever way each
// material culls; the shadow pass draws the pieces that follow on in its index buffer and cull
// alike as one.
TEST_F(OffscreenRender, ACasterInSeveralSubMeshesThrowsItsWholeShadow) {
    struct Case {
        const char* what;
        bool middleTwoSided;
        int shadowDrawsSaved;  // of the three pieces' shadow draws
    };
    const Case cases[] = {{"all pieces one-sided", false, 2}, {"the middle piece two-sided", true, 0}};
    for (const Case& c : cases) {
        BuildScene(0);
        SunFromBehindTheBox();
        ground->castShadows = false;
        Picture whole = Shot();
        int wholeDraws = system->scene().stats().drawCalls;
        auto split = std::make_shared<Mesh>(*box->GetComponent<MeshFilter>()->sharedMesh);
        ASSERT_EQ(split->indices.size(), 36u);
        split->subMeshes = {{0, 12}, {12, 12}, {24, 12}};
        split->MarkChanged();
        box->GetComponent<MeshFilter>()->sharedMesh = split;
        auto middle = std::make_shared<Material>(*box->sharedMaterial());
        if (c.middleTwoSided) middle->SetFloat("_Cull", 0);
        box->materials = {box->sharedMaterial(), middle, box->sharedMaterial()};
        Picture pieces = Shot();
        int piecesDraws = system->scene().stats().drawCalls;
        box->castShadows = false;
        Picture none = Shot();
        EXPECT_GT(Differing(pieces, none), 150) << c.what << ": the pieces should throw a shadow";
        if (!c.middleTwoSided) {
            EXPECT_EQ(Differing(whole, pieces), 0) << c.what << ": the same shadow as the whole box";
        }
        // Two more draws in the camera's pass, and in the shadow pass as many as could not be joined.
        EXPECT_EQ(piecesDraws - wholeDraws, 2 + (2 - c.shadowDrawsSaved)) << c.what;
    }
}

// Under the sky every pixel is painted anew each frame: nothing of an earlier frame's colour
// shows through where no mesh stands.
TEST_F(OffscreenRender, NothingOfTheFrameBeforeShowsUnderTheSky) {
    BuildScene(0);
    Picture first = Shot();
    Camera::main()->clearFlags = CameraClearFlags::SolidColor;
    Camera::main()->backgroundColor = {1, 0, 1, 1};
    Picture magenta = Shot();
    ASSERT_GT(Differing(first, magenta), 1000) << "the solid colour frame should differ";
    Camera::main()->clearFlags = CameraClearFlags::Skybox;
    EXPECT_EQ(Differing(first, Shot()), 0);
}

// The sky is drawn whether or not anything casts a shadow this frame.
TEST_F(OffscreenRender, TheSkyShowsWithAndWithoutShadows) {
    struct Case {
        const char* what;
        bool sunShadows;
        bool boxCasts;
    };
    const Case cases[] = {{"casters", true, true}, {"nothing casting", true, false}, {"shadows off", false, true}};
    for (const Case& c : cases) {
        BuildScene(0);
        Camera::main()->backgroundColor = {1, 0, 1, 1};
        light->shadows = c.sunShadows;
        ground->castShadows = false;
        box->castShadows = c.boxCasts;
        glm::vec3 top = Shot().Mean(0, 0, kWidth, 10);
        EXPECT_GT(top.b, top.r + 0.2f) << c.what << ": the blue day sky, not the background colour";
    }
}

// The screen pass darkens outlines (where depth jumps, where faces fold) and nothing else: the
// sky, the middle of a face and the open ground keep their colour.
TEST_F(OffscreenRender, OutlinesDarkenEdgesOnly) {
    BuildScene(0);
    box->transform().SetEulerAngles({0, 35, 0});  // two faces and the fold between them
    system->scene().edgeStrength = 0;
    Picture plain = Shot();
    system->scene().edgeStrength = 1;
    Picture outlined = Shot();
    int darker = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            glm::vec4 a = plain.At(x, y), b = outlined.At(x, y);
            darker += (a.r + a.g + a.b) - (b.r + b.g + b.b) > 0.15f;
        }
    EXPECT_GT(darker, 150) << "the box's outline and fold should be drawn";
    struct Spot {
        const char* what;
        int x0, y0, x1, y1;
    };
    const Spot spots[] = {{"the sky", 0, 0, kWidth, 20},
                          {"the near ground", 0, kHeight - 20, kWidth, kHeight},
                          {"the middle of the box's lit face", 140, 95, 150, 105}};
    for (const Spot& s : spots)
        EXPECT_LT(glm::length(plain.Mean(s.x0, s.y0, s.x1, s.y1) - outlined.Mean(s.x0, s.y0, s.x1, s.y1)), 0.01f)
            << s.what;
}

TEST_F(OffscreenRender, PlayingParticlesShowAsBillboards) {
    BuildScene(0);
    box->gameObject().SetActive(false);
    glm::vec3 before = Centre(Shot());
    auto& fx = GameObject::Create("nitroEffect");
    fx.transform().SetPosition({0, 2, 0});
    auto* style = fx.AddComponent<ParticleStyle>();
    style->rate = 400;
    style->speed = 0.5f;
    style->startSize = style->endSize = 1.5f;
    style->startColor = style->endColor = glm::vec4(1, 0.6f, 0.1f, 1);
    style->additive = true;
    auto* ps = fx.AddComponent<ParticleSystem>();
    Frames(10);
    glm::vec3 playing = Centre(Shot());
    EXPECT_GT(playing.r, before.r + 0.15f);
    ps->Stop();
    ps->Clear();
    glm::vec3 cleared = Centre(Shot());
    EXPECT_NEAR(cleared.r, before.r, 0.05f);
}

TEST_F(OffscreenRender, TheBlurOverlaysSizeBlursTheView) {
#if defined(__SANITIZE_ADDRESS__)
#define VORN_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_LEAK_CHECKED 1
#endif
#endif
#ifdef VORN_LEAK_CHECKED
    // On an idle machine LeakSanitizer's own exit check stops with a fatal error here (it cannot
    // stop the GL driver's threads), though the test passes; the Release pass runs it.
    GTEST_SKIP() << "LeakSanitizer's exit check fails on the GL driver's threads after this test";
#endif
    BuildScene(0);
    box->transform().SetPosition({4, 1.5f, 0});  // off centre, where the blur streaks
    auto& overlay = GameObject::Create("blurImage");
    overlay.AddComponent<RectTransform>()->Stretch();
    auto* img = overlay.AddComponent<Image>();
    img->material = std::make_shared<Material>("blur", "UI/SpeedBlur");
    img->material->SetFloat("_Size", 0);
    Picture sharp = Shot();
    img->material->SetFloat("_Size", 0.5f);
    Picture blurred = Shot();
    EXPECT_LT(blurred.Detail(200, 40, 310, 150), sharp.Detail(200, 40, 310, 150) * 0.8) << "edges should smear";
    // The overlay itself is not drawn: with no blur the picture is what it was without it.
    overlay.SetActive(false);
    Picture none = Shot();
    EXPECT_NEAR(glm::length(none.Mean() - sharp.Mean()), 0.0f, 0.002f);
}

// The benchmark baseline's triangles are those the frame draws: what the camera cannot see is left
// out, every sub-mesh of what it sees is in, and only once.
TEST_F(OffscreenRender, TheDrawnMeshesAreWhatTheCameraSees) {
    BuildScene(0);
    const std::size_t ground = MeshGenerator::Plane(200, 200)->triangleCount();
    const std::size_t cube = MeshGenerator::Box({1, 1, 1})->triangleCount();
    auto twoParts = MeshGenerator::Box({1, 1, 1});
    twoParts->Append(*MeshGenerator::Box({1, 1, 1}), glm::translate(glm::mat4(1), glm::vec3(0, 1, 0)), true);
    MeshRenderer* behind = Add("behind the camera", MeshGenerator::Box({1, 1, 1}), glm::vec4(1), {0, 2, -30});
    MeshRenderer* parts = Add("two parts", twoParts, glm::vec4(1), {3, 1, 0});
    parts->materials.push_back(parts->materials.back());
    Frame();
    auto drawn = system->scene().MergeDrawnMeshes(kWidth, kHeight);
    EXPECT_EQ(drawn->triangleCount(), ground + cube + 2 * cube) << "the box, the ground and both parts";
    behind->transform().SetPosition({0, 2, 5});
    EXPECT_EQ(system->scene().MergeDrawnMeshes(kWidth, kHeight)->triangleCount(), ground + 4 * cube)
        << "in front of the camera it is drawn";
}

}  // namespace
}  // namespace vorn::test

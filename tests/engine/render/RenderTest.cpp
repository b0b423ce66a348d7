// Camera selection and matrices, particle play state, renderer materials, render settings.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

using namespace vorn;

namespace {

// Sixty frames make one second, which the frame counts in the particle tests below rely on.
constexpr double kFrame = 1.0 / 60;

// The clock stands before the engine because members are built in the order they are declared and
// the engine is constructed from it. Time moves only when Frames advances this clock, so durations
// can be checked to the exact frame.
struct RenderTest : ::testing::Test {
    ManualClock clock;
    Engine engine{clock};
    RenderTest() { engine.log.SetEcho(false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(kFrame);
            engine.RunFrame();
        }
    }
    Camera* MakeCamera(const char* name, bool tagged) {
        auto& o = GameObject::Create(name);
        if (tagged) o.tag = Camera::kMainCameraTag;
        return o.AddComponent<Camera>();
    }
};

TEST_F(RenderTest, MainCameraIsTheFirstEnabledTaggedActiveOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("minimapCamera", false);
    EXPECT_EQ(Camera::main(), nullptr);  // not tagged

    // Each of these two is tagged but fails one other condition, so neither may be chosen.
    auto* inactive = MakeCamera("menuCamera", true);
    inactive->gameObject().SetActive(false);
    auto* disabled = MakeCamera("introCamera", true);
    disabled->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);

    auto* chase = MakeCamera("chaseCamera", true);
    auto* second = MakeCamera("finishCamera", true);
    EXPECT_EQ(Camera::main(), chase);

    disabled->SetEnabled(true);  // made before the chase camera
    EXPECT_EQ(Camera::main(), disabled);
    disabled->gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), chase);

    // The answer is read only after a frame has run, so the test says nothing of what main() gives
    // between Destroy and that frame.
    Destroy(&chase->gameObject());
    Frames(1);
    EXPECT_EQ(Camera::main(), second);
}

// A tagged object whose first camera is disabled must not end the search: its other cameras count
// too.
TEST_F(RenderTest, MainCameraTakesTheEnabledOneOnItsObject) {
    auto& o = GameObject::Create("rig");
    o.tag = Camera::kMainCameraTag;
    auto* first = o.AddComponent<Camera>();
    auto* other = o.AddComponent<Camera>();
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
}

// b keeps its default depth, which has to lie between -1 and 2. The expected order c, b, a is the
// reverse of creation, so an unsorted list would fail.
TEST_F(RenderTest, CamerasSortByDepth) {
    auto* a = MakeCamera("a", false);
    auto* b = MakeCamera("b", false);
    auto* c = MakeCamera("c", false);
    a->depth = 2;
    c->depth = -1;
    auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], c);
    EXPECT_EQ(all[1], b);
    EXPECT_EQ(all[2], a);
}

TEST_F(RenderTest, CameraMatricesKeepRightOnTheRight) {
    auto* cam = MakeCamera("cam", true);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
    cam->transform().SetPosition({0, 1, 0});
    // The view matrix applies first, then the projection; ndc divides by w to reach the -1 to 1
    // range. The camera stands at height 1 looking along +z, so (0, 1, 10) is straight ahead and
    // lands at x = y = 0.
    glm::mat4 vp = cam->ProjectionMatrix(16.0f / 9.0f) * cam->ViewMatrix();
    auto ndc = [&](glm::vec3 p) {
        glm::vec4 c = vp * glm::vec4(p, 1);
        return glm::vec3(c) / c.w;
    };
    glm::vec3 ahead = ndc({0, 1, 10});
    EXPECT_NEAR(ahead.x, 0, 1e-5);
    EXPECT_NEAR(ahead.y, 0, 1e-5);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    EXPECT_GT(ndc({1, 1, 10}).x, 0);  // world right is screen right
    EXPECT_GT(ndc({0, 2, 10}).y, 0);  // world up is screen up
    // The raw w is checked here because its sign, which tells front from behind, is lost in the
    // divide.
    glm::vec4 behind = vp * glm::vec4(0, 1, -10, 1);
    EXPECT_LT(behind.w, 0);
}

TEST_F(RenderTest, NonLoopingParticlesStopAfterTheirDuration) {
    auto* p = GameObject::Create("dust").AddComponent<ParticleSystem>();
    EXPECT_TRUE(p->isPlaying());  // playOnAwake
    // The system is already playing by now, so it is stopped first and Play begins a new cycle
    // under the new settings.
    p->Stop();
    p->looping = false;
    p->duration = 1;
    p->Play();
    // 59 frames come to about 0.983 s, just short of the duration of 1; the sixtieth reaches it.
    // The last 60 frames show that it does not start again by itself.
    Frames(59);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(p->isEmitting());
    Frames(1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isStopped());
    Frames(60);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(RenderTest, ParticlesRunOnScaledTime) {
    auto& o = GameObject::Create("sparks");
    // The object stays inactive while it is set up, so playing begins at activation with the 0.5
    // duration already in place.
    o.SetActive(false);
    auto* p = o.AddComponent<ParticleSystem>();
    p->looping = false;
    p->duration = 0.5f;
    o.SetActive(true);
    Time::SetTimeScale(0);
    // Five seconds of frames at scale 0 add nothing to the cycle, so the full 30 frames (0.5 s)
    // are still needed afterwards: 29 leave it playing and one more ends it.
    Frames(300);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->time(), 0);
    Time::SetTimeScale(1);
    Frames(29);
    EXPECT_TRUE(p->isPlaying());
    Frames(1);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(RenderTest, PauseHoldsAndPlayCarriesOn) {
    auto* p = GameObject::Create("nitroFlame").AddComponent<ParticleSystem>();
    p->looping = false;
    p->duration = 5;
    p->Stop();
    p->duration = 1;
    p->Play();
    // The 30 frames before the pause and the 30 after it make up the duration of 1; the 120 paused
    // frames between them must not count. Had Play started over, the system would still be playing
    // at the end.
    Frames(30);
    p->Pause();
    EXPECT_TRUE(p->isPaused());
    EXPECT_FALSE(p->isPlaying());
    Frames(120);
    p->Play();
    Frames(29);
    EXPECT_TRUE(p->isPlaying());
    Frames(1);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(RenderTest, LoopingParticlesWrapTheirCycle) {
    auto* p = GameObject::Create("smoke").AddComponent<ParticleSystem>();
    p->duration = 1;
    // 90 frames are 1.5 s, so with a cycle of 1 the time wraps round to 0.5.
    Frames(90);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_NEAR(p->time(), 0.5, 1e-6);
}

TEST_F(RenderTest, PlayStopAndClearReachChildren) {
    auto& root = GameObject::Create("explosion");
    auto* parent = root.AddComponent<ParticleSystem>();
    auto* child = GameObject::Create("debris", &root.transform()).AddComponent<ParticleSystem>();
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
    // Passing false keeps the call to this system alone. The plain Play that follows must reach
    // the child even though the parent is already playing.
    parent->Play(false);
    EXPECT_FALSE(child->isPlaying());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Clear();
    EXPECT_EQ(child->clearCount(), 1u);
    EXPECT_TRUE(child->isPlaying());  // clearing is not stopping
    root.SetActive(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
}

// The first material() call copies the shared material and later calls return that same copy, so
// painting one car leaves the other alone. Setting a shared material again drops the copy, and the
// next call makes a new one from the new material.
TEST_F(RenderTest, RendererMaterialIsItsOwnCopy) {
    auto shared = std::make_shared<Material>("CarPaint");
    auto* a = GameObject::Create("carA").AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("carB").AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    auto own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);  // made once
    own->color = {1, 0, 0, 1};
    // White is the default colour, so the shared material is untouched by the red given to the
    // copy.
    EXPECT_EQ(shared->color, glm::vec4(1));
    EXPECT_EQ(b->sharedMaterial(), shared);

    auto other = std::make_shared<Material>("Chrome");
    a->SetSharedMaterial(other);
    auto second = a->material();
    EXPECT_NE(second, own);
    EXPECT_EQ(second->name, "Chrome (Instance)");

    auto* bare = GameObject::Create("prop").AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->material(), nullptr);
    EXPECT_TRUE(engine.log.Contains("renderer prop has no material"));
    // Asking for the base type Renderer finds the MeshRenderer.
    EXPECT_EQ(GameObject::Find("carA")->GetComponent<Renderer>(), a);
}

TEST_F(RenderTest, OwnMaterialCopiesOneSlotOnce) {
    auto body = std::make_shared<Material>("Car_Body");
    auto glass = std::make_shared<Material>("Glass");
    auto* r = GameObject::Create("car").AddComponent<MeshRenderer>();
    r->materials = {glass, body};
    // The copy takes the place of the shared material in its slot, which is why a second call
    // finds it there and makes no other. A slot past the end gives null and a log line, and the
    // list is not grown.
    auto own = r->ownMaterial(1);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, body);
    EXPECT_EQ(r->ownMaterial(1), own);  // made once
    EXPECT_EQ(r->materials[1], own);
    EXPECT_EQ(r->materials[0], glass) << "other slots stay shared";
    EXPECT_EQ(r->ownMaterial(5), nullptr);
    EXPECT_TRUE(engine.log.Contains("renderer car has no material in slot 5"));
}

// Current() must lead to the settings held by this engine, so what is written through it is read
// back from the engine's own member.
TEST_F(RenderTest, RenderSettingsBelongToTheEngine) {
    auto sky = std::make_shared<Material>("Sunset", "skybox");
    RenderSettings::Current().skybox = sky;
    RenderSettings::Current().fog = true;
    EXPECT_EQ(engine.renderSettings.skybox, sky);
    EXPECT_TRUE(engine.renderSettings.fog);
    auto* light = GameObject::Create("sun").AddComponent<Light>();
    EXPECT_EQ(light->type, LightType::Directional);
    EXPECT_FLOAT_EQ(light->intensity, 1);
}

}  // namespace

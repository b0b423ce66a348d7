// Sections: helpers · skies · the track scene · the HUD · the UI scene · catalogue.
#include "app/ShowcaseScenes.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <memory>

#include "app/AdShowcase.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/ParticleStyle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchArea.h"
#include "game/gameplay/GameplayKeys.h"
#include "game/presentation/ControlHint.h"
#include "game/scenes/GameplayLook.h"

namespace vorn {

namespace {

// ---- helpers ------------------------------------------------------------------------------------

std::shared_ptr<Material> Mat(const std::string& name, glm::vec4 color = glm::vec4(1),
                              const std::string& shader = "Standard") {
    // Each call makes a separate material. Props share one only when the same pointer is passed to
    // them, and a later change to it then applies to all of them.
    auto m = std::make_shared<Material>(name, shader);
    m->color = color;
    return m;
}

// The position and angles are local to the parent; without one they are the world's. The mesh and
// material are taken by value and moved in, so a caller that wants to reuse either keeps its own
// pointer.
GameObject& Prop(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, glm::vec3 at,
                 glm::vec3 euler = glm::vec3(0), Transform* parent = nullptr) {
    auto& o = GameObject::Create(name, parent);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalEulerAngles(euler);
    o.AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    o.AddComponent<MeshRenderer>()->materials.push_back(std::move(mat));
    return o;
}

// The sprite holds no image of its own, only a path such as "shape:coin" that names what to draw.
std::shared_ptr<Sprite> Shape(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->path = "shape:" + name;
    return s;
}

// Both anchors are set to one point, so sizeDelta is the full size and pos is the offset of the
// pivot from that point, with y upwards. For example, the HUD bar, 72 high, has anchor {0.5, 1}
// and offset -36, so its top edge lies on the top of the canvas.
RectTransform* Rect(GameObject& o, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
    auto* r = o.AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    r->pivot = pivot;
    return r;
}

GameObject& UiImage(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                    glm::vec4 color, const std::string& shape = "") {
    auto& o = GameObject::Create(name, parent);
    Rect(o, anchor, pos, size);
    auto* img = o.AddComponent<Image>();
    img->color = color;
    // Without a shape name the sprite stays unset and the image has only its colour, as the bars
    // and panels of the HUD use it.
    if (!shape.empty()) img->sprite = Shape(shape);
    return o;
}

Text* UiText(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
             const std::string& text, int fontSize, TextAlignment align = TextAlignment::MiddleCenter, bool bold = true,
             glm::vec4 color = glm::vec4(1)) {
    auto& o = GameObject::Create(name, parent);
    Rect(o, anchor, pos, size);
    auto* t = o.AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->bold = bold;
    t->color = color;
    return t;
}

// ---- skies --------------------------------------------------------------------------------------

struct SkyMood {
    // kMoods fills these fields by position, so a field added or moved here must be moved in every
    // entry there. The first angle of sunEuler is the sun's height in degrees: 48 by day, 12 at
    // sunset.
    glm::vec3 sky, horizon, ground, sunColor;
    float sunIntensity, fogDensity;
    glm::vec3 ambient;
    glm::vec3 sunEuler;
};

// The index is the sky number. The first four names of ShowcaseSceneNames follow the same order,
// and the bound 3 in ApplyShowcaseSky and the loop in FindShowcaseScene rely on there being four
// entries.
const SkyMood kMoods[4] = {
    // Day: clear blue, white sun high up.
    {{0.22f, 0.47f, 0.86f},
     {0.72f, 0.84f, 0.95f},
     {0.36f, 0.38f, 0.3f},
     {1.0f, 0.96f, 0.88f},
     1.1f,
     0.0025f,
     {0.36f, 0.38f, 0.42f},
     {48, -35, 0}},
    // Sunset: warm orange horizon, low sun.
    {{0.25f, 0.22f, 0.45f},
     {0.98f, 0.55f, 0.3f},
     {0.3f, 0.2f, 0.2f},
     {1.0f, 0.62f, 0.35f},
     1.0f,
     0.0035f,
     {0.35f, 0.28f, 0.33f},
     {12, -70, 0}},
    // Night: deep blue, the sun dimmed to moonlight.
    {{0.02f, 0.03f, 0.1f},
     {0.1f, 0.14f, 0.28f},
     {0.04f, 0.05f, 0.08f},
     {0.6f, 0.7f, 1.0f},
     0.3f,
     0.004f,
     {0.12f, 0.14f, 0.22f},
     {40, 30, 0}},
    // Mist: pale green-grey, thick fog.
    {{0.55f, 0.62f, 0.6f},
     {0.78f, 0.8f, 0.74f},
     {0.5f, 0.5f, 0.45f},
     {1.0f, 0.95f, 0.85f},
     0.8f,
     0.012f,
     {0.45f, 0.47f, 0.45f},
     {60, 20, 0}},
};

}  // namespace

// A sky number out of range takes the nearest mood: -1 gives day and 9 gives mist. The settings
// are written to the current RenderSettings, replacing the sky, fog and ambient light set before.
// A null sun is allowed and leaves the lights as they are.
void ApplyShowcaseSky(int sky, Light* sun) {
    const SkyMood& m = kMoods[std::clamp(sky, 0, 3)];
    RenderSettings& rs = RenderSettings::Current();
    rs.skybox = GradientSky::Make("Sky" + std::to_string(sky), m.sky, m.horizon, m.ground, sky == 2 ? 0.02f : 0.05f);
    rs.fog = true;
    rs.fogMode = FogMode::ExponentialSquared;
    rs.fogDensity = m.fogDensity;
    // The fog has the horizon's colour, so distant ground fades into the sky instead of ending at
    // a visible edge.
    rs.fogColor = glm::vec4(m.horizon, 1);
    rs.ambientLight = glm::vec4(m.ambient, 1);
    if (sun) {
        sun->color = glm::vec4(m.sunColor, 1);
        sun->intensity = m.sunIntensity;
        sun->transform().SetEulerAngles(m.sunEuler);
    }
}

namespace {

// ---- the track scene ----------------------------------------------------------------------------

void BuildCar(const glm::vec3& at, float heading, bool nitro) {
    // The parts are children of the car and placed in its own space, where +z is forward and y 0
    // is the road surface. Moving or turning the car therefore takes the body, wheels, lights and
    // effects along.
    auto& car = GameObject::Create("playerCar");
    car.transform().SetPosition(at);
    car.transform().SetEulerAngles(glm::vec3(0, heading, 0));
    Transform* t = &car.transform();
    auto paint = Mat("carPaint", glm::vec4(0.9f, 0.12f, 0.1f, 1));
    paint->SetFloat("_Glossiness", 0.8f);
    Prop("body", MeshGenerator::Box({2.0f, 0.6f, 4.2f}), paint, {0, 0.75f, 0}, {}, t);
    Prop("nose", MeshGenerator::Wedge({2.0f, 0.35f, 1.0f}), paint, {0, 1.05f, 1.4f}, {0, 180, 0}, t);
    auto glass = Mat("carGlass", glm::vec4(0.15f, 0.2f, 0.28f, 1));
    glass->SetFloat("_Glossiness", 1);
    Prop("cabin", MeshGenerator::Box({1.7f, 0.55f, 1.9f}), glass, {0, 1.32f, -0.3f}, {}, t);
    Prop("spoiler", MeshGenerator::Box({2.0f, 0.08f, 0.45f}), Mat("carTrim", glm::vec4(0.1f, 0.1f, 0.12f, 1)),
         {0, 1.45f, -1.95f}, {}, t);
    auto wheelMat = Mat("wheel");
    for (int i = 0; i < 4; ++i) {
        // Odd wheels sit at +x and the first two in front: 0 and 1 are the front pair, 2 and 3 the
        // rear. The height of 0.45 equals the wheel's radius, so the tyres just touch the road.
        float x = i % 2 ? 1.05f : -1.05f, z = i < 2 ? 1.35f : -1.35f;
        // Front wheels steer a little; every wheel has turned some way along its axle.
        Prop("wheel" + std::to_string(i), MeshGenerator::Wheel(0.45f, 0.38f), wheelMat, {x, 0.45f, z},
             {30.0f * static_cast<float>(i), i < 2 ? 12.0f : 0.0f, 0}, t);
    }
    // Unlit with an emission colour, so the lamps stay bright in the night scene, where the sun is
    // dim.
    auto head = Mat("headLight", glm::vec4(1), "Unlit");
    head->SetColor("_EmissionColor", glm::vec4(1, 0.95f, 0.7f, 1));
    auto tail = Mat("tailLight", glm::vec4(0.8f, 0.05f, 0.05f, 1), "Unlit");
    tail->SetColor("_EmissionColor", glm::vec4(0.9f, 0.05f, 0.05f, 1));
    for (float x : {-0.7f, 0.7f}) {
        // The body ends at 2.1. A lamp 0.05 deep centred on 2.11 reaches from 2.085 to 2.135, so
        // it is sunk into the body and its face still stands clear, without two surfaces
        // flickering in one plane.
        Prop("headLamp", MeshGenerator::Box({0.4f, 0.15f, 0.05f}), head, {x, 0.8f, 2.11f}, {}, t);
        Prop("tailLamp", MeshGenerator::Box({0.45f, 0.12f, 0.05f}), tail, {x, 0.85f, -2.11f}, {}, t);
    }
    auto& beam = GameObject::Create("lowBeam", t);
    beam.transform().SetLocalPosition({0, 0.9f, 2.2f});
    // A positive first angle tips the beam down. From 0.9 above the road, 8 degrees brings its
    // centre to the ground about 6.4 units ahead.
    beam.transform().SetLocalEulerAngles({8, 0, 0});
    auto* spot = beam.AddComponent<Light>();
    spot->type = LightType::Spot;
    spot->range = 35;
    spot->spotAngle = 50;
    spot->intensity = 1.6f;
    spot->color = glm::vec4(1, 0.95f, 0.8f, 1);

    // The same flame a player's car burns.
    auto& flame = GameObject::Create("nitroEffect", t);
    flame.transform().SetLocalPosition({0, 0.65f, -2.2f});
    GameplayLook::NitroFlame(flame);
    // Without nitro the flame is still created and stays in the state NitroFlame left it in.
    if (nitro) flame.SetActive(true);

    auto& dust = GameObject::Create("dust", t);
    dust.transform().SetLocalPosition({0, 0.2f, -1.6f});
    // Turned half round to point backwards and tipped up by 25 degrees, so the dust is thrown up
    // behind the car.
    dust.transform().SetLocalEulerAngles({-25, 180, 0});
    auto* ds = dust.AddComponent<ParticleStyle>();
    ds->rate = 40;
    ds->lifetime = 1.4f;
    ds->speed = 2.5f;
    ds->spread = 35;
    ds->startSize = 0.6f;
    ds->endSize = 2.4f;
    ds->startColor = glm::vec4(0.55f, 0.48f, 0.4f, 0.45f);
    ds->endColor = glm::vec4(0.6f, 0.55f, 0.5f, 0);
    // The pull points upwards, so the dust keeps rising while it grows from 0.6 to 2.4 and fades
    // to clear.
    ds->gravity = glm::vec3(0, 0.6f, 0);
    dust.AddComponent<ParticleSystem>();
}

// Builds a fixed scene around a car near the start of the road. The coordinates of the props are
// written by hand to suit the road's course, so a change to the path, above all to its first
// stretch, means moving the car, gate, pickups, hurdle and arch as well.
void BuildTrackScene(int sky, bool nitro) {
    auto& camObj = GameObject::Create("mainCamera");
    camObj.tag = Camera::kMainCameraTag;
    auto* cam = camObj.AddComponent<Camera>();
    // The wider view with nitro goes with the speed blur that BuildHud adds for the same flag.
    cam->fieldOfView = nitro ? 75.0f : 58.0f;
    // The far plane lies behind the fog: even the thinnest density, 0.0025, gives 0.0025 * 1200 =
    // 3, and exp(-9) leaves about 0.01% of the colour, so the cut is not seen.
    cam->farClipPlane = 1200;
    // The camera stands 13 units behind the car, which is at z -8, and looks over it along the
    // road.
    camObj.transform().SetPosition({-2.5f, 7.5f, -21});
    camObj.transform().LookAt({1.5f, 3.5f, 12});

    auto& sunObj = GameObject::Create("directionalLight");
    auto* sun = sunObj.AddComponent<Light>();
    sun->shadows = true;
    // Called once the light exists, because the mood also sets the light's colour, strength and
    // direction.
    ApplyShowcaseSky(sky, sun);

    // Ground and scenery.
    glm::vec4 grass = sky == 3 ? glm::vec4(0.52f, 0.55f, 0.42f, 1) : glm::vec4(0.3f, 0.5f, 0.22f, 1);
    auto ground = Mat("ground", grass);
    ground->SetTexture("_MainTex", std::make_shared<Texture>(Texture{"grass", "builtin:noise", 64, 64}));
    Prop("ground", MeshGenerator::Plane(3000, 3000, glm::vec2(300)), ground, {0, 0, 0});

    // The road begins at height 3 and z -30. The car's y of 3 and the feet of the gate posts
    // (centre 5.5, height 5) follow from that height.
    TrackPath path({0, 3, -30}, 0, 12);
    // Every call goes on from where the last one ended, so a change to one piece moves all that
    // come after it. The three pitches around the gap, 14, -28 and 14, add up to zero; keep that
    // sum when changing one of them.
    path.Straight(40).Ramp(24, 3).Straight(6).Pitch(14, 7).Gap(22).Pitch(-28, 10).Pitch(14, 7).Straight(10);
    path.Bank(-18, 10)
        .Curve(100, 45)
        .Bank(0, 10)
        .Straight(20)
        .Loop(16, 15)
        .Straight(25)
        .Spiral(-300, 32, 18)
        .Straight(30);
    TrackStripStyle style;
    style.railHeight = 0.5f;
    auto road = Mat("road");
    road->SetFloat("_Glossiness", 0.15f);
    Prop("track", MeshGenerator::TrackStrip(path, style), road, {0, 0, 0});

    // Pillars under the road wherever it rides above the ground.
    auto supports = std::make_shared<Mesh>("supports");
    // One unit high and centred on its origin, so a scale in y is the pillar's height and half of
    // that is its middle.
    auto pillar = MeshGenerator::Cylinder(0.6f, 1, 10, glm::vec4(0.62f, 0.6f, 0.58f, 1));
    for (const auto& strip : path.Strips())
        for (std::size_t i = 0; i < strip.size(); i += 6) {
            const TrackSample& s = strip[i];
            // The underside of the road, taken from the same style the strip is built with, so the
            // pillars meet it when the thickness changes.
            float bottom = s.position.y - style.thickness;
            // Skips road too close to the ground to need a pillar, and road tilted by more than
            // about 45 degrees (up.y below 0.7). Without the tilt test the upside-down part of the
            // loop would get pillars as well.
            if (bottom < 1.5f || s.up.y < 0.7f) continue;
            // The scale applies first, then the move. With bottom at 6 the pillar becomes 6 high
            // and is raised by 3, so it stands from 0 to 6.
            glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(s.position.x, bottom / 2, s.position.z)) *
                glm::scale(glm::mat4(1), glm::vec3(1, bottom, 1));
            supports->Append(*pillar, m);
        }
    // The pillars were appended to one mesh, so they need a single object and material however
    // many there are.
    Prop("supports", supports, Mat("concrete"), {0, 0, 0});

    BuildCar({0, 3.0f, -8}, 0, nitro);

    // Checkpoint gate, nitro pickups, hurdles, flags, a finish arch, balloons and trees.
    auto gate = Mat("checkpoint", glm::vec4(0.2f, 1.0f, 0.4f, 0.35f), "Transparent");
    gate->SetColor("_EmissionColor", glm::vec4(0.05f, 0.35f, 0.1f, 1));
    Prop("checkPoint", MeshGenerator::Box({12, 4, 0.4f}), gate, {0, 5.2f, 22});
    auto post = Mat("gatePost", glm::vec4(0.95f, 0.95f, 0.95f, 1));
    // The gate reaches 6 to each side and a post covers 5.95 to 6.45, so the posts hide its side
    // edges.
    Prop("gatePost", MeshGenerator::Box({0.5f, 5, 0.5f}), post, {-6.2f, 5.5f, 22});
    Prop("gatePost", MeshGenerator::Box({0.5f, 5, 0.5f}), post, {6.2f, 5.5f, 22});
    auto nitroMat = Mat("nitroPickup", glm::vec4(0.2f, 0.8f, 1.0f, 1), "Unlit");
    nitroMat->SetColor("_EmissionColor", glm::vec4(0.1f, 0.5f, 0.9f, 1));
    // Four sides turn the cone into a pyramid.
    Prop("nitro", MeshGenerator::Cone(0.8f, 1.6f, 4), nitroMat, {-3, 4.2f, 10}, {0, 45, 0});
    Prop("nitro", MeshGenerator::Cone(0.8f, 1.6f, 4), nitroMat, {3, 4.2f, 14}, {0, 45, 0});
    auto hurdle = Mat("hurdle");
    hurdle->SetTexture("_MainTex", std::make_shared<Texture>(Texture{"stripes", "builtin:stripes", 64, 64}));
    hurdle->color = glm::vec4(1, 0.75f, 0.1f, 1);
    Prop("hurdle", MeshGenerator::Box({3, 1, 0.6f}), hurdle, {-2.5f, 3.6f, 4});
    auto flag = Mat("flag", glm::vec4(0.95f, 0.2f, 0.3f, 1));
    flag->SetFloat("_Cull", 0);
    for (int i = 0; i < 6; ++i) {
        // The poles stand 9 apart, from z -20 to 25, at x -9 and so beside the road.
        float z = -20 + static_cast<float>(i) * 9;
        Prop("flagPole", MeshGenerator::Cylinder(0.08f, 5, 8, glm::vec4(0.9f, 0.9f, 0.9f, 1)), Mat("pole"),
             {-9, 2.5f, z});
        // The flag is 1.5 long, so moving it by half of that puts its edge on the pole. It reaches
        // 4.95, just under the pole's top at 5.
        Prop("flag", MeshGenerator::Box({0.05f, 0.9f, 1.5f}), flag, {-9, 4.5f, z + 0.75f});
    }
    auto arch = Mat("finishArch", glm::vec4(1));
    arch->SetTexture("_MainTex", std::make_shared<Texture>(Texture{"checker", "builtin:checker", 64, 64}));
    arch->SetTextureScale("_MainTex", glm::vec2(8, 1));
    Prop("finishArch", MeshGenerator::Box({14, 1.6f, 1}), arch, {0, 10.5f, 60});
    // The posts stand from 2.5 to 10.5 and the arch covers 9.7 to 11.3, so their tops end inside
    // it and no gap shows.
    Prop("archPost", MeshGenerator::Box({0.8f, 8, 0.8f}), post, {-7, 6.5f, 60});
    Prop("archPost", MeshGenerator::Box({0.8f, 8, 0.8f}), post, {7, 6.5f, 60});
    const glm::vec4 balloonColors[3] = {{1, 0.3f, 0.2f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.6f, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        auto b = Mat("balloon", balloonColors[i]);
        b->SetFloat("_Glossiness", 0.6f);
        // The balloons step away to the right and into the distance, at (14, 22, 40), (23, 27, 54)
        // and (32, 22, 68); the middle one hangs higher.
        glm::vec3 at(14.0f + 9.0f * static_cast<float>(i), 22.0f + 5.0f * static_cast<float>(i % 2),
                     40.0f + 14.0f * static_cast<float>(i));
        Prop("balloon", MeshGenerator::Sphere(3), b, at);
        Prop("basket", MeshGenerator::Box({1.4f, 1, 1.4f}, glm::vec4(0.5f, 0.32f, 0.18f, 1)), Mat("basket"),
             at - glm::vec3(0, 4.2f, 0));
    }
    auto leaves = Mat("leaves", sky == 3 ? glm::vec4(0.3f, 0.42f, 0.3f, 1) : glm::vec4(0.14f, 0.4f, 0.16f, 1));
    auto trunk = Mat("trunk", glm::vec4(0.4f, 0.27f, 0.15f, 1));
    for (int i = 0; i < 40; ++i) {
        // A scatter that stays clear of the road's first stretch.
        float a = static_cast<float>(i) * 2.399f, r = 35.0f + static_cast<float>((i * 37) % 150);
        // Each tree turns about 137 degrees on from the last, at 35 to 184 units from the centre
        // (-20, 60), which spreads them without rows. No random numbers are used, so the scene
        // comes out the same on every run. Tree 1 has radius 72 and stands near (-73, 109).
        glm::vec3 at(std::cos(a) * r - 20, 0, std::sin(a) * r + 60);
        // The first stretch runs along x 0, so trees within 14 of it and before z 60 are dropped,
        // not moved: the scene may hold fewer than 40.
        if (std::abs(at.x) < 14 && at.z < 60) continue;
        // Heights repeat in a cycle of four: 5, 6.5, 8 and 9.5.
        float h = 5.0f + static_cast<float>(i % 4) * 1.5f;
        Prop("trunk", MeshGenerator::Cylinder(0.35f, 2, 8), trunk, at + glm::vec3(0, 1, 0));
        Prop("tree", MeshGenerator::Cone(2.2f, h, 10), leaves, at + glm::vec3(0, 1.6f, 0));
    }
}

// ---- the HUD ------------------------------------------------------------------------------------

void BuildHud(bool nitro) {
    // The level, coins and time are fixed sample texts; nothing here ties them to a running game.
    auto& canvas = GameObject::Create("gameplayCanvas");
    canvas.AddComponent<RectTransform>()->Stretch();
    canvas.AddComponent<Canvas>();
    Transform* c = &canvas.transform();

    auto& blur = GameObject::Create("blurImage", c);
    blur.AddComponent<RectTransform>()->Stretch();
    auto* blurImg = blur.AddComponent<Image>();
    // The blur image covers the whole canvas, so it must not take the clicks and touches meant for
    // the controls.
    blurImg->raycastTarget = false;
    blurImg->material = std::make_shared<Material>("speedBlur", "UI/SpeedBlur");
    // The image is there in both variants and only this value differs.
    blurImg->material->SetFloat("_Size", nitro ? 0.5f : 0.0f);

    UiImage("hudBar", c, {0.5f, 1}, {0, -36}, {1280, 72}, {0.03f, 0.05f, 0.1f, 0.45f});
    UiText("gameLevel", c, {0, 1}, {150, -36}, {260, 60}, "LEVEL 7", 34);
    UiImage("coinIcon", c, {0.5f, 1}, {-70, -36}, {44, 44}, {1, 0.8f, 0.15f, 1}, "coin");
    UiText("totalCoins", c, {0.5f, 1}, {30, -36}, {150, 60}, "1250", 34, TextAlignment::MiddleLeft);
    UiText("levelTime", c, {1, 1}, {-230, -36}, {200, 60}, "01:23", 34);
    auto& pause = UiImage("pauseBtn", c, {1, 1}, {-60, -36}, {56, 56}, {1, 1, 1, 0.95f}, "pause");
    pause.AddComponent<Button>();

    // On-screen driving controls: steering on the left, pedals and nitro on the right.
    auto pad = [&](const std::string& name, glm::vec2 anchor, glm::vec2 pos, const std::string& shape,
                   const std::string& control) {
        auto& back = UiImage(name, c, anchor, pos, {120, 120}, {0, 0, 0, 0.35f}, "circle");
        // The control is given by name, and these are the names the script command "input" takes
        // as well: left, right, brake, throttle and nitro.
        back.AddComponent<TouchArea>()->control = control;
        // A child anchored to the middle of its disc, so it stays centred wherever the disc is
        // placed.
        UiImage(name + "Icon", &back.transform(), {0.5f, 0.5f}, {0, 0}, {64, 64}, {1, 1, 1, 0.9f}, shape);
    };
    // Steering hangs on the bottom left corner and the pedals on the bottom right, with negative
    // x, so both groups keep to their corners when the width changes. A disc of 120 at 100 leaves
    // 40 to the edge, and the next at 250 leaves 30 between the two.
    pad("LeftBtn", {0, 0}, {100, 100}, "arrow-left", "left");
    pad("RightBtn", {0, 0}, {250, 100}, "arrow-right", "right");
    pad("BrakeBtn", {1, 0}, {-250, 100}, "arrow-down", "brake");
    pad("RaceBtn", {1, 0}, {-100, 100}, "arrow-up", "throttle");
    // Centred above the pedals: -175 is halfway between -250 and -100.
    auto& n = UiImage("NitroBtn", c, {1, 0}, {-175, 245}, {110, 110}, {0.15f, 0.55f, 1, 0.85f}, "circle");
    n.AddComponent<TouchArea>()->control = "nitro";
    UiText("nitroLabel", &n.transform(), {0.5f, 0.5f}, {0, 0}, {110, 40}, "NITRO", 22);
    if (nitro)
        UiText("voiceOverText", c, {0.5f, 0.7f}, {0, 0}, {700, 110}, "AMAZING!", 72, TextAlignment::MiddleCenter, true,
               {1, 0.85f, 0.2f, 1});
}

// ---- the UI scene -------------------------------------------------------------------------------

void BuildUiScene() {
    // The scene has no 3D content, so the camera only clears to a plain colour. ShowcaseAds builds
    // this same scene beneath its own object, so a change here shows in both.
    auto& camObj = GameObject::Create("menuCamera");
    camObj.tag = Camera::kMainCameraTag;
    auto* cam = camObj.AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = glm::vec4(0.08f, 0.12f, 0.22f, 1);

    auto& canvas = GameObject::Create("menuCanvas");
    canvas.AddComponent<RectTransform>()->Stretch();
    Transform* c = &canvas.transform();
    // Created before the other items because it lies behind them.
    UiImage("panel", c, {0.5f, 0.5f}, {0, 0}, {1160, 620}, {0.13f, 0.18f, 0.3f, 0.95f}, "roundrect");
    UiText("title", c, {0.5f, 1}, {0, -80}, {900, 80}, "VORN STUNTS", 64, TextAlignment::MiddleCenter, true,
           {1, 0.8f, 0.2f, 1});

    const char* shapes[] = {"rect",        "roundrect", "circle",     "ring", "triangle", "arrow-left",
                            "arrow-right", "arrow-up",  "arrow-down", "play", "pause",    "close",
                            "check",       "star",      "coin",       "lock"};
    // The count is written out and must match the length of shapes. Steps of 70 from -525 end at
    // 525, so the row is centred, with 14 between neighbours 56 wide.
    for (int i = 0; i < 16; ++i) {
        float x = -525.0f + 70.0f * static_cast<float>(i);
        UiImage(std::string("shape_") + shapes[i], c, {0.5f, 0.5f}, {x, 170}, {56, 56},
                glm::vec4(0.55f + 0.03f * static_cast<float>(i % 4), 0.8f, 1, 1), shapes[i]);
    }
    // Fills: a loading bar, a vertical gauge and radial timers.
    UiImage("barBack", c, {0.5f, 0.5f}, {-250, 60}, {500, 34}, {0, 0, 0, 0.5f}, "roundrect");
    // The back, the fill and the label share one rectangle, so they are made in the order they lie
    // on each other, the label last.
    auto& bar = UiImage("barFill", c, {0.5f, 0.5f}, {-250, 60}, {500, 34}, {0.3f, 0.85f, 0.4f, 1});
    auto* bi = bar.GetComponent<Image>();
    bi->type = ImageType::Filled;
    // The label below states 65% as fixed text; change the two together.
    bi->SetFillAmount(0.65f);
    UiText("loadProgressText", c, {0.5f, 0.5f}, {-250, 60}, {500, 34}, "LOADING 65%", 22);
    const FillMethod radial[3] = {FillMethod::Radial90, FillMethod::Radial180, FillMethod::Radial360};
    for (int i = 0; i < 3; ++i) {
        // The radials stand at x 160, 270 and 380. The last, which fills a full turn, is a circle;
        // the other two keep the plain rectangle.
        auto& r = UiImage("radial" + std::to_string(i), c, {0.5f, 0.5f}, {160.0f + 110.0f * static_cast<float>(i), 60},
                          {90, 90}, {1, 0.55f, 0.2f, 1}, i == 2 ? "circle" : "");
        auto* ri = r.GetComponent<Image>();
        ri->type = ImageType::Filled;
        ri->fillMethod = radial[i];
        ri->SetFillAmount(0.7f);
    }
    auto& gauge = UiImage("gauge", c, {0.5f, 0.5f}, {520, 60}, {40, 120}, {0.9f, 0.3f, 0.3f, 1});
    auto* gi = gauge.GetComponent<Image>();
    gi->type = ImageType::Filled;
    gi->fillMethod = FillMethod::Vertical;
    gi->SetFillAmount(0.4f);

    // Controls.
    auto button = [&](const std::string& name, glm::vec2 pos, const std::string& label, glm::vec4 color, bool enabled) {
        auto& b = UiImage(name, c, {0.5f, 0.5f}, pos, {240, 70}, color, "roundrect");
        // BuyBtn passes false here so that the scene also shows how a disabled button looks.
        b.AddComponent<Button>()->interactable = enabled;
        UiText(name + "Label", &b.transform(), {0.5f, 0.5f}, {0, 0}, {240, 70}, label, 30);
    };
    button("PlayBtn", {-380, -80}, "PLAY", {0.2f, 0.7f, 0.3f, 1}, true);
    button("SettingsBtn", {-120, -80}, "SETTINGS", {0.25f, 0.45f, 0.85f, 1}, true);
    button("BuyBtn", {140, -80}, "BUY 500", {0.85f, 0.55f, 0.15f, 1}, false);
    auto& toggle = GameObject::Create("musicToggle", c);
    Rect(toggle, {0.5f, 0.5f}, {420, -80}, {220, 60});
    // The toggle, slider and name field get sample values through the WithoutNotify setters, since
    // no player has changed anything.
    toggle.AddComponent<Toggle>()->SetIsOnWithoutNotify(true);
    UiText("musicLabel", &toggle.transform(), {0.5f, 0.5f}, {-40, 0}, {140, 60}, "MUSIC", 26,
           TextAlignment::MiddleLeft);
    auto& slider = GameObject::Create("volumeSlider", c);
    Rect(slider, {0.5f, 0.5f}, {-250, -190}, {500, 40});
    slider.AddComponent<Slider>()->SetValueWithoutNotify(0.7f);
    auto& field = GameObject::Create("playerName", c);
    Rect(field, {0.5f, 0.5f}, {230, -190}, {420, 56});
    auto* f = field.AddComponent<InputField>();
    f->placeholder = "Enter your name...";
    f->SetTextWithoutNotify("Driver");
    // The hint is composed once, while the scene is being built, from the current engine's input,
    // so Engine::Current() must be valid by then. Nothing here renews the line if the input
    // changes later.
    UiText("footer", c, {0.5f, 0}, {0, 40}, {1100, 40},
           ControlHint::Compose(GameplayKeys::kControlsLine, Engine::Current().input), 20, TextAlignment::MiddleCenter,
           false, {0.8f, 0.85f, 0.95f, 1});
}

// ---- the icon -----------------------------------------------------------------------------------

// The game's icon as the UI draws it (tools/make_screenshots renders it square for the desktop).
void BuildIconScene() {
    auto& camObj = GameObject::Create("iconCamera");
    camObj.tag = Camera::kMainCameraTag;
    auto* cam = camObj.AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = glm::vec4(0.11f, 0.16f, 0.29f, 1);
    auto& canvas = GameObject::Create("iconCanvas");
    canvas.AddComponent<RectTransform>()->Stretch();
    Transform* c = &canvas.transform();
    auto& back = UiImage("iconBack", c, {0.5f, 0.5f}, {0, 0}, {900, 900}, {1, 0.6f, 0.15f, 1}, "roundrect");
    // Stretch makes the background fill the canvas whatever its shape, in place of the 900 by 900
    // given when it was made.
    back.GetComponent<RectTransform>()->Stretch();
    // Far wider than the picture, so the road runs off both sides. It is anchored to the bottom
    // edge and keeps its height above it.
    UiImage("iconRoad", c, {0.5f, 0}, {0, 150}, {2000, 70}, {0.11f, 0.16f, 0.29f, 0.9f});
    auto& car = UiImage("iconCar", c, {0.5f, 0.5f}, {0, 40}, {700, 400}, {1, 1, 1, 1}, "car");
    // Turned about z, the axis out of the screen, so the car tilts by 14 degrees within the
    // picture.
    car.transform().SetLocalEulerAngles({0, 0, 14});
}

}  // namespace

// ---- catalogue ----------------------------------------------------------------------------------

std::vector<std::string> ShowcaseSceneNames() {
    // The order matters for the first four: FindShowcaseScene uses their position as the sky
    // number. The other names are looked up by their text, so a new scene needs an entry here and
    // a branch there.
    return {"Showcase",      "ShowcaseSunset", "ShowcaseNight", "ShowcaseMist",
            "ShowcaseNitro", "ShowcaseUi",     "ShowcaseIcon",  "ShowcaseAds"};
}

// Returns a function that builds the scene and builds nothing itself. For an unknown name the
// result is empty, so a caller must test it before calling it.
ShowcaseBuilder FindShowcaseScene(const std::string& name) {
    const auto names = ShowcaseSceneNames();
    for (int i = 0; i < 4; ++i)
        if (name == names[static_cast<std::size_t>(i)])
            return [i] {
                // i was captured by value, because the loop has ended long before this runs. For
                // "ShowcaseNight" it is 2, the third mood.
                BuildTrackScene(i, false);
                BuildHud(false);
            };
    if (name == "ShowcaseNitro")
        return [] {
            // The nitro variant is the day scene with the flag set, which changes the view angle,
            // the flame, the blur and the callout.
            BuildTrackScene(0, true);
            BuildHud(true);
        };
    if (name == "ShowcaseUi") return [] { BuildUiScene(); };
    if (name == "ShowcaseIcon") return [] { BuildIconScene(); };
    if (name == "ShowcaseAds")
        return [] {
            // The UI scene is built first, so the ad object is added to a finished menu.
            BuildUiScene();
            GameObject::Create("adShowcase").AddComponent<AdShowcase>();
        };
    return {};
}

}  // namespace vorn

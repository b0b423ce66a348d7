/*
 * Assembles a car as a tree of game objects from one CarDesign, with optional procedural art.
 * Build makes the root with its Rigidbody first, then hangs the body, wheels, lamps and engine
 * sound under it, all placed in the root's own space with y measured up from the ground. The wheel
 * colliders are collected as they are made, since the VehicleController added afterwards is wired
 * to them by position. The helpers above Build only add meshes and materials, so a design without
 * art gets the same physics parts. Template defers the same work to a stored callback.
 */
#include "engine/vehicle/CarBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/EngineSound.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleLight.h"
#include "engine/vehicle/WheelCollider.h"

namespace vorn {

namespace {

// Makes a new material on each call, so parts share one only when the caller passes the same
// pointer on. A gloss of zero or less leaves the shader's own value.
std::shared_ptr<Material> Mat(const std::string& name, glm::vec4 color, float gloss,
                              const std::string& shader = "Standard") {
    auto m = std::make_shared<Material>(name, shader);
    m->color = color;
    if (gloss > 0) m->SetFloat("_Glossiness", gloss);
    return m;
}

// A pure translation: glm matrices are stored by column, so the fourth column holds the offset.
glm::mat4 At(const glm::vec3& p) {
    glm::mat4 m(1);
    m[3] = glm::vec4(p, 1);
    return m;
}

void Draw(GameObject& o, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials) {
    o.AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    o.AddComponent<MeshRenderer>()->materials = std::move(materials);
}

// The body around the collider's centre: a lower shell in the paint, a glass cabin set back,
// dark bumpers and a spoiler (three sub-meshes: paint, glass, trim).
void DressBody(GameObject& body, const CarDesign& d) {
    glm::vec3 s = d.bodySize;
    auto mesh = std::make_shared<Mesh>("CarBody");
    // The shell takes 62 % of the height and the cabin the rest, so they meet without a gap: at
    // the default height of 0.75 the shell spans -0.375 to 0.09 and the cabin 0.09 to 0.375.
    float lowH = s.y * 0.62f;
    mesh->Append(*MeshGenerator::Box({s.x, lowH, s.z}), At({0, -s.y / 2 + lowH / 2, 0}), true);
    // A sloping bonnet: a low wedge over the front third.
    mesh->Append(*MeshGenerator::Wedge({s.x * 0.96f, s.y * 0.16f, s.z * 0.3f}),
                 At({0, -s.y / 2 + lowH, s.z * 0.33f}) * glm::mat4(glm::mat3(-1, 0, 0, 0, 1, 0, 0, 0, -1)));
    float cabH = s.y - lowH;
    auto glass = std::make_shared<Mesh>("CarCabin");
    glass->Append(*MeshGenerator::Box({s.x * 0.82f, cabH, s.z * 0.46f}), At({0, s.y / 2 - cabH / 2, -s.z * 0.08f}));
    mesh->Append(*glass, glm::mat4(1), true);
    // Bumpers, spoiler and its two struts are gathered in one mesh first, so that they join the
    // body as a single sub-mesh with one material.
    auto trim = std::make_shared<Mesh>("CarTrim");
    trim->Append(*MeshGenerator::Box({s.x * 1.02f, lowH * 0.35f, 0.18f}), At({0, -s.y / 2 + lowH * 0.2f, s.z / 2}));
    trim->Append(*MeshGenerator::Box({s.x * 1.02f, lowH * 0.35f, 0.18f}), At({0, -s.y / 2 + lowH * 0.2f, -s.z / 2}));
    trim->Append(*MeshGenerator::Box({s.x * 0.95f, 0.07f, s.z * 0.12f}), At({0, s.y / 2 - cabH * 0.35f, -s.z * 0.45f}));
    for (float x : {-0.38f, 0.38f})
        trim->Append(*MeshGenerator::Box({0.07f, cabH * 0.65f, 0.07f}),
                     At({x * s.x, s.y / 2 - cabH * 0.6f, -s.z * 0.45f}));
    mesh->Append(*trim, glm::mat4(1), true);
    // The materials must stay in the order the sub-meshes were appended: paint, glass, trim.
    Draw(body, mesh,
         {Mat("CarPaint", d.color, 0.8f), Mat("CarGlass", {0.12f, 0.16f, 0.22f, 1}, 1),
          Mat("CarTrim", {0.08f, 0.08f, 0.1f, 1}, 0.2f)});
}

// A lamp lens facing out of the car: its own material, so its glow can follow its light.
void DressLamp(GameObject& lamp, VehicleLightType type, bool front) {
    glm::vec3 size =
        type == VehicleLightType::HeadLight ? glm::vec3(0.42f, 0.16f, 0.06f) : glm::vec3(0.38f, 0.13f, 0.06f);
    if (type == VehicleLightType::ReverseLight) size = {0.18f, 0.1f, 0.06f};
    glm::vec4 c = type == VehicleLightType::HeadLight ? glm::vec4(1, 0.97f, 0.85f, 1)
        : type == VehicleLightType::BrakeLight        ? glm::vec4(0.75f, 0.04f, 0.04f, 1)
                                                      : glm::vec4(0.9f, 0.9f, 0.9f, 1);
    auto lens = Mat("CarLamp", c, 0.6f, "Unlit");
    // The lens starts with a faint glow, 30 % of its own colour: a brake lamp's red of 0.75 gives
    // 0.225.
    lens->SetColor("_EmissionColor", glm::vec4(glm::vec3(c) * 0.3f, 1));
    Draw(lamp, MeshGenerator::Box(size), {lens});
    (void)front;
}

}  // namespace

GameObject& CarBuilder::Build(const CarDesign& design, Transform* parent) {
    GameObject& root = GameObject::Create(design.name, parent);
    root.tag = design.tag;
    root.layer = design.layer;
    auto* rb = root.AddComponent<Rigidbody>();
    rb->mass = design.mass;
    // In the root's space, so measured from the ground: the default 0.6 lies 0.225 below the
    // body's centre at 0.825.
    rb->centerOfMass = {0, design.centerOfMassHeight, 0};
    rb->angularDrag = 0.1f;
    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;

    auto& body = GameObject::Create("Body", &root.transform());
    body.layer = design.layer;
    body.transform().SetLocalPosition({0, design.bodyClearance + design.bodySize.y * 0.5f, 0});
    body.AddComponent<BoxCollider>()->size = design.bodySize;
    if (design.withArt) DressBody(body, design);
    // One mesh and one tyre material serve all four wheels. Without art the mesh stays null, which
    // the wheel loop tests before drawing.
    std::shared_ptr<Mesh> wheelMesh =
        design.withArt ? MeshGenerator::Wheel(design.wheelRadius, design.wheelRadius * 0.75f) : nullptr;
    auto tyre = design.withArt ? Mat("CarWheel", glm::vec4(1), 0.1f) : nullptr;

    // Wheels: the suspension's top (the collider's position) sits one travel above the free-hanging
    // wheel centre, which is a radius above the ground.
    float topY = design.wheelRadius + design.suspensionDistance;
    struct Corner {
        const char* name;
        float x, z;
    } corners[] = {
        {"FrontLeftWheel", -1, 1}, {"FrontRightWheel", 1, 1}, {"RearLeftWheel", -1, -1}, {"RearRightWheel", 1, -1}};
    // Filled in the order of the corners table; the controller's assignments below rely on it, so
    // reordering the table would swap wheels.
    WheelCollider* wheels[4] = {};
    for (int i = 0; i < 4; ++i) {
        auto& w = GameObject::Create(corners[i].name, &root.transform());
        w.layer = design.layer;
        w.transform().SetLocalPosition(
            {corners[i].x * design.track * 0.5f, topY, corners[i].z * design.wheelBase * 0.5f});
        auto* wc = w.AddComponent<WheelCollider>();
        wc->radius = design.wheelRadius;
        wc->suspensionDistance = design.suspensionDistance;
        wc->suspensionSpring = design.suspensionSpring;
        wc->suspensionDamper = design.suspensionDamper;
        auto& model = GameObject::Create("Model", &w.transform());
        // Puts the model at the free-hanging wheel centre. With the defaults the collider is at
        // 0.68 and the model 0.3 lower, at 0.38, one radius above the ground.
        model.transform().SetLocalPosition({0, -design.suspensionDistance, 0});
        wc->wheelModel = &model.transform();
        if (wheelMesh) Draw(model, wheelMesh, {tyre});
        wheels[i] = wc;
    }

    auto* vc = root.AddComponent<VehicleController>();
    vc->frontLeftWheel = wheels[0];
    vc->frontRightWheel = wheels[1];
    vc->rearLeftWheel = wheels[2];
    vc->rearRightWheel = wheels[3];
    vc->maxspeed = design.maxspeed;
    vc->externalController = design.externalController;

    if (design.lights) {
        // Lamps sit on the body's end faces, 60 % up its height: by default y is 0.9, x is 0.63
        // either side and z is 2.1 or -2.1.
        float front = design.bodySize.z * 0.5f, y = design.bodyClearance + design.bodySize.y * 0.6f,
              x = design.bodySize.x * 0.35f;
        struct LightSpot {
            const char* name;
            VehicleLightType type;
            glm::vec3 at;
        } spots[] = {{"HeadLightLeft", VehicleLightType::HeadLight, {-x, y, front}},
                     {"HeadLightRight", VehicleLightType::HeadLight, {x, y, front}},
                     {"BrakeLightLeft", VehicleLightType::BrakeLight, {-x, y, -front}},
                     {"BrakeLightRight", VehicleLightType::BrakeLight, {x, y, -front}},
                     {"ReverseLight", VehicleLightType::ReverseLight, {0, y, -front}}};
        for (auto& s : spots) {
            auto& l = GameObject::Create(s.name, &root.transform());
            l.transform().SetLocalPosition(s.at);
            if (design.withArt) DressLamp(l, s.type, s.at.z > 0);
            l.AddComponent<VehicleLight>()->lightType = s.type;
        }
    }
    if (design.engineSound) {
        auto& e = GameObject::Create("EngineSound", &root.transform());
        e.transform().SetLocalPosition({0, design.bodyClearance, design.bodySize.z * 0.3f});
        auto* source = e.AddComponent<AudioSource>();
        source->clip = design.engineSound;
        source->loop = true;
        // The clip does not start by itself; the EngineSound below is handed this source to work
        // with.
        source->playOnAwake = false;
        source->volume = 0.5f;
        source->group = AudioGroup::Engine;
        auto* note = e.AddComponent<EngineSound>();
        note->source = source;
    }
    return root;
}

ObjectTemplate CarBuilder::Template(const CarDesign& design) {
    // The design is captured by value, so later changes to the caller's copy do not reach cars
    // built from the template, and the engine clip stays alive as long as the callback does. Build
    // runs with no parent here.
    return ObjectTemplate(design.name, [design] { return &Build(design); });
}

}  // namespace vorn

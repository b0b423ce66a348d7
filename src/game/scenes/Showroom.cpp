/*
 * Sets up the showroom in two independent steps. Build changes the current render settings and
 * creates the light, the floor, the turntable and a camera on a spinning rig; Vehicle builds one
 * car for an index, places it over the turntable and leaves it inactive for the caller to show.
 * They share no variables, but their positions must agree: the table, the cars and the rig are all
 * centred on the world's vertical axis.
 */
#include "game/scenes/Showroom.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Spin.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/VehicleController.h"
#include "game/scenes/GameplayLook.h"
#include "game/scenes/VehicleHandling.h"

namespace vorn::Showroom {

namespace {
// Gives the object a mesh and a material of its own, named after it. A gloss of 0 or less leaves
// the material's default, and an empty texture name leaves the plain colour.
void Draw(GameObject& o, std::shared_ptr<Mesh> mesh, glm::vec4 color, float gloss, const std::string& texture = "") {
    o.AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto m = std::make_shared<Material>(o.name, "Standard");
    m->color = color;
    if (gloss > 0) m->SetFloat("_Glossiness", gloss);
    if (!texture.empty()) {
        m->SetTexture("_MainTex", std::make_shared<Texture>(Texture{texture, "builtin:" + texture, 64, 64}));
        m->SetTextureScale("_MainTex", {1, 1});
    }
    o.AddComponent<MeshRenderer>()->materials.push_back(m);
}
}  // namespace

void Build() {
    RenderSettings& rs = RenderSettings::Current();
    rs.skybox =
        GradientSky::Make("ShowroomSky", {0.08f, 0.14f, 0.32f}, {0.32f, 0.46f, 0.72f}, {0.06f, 0.08f, 0.14f}, 0);
    rs.fog = true;
    rs.fogMode = FogMode::ExponentialSquared;
    // With the usual exp(-(density * distance)^2), about 99% of the colour remains at 10 units and
    // about 24% at 100, so the car stays clear while the far floor fades out.
    rs.fogDensity = 0.012f;
    rs.fogColor = {0.2f, 0.3f, 0.5f, 1};
    rs.ambientLight = {0.4f, 0.42f, 0.5f, 1};

    GameObject& sun = GameObject::Create("showroomLight");
    sun.transform().SetEulerAngles({55, -40, 0});
    auto* light = sun.AddComponent<Light>();
    light->intensity = 1.15f;
    light->shadows = true;

    GameObject& floor = GameObject::Create("showroomFloor");
    Draw(floor, MeshGenerator::Plane(400, 400, glm::vec2(100)), {0.2f, 0.26f, 0.4f, 1}, 0.1f, "grid");
    GameObject& table = GameObject::Create("turntable");
    // Half its 0.3 thickness, which puts the underside on the floor and the top at 0.3. The car's
    // height in Vehicle, 0.32, depends on this.
    table.transform().SetPosition({0, 0.15f, 0});
    Draw(table, MeshGenerator::Cylinder(3.8f, 0.3f, 48), {0.32f, 0.36f, 0.46f, 1}, 0.7f);
    table.AddComponent<BoxCollider>()->size = {8, 0.3f, 8};
    GameObject& ring = GameObject::Create("turntableRing");
    ring.transform().SetPosition({0, 0.02f, 0});
    Draw(ring, MeshGenerator::Cylinder(4.1f, 0.04f, 48), {0.98f, 0.55f, 0.12f, 1}, 0.3f);

    // The camera circles the car; it looks a little to the car's right so the car stands left of
    // the stats card.
    GameObject& rig = GameObject::Create("showroomCameraRig");
    // The camera is a child of the rig and turns with it: 10 degrees a second is a full circle in
    // 36 seconds.
    rig.AddComponent<Spin>()->degreesPerSecond = 10;
    GameObject& cam = GameObject::Create("Main Camera", &rig.transform());
    cam.tag = Camera::kMainCameraTag;
    cam.transform().SetLocalPosition({0.9f, 2.5f, -10.2f});
    // Aimed after the position is set and while the rig is still unturned; from then on the spin
    // carries position and aim together.
    cam.transform().LookAt({1.7f, 0.8f, 0});
    auto* c = cam.AddComponent<Camera>();
    c->fieldOfView = 45;
}

GameObject& Vehicle(int index, const std::string& name) {
    // The showroom shows each car as it drives: its shape and paint come from its handling.
    static const std::vector<VehicleHandling> kVehicles = VehicleHandling::FromContentFile();
    CarDesign d;
    // A negative index or one past the list falls back to the default design, with a colour chosen
    // by index.
    if (index >= 0 && static_cast<std::size_t>(index) < kVehicles.size()) {
        d = kVehicles[static_cast<std::size_t>(index)].design;
        d.color = kVehicles[static_cast<std::size_t>(index)].color;
    } else {
        d.color = GameplayLook::VehicleColor(index);
    }
    // Set after the branch, because copying a listed design would overwrite the name.
    d.name = name;
    GameObject& car = CarBuilder::Build(d);
    car.transform().SetPositionAndRotation({0, 0.32f, 0}, glm::angleAxis(glm::radians(215.0f), glm::vec3(0, 1, 0)));
    if (auto* v = car.GetComponent<VehicleController>()) v->lowBeamHeadLightsOn = true;
    car.SetActive(false);
    return car;
}

}  // namespace vorn::Showroom

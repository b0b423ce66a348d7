#include "engine/vehicle/CarBuilder.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleLight.h"
#include "engine/vehicle/WheelCollider.h"

namespace vorn {

GameObject& CarBuilder::Build(const CarDesign& design, Transform* parent) {
    GameObject& root = GameObject::Create(design.name, parent);
    root.tag = design.tag;
    root.layer = design.layer;
    auto* rb = root.AddComponent<Rigidbody>();
    rb->mass = design.mass;
    rb->centerOfMass = {0, design.centerOfMassHeight, 0};
    rb->angularDrag = 0.1f;
    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;

    auto& body = GameObject::Create("Body", &root.transform());
    body.layer = design.layer;
    body.transform().SetLocalPosition({0, design.bodyClearance + design.bodySize.y * 0.5f, 0});
    body.AddComponent<BoxCollider>()->size = design.bodySize;

    // Wheels: the suspension's top (the collider's position) sits one travel above the free-hanging
    // wheel centre, which is a radius above the ground.
    float topY = design.wheelRadius + design.suspensionDistance;
    struct Corner {
        const char* name;
        float x, z;
    } corners[] = {{"FrontLeftWheel", -1, 1}, {"FrontRightWheel", 1, 1}, {"RearLeftWheel", -1, -1}, {"RearRightWheel", 1, -1}};
    WheelCollider* wheels[4] = {};
    for (int i = 0; i < 4; ++i) {
        auto& w = GameObject::Create(corners[i].name, &root.transform());
        w.layer = design.layer;
        w.transform().SetLocalPosition({corners[i].x * design.track * 0.5f, topY, corners[i].z * design.wheelBase * 0.5f});
        auto* wc = w.AddComponent<WheelCollider>();
        wc->radius = design.wheelRadius;
        wc->suspensionDistance = design.suspensionDistance;
        wc->suspensionSpring = design.suspensionSpring;
        wc->suspensionDamper = design.suspensionDamper;
        auto& model = GameObject::Create("Model", &w.transform());
        model.transform().SetLocalPosition({0, -design.suspensionDistance, 0});
        wc->wheelModel = &model.transform();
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
        float front = design.bodySize.z * 0.5f, y = design.bodyClearance + design.bodySize.y * 0.6f, x = design.bodySize.x * 0.35f;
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
            l.AddComponent<VehicleLight>()->lightType = s.type;
        }
    }
    return root;
}

ObjectTemplate CarBuilder::Template(const CarDesign& design) {
    return ObjectTemplate(design.name, [design] { return &Build(design); });
}

}  // namespace vorn

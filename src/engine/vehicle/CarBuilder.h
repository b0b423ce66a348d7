#pragma once
// Builds a drivable car: root (Rigidbody, VehicleController) with a body box, four wheels with
// models, head, brake and reverse lights. The root's origin is on the ground under the car's
// centre when the wheels hang free; +z is forward. For tests, benchmarks and vehicle templates.
//
//   <name>                 Rigidbody, VehicleController
//     Body                 BoxCollider
//     FrontLeftWheel ...   WheelCollider, with a "Model" child
//     HeadLightLeft ...    VehicleLight
//     EngineSound          AudioSource, EngineSound (when the design names an engine clip)
//
// With `withArt` the parts also draw: a body in the design's colour with a glass cabin, bumpers
// and a spoiler; wheels that turn and steer with the physics (their "Model"); lamp lenses that
// glow with their lights.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

#include "engine/objects/ObjectTemplate.h"

namespace vorn {

class GameObject;
class Transform;
class VehicleController;

struct CarDesign {
    std::string name = "Car";
    std::string tag = "Untagged";
    int layer = 0;
    float mass = 1300;
    glm::vec3 bodySize{1.8f, 0.75f, 4.2f};
    float bodyClearance = 0.45f;  // underside of the body above the ground, wheels hanging free
    float wheelRadius = 0.38f;
    float track = 1.62f;  // between the left and right wheel centres
    float wheelBase = 2.6f;
    float suspensionDistance = 0.3f;
    float suspensionSpring = 50000;
    float suspensionDamper = 5000;
    float centerOfMassHeight = 0.6f;  // a little inside the body, low for stability
    float maxspeed = 200;  // km/h
    bool lights = true;
    bool externalController = false;
    bool withArt = true;
    glm::vec4 color{0.9f, 0.14f, 0.1f, 1};  // the body's paint
    std::shared_ptr<AudioClip> engineSound;  // a loop whose pitch follows speed; none: silent
};

class CarBuilder {
public:
    static GameObject& Build(const CarDesign& design, Transform* parent = nullptr);
    static ObjectTemplate Template(const CarDesign& design);
};

}  // namespace vorn

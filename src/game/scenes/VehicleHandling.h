#pragma once
// How each vehicle of content/vehicles.json drives: its "handling" object, turned into the car
// builder's design and the vehicle physics settings the gameplay scenes give its template.
//
//   "handling": {"mass": 1300, "maxspeed": 200, "engineTorque": 320, "brakeTorque": 1500,
//                "steerAngle": 38, "bodySize": [1.8, 0.75, 4.2], "wheelRadius": 0.38,
//                "suspensionDistance": 0.3, "bodyClearance": 0.45}
//
// Every field is optional (the car builder's defaults); a value out of range is a problem.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/vehicle/CarBuilder.h"

namespace vorn {

class VehicleController;

struct VehicleHandling {
    CarDesign design;
    float engineTorque = 320;
    float brakeTorque = 1500;
    float steerAngle = 38;
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1};

    // The vehicles of a {"vehicles": [...]} object, in order; a vehicle with a bad handling field
    // keeps the default for it, and the problem is reported.
    static std::vector<VehicleHandling> FromContent(const nlohmann::json& object, std::vector<std::string>& problems);
    // The vehicles of content/vehicles.json; problems are error lines of the log.
    static std::vector<VehicleHandling> FromContentFile();
    void ApplyTo(VehicleController& vehicle) const;
};

}  // namespace vorn

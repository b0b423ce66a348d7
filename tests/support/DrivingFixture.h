#pragma once
// Test fixture for driving: an engine on the manual clock with a track builder and cars from the
// car builder. Frames are 1/60 s, as in play.
#include <glm/glm.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/TrackBuilder.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "support/SceneFixture.h"

namespace vorn::test {

class DrivingFixture : public SceneFixture {
protected:
    // A car standing at `at` facing `headingDegrees`, settled onto its wheels.
    VehicleController& Car(const glm::vec3& at = {0, 0, 0}, float headingDegrees = 0, CarDesign design = {}) {
        GameObject& car = CarBuilder::Build(design);
        car.transform().SetPositionAndRotation(at, glm::angleAxis(glm::radians(headingDegrees), glm::vec3(0, 1, 0)));
        auto* vc = car.GetComponent<VehicleController>();
        vc->externalController = true;  // the tests write the inputs
        return *vc;
    }
    // A flat square of ground, top at y = 0.
    TrackBuilder& Flat(float size = 2000) {
        track.Ground({0, 0, 0}, {size, size});
        return track;
    }
    // Drives for `seconds`, calling `each` before every frame.
    template <class Fn>
    void Drive(double seconds, Fn&& each) {
        double end = Now() + seconds - 1e-9;
        while (Now() < end) {
            each();
            Frame();
        }
    }
    static float Heading(const VehicleController& vc) { return vc.transform().eulerAngles().y; }
    static float Uprightness(const VehicleController& vc) { return glm::dot(vc.transform().up(), glm::vec3(0, 1, 0)); }

    TrackBuilder track{"Track"};
};

}  // namespace vorn::test

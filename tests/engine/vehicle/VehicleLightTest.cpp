// Vehicle lights: head lights with the low beam, brake lights with the brakes, reverse light.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/vehicle/VehicleLight.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

class VehicleLightTest : public test::DrivingFixture {
protected:
    float Intensity(VehicleController& vc, const char* name) {
        return vc.transform().Find(name)->gameObject().GetComponent<Light>()->intensity;
    }
};

TEST_F(VehicleLightTest, LightsFollowTheLowBeamTheBrakesAndReverse) {
    Flat();
    VehicleController& vc = Car();
    ASSERT_EQ(vc.lights().size(), 5u);
    Advance(0.5);
    EXPECT_NEAR(Intensity(vc, "HeadLightLeft"), 0, 1e-3);
    EXPECT_NEAR(Intensity(vc, "BrakeLightLeft"), 0, 1e-3);

    vc.lowBeamHeadLightsOn = true;
    for (VehicleLight* l : vc.lights()) l->frontLightIntensity = 3;  // what a light manager writes
    Advance(1);
    EXPECT_NEAR(Intensity(vc, "HeadLightRight"), 3, 0.01);
    EXPECT_NEAR(Intensity(vc, "BrakeLightRight"), 2 * 0.3f, 0.01);  // tail glow
    EXPECT_NEAR(Intensity(vc, "ReverseLight"), 0, 0.01);

    Drive(1, [&] { vc.brakeInput = 1; });
    EXPECT_NEAR(Intensity(vc, "BrakeLightRight"), 2, 0.01);

    vc.direction = -1;
    Drive(1, [&] {
        vc.brakeInput = 1;  // reverse throttle
    });
    EXPECT_NEAR(Intensity(vc, "ReverseLight"), 2, 0.01);
    EXPECT_NEAR(Intensity(vc, "BrakeLightRight"), 2 * 0.3f, 0.05);  // driving, not braking

    vc.lowBeamHeadLightsOn = false;
    Advance(1);
    EXPECT_NEAR(Intensity(vc, "HeadLightLeft"), 0, 0.01);
}

}  // namespace
}  // namespace vorn

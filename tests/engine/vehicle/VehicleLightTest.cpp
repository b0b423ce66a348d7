// Vehicle lights: head lights with the low beam, brake lights with the brakes, reverse light.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Material.h"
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

// The light and lens are kept between frames: a light put on in place of a removed one, and a
// lens put on later, are the ones driven.
TEST_F(VehicleLightTest, ALightOrLensPutOnLaterIsTheOneDriven) {
    Flat();
    VehicleController& vc = Car();
    vc.lowBeamHeadLightsOn = true;
    Advance(1);
    GameObject& head = vc.transform().Find("HeadLightLeft")->gameObject();
    ASSERT_NEAR(head.GetComponent<Light>()->intensity, 2, 0.01);

    Destroy(head.GetComponent<Light>());
    Advance(0.02);
    ASSERT_EQ(head.GetComponent<Light>(), nullptr);
    Light* fresh = head.AddComponent<Light>();
    fresh->intensity = 0;
    Advance(1);
    EXPECT_NEAR(fresh->intensity, 2, 0.01);

    GameObject& reverse = vc.transform().Find("ReverseLight")->gameObject();
    if (MeshRenderer* old = reverse.GetComponent<MeshRenderer>()) {
        Destroy(old);
        Advance(0.02);
    }
    auto* lens = reverse.AddComponent<MeshRenderer>();
    auto glass = std::make_shared<Material>("glass");
    glass->color = {1, 1, 1, 1};
    lens->SetSharedMaterial(glass);
    Advance(0.5);
    float dim = lens->material()->GetColor("_EmissionColor").r;
    EXPECT_NEAR(dim, 0.3f, 0.01);  // off
    vc.direction = -1;
    Drive(1, [&] { vc.brakeInput = 1; });
    EXPECT_GT(lens->material()->GetColor("_EmissionColor").r, 1.4f);  // lit
}

// A lamp at rest keeps its lens's glow; a new material put on the lens, or a new colour of it,
// glows at once as the lamp stands.
TEST_F(VehicleLightTest, ALensGlowsAgainAfterItsMaterialOrColourChangesAtRest) {
    Flat();
    VehicleController& vc = Car();
    vc.lowBeamHeadLightsOn = true;
    GameObject& head = vc.transform().Find("HeadLightLeft")->gameObject();
    auto* lens = head.GetComponent<MeshRenderer>();
    if (!lens) lens = head.AddComponent<MeshRenderer>();
    auto amber = std::make_shared<Material>("amber");
    amber->color = {1, 0.5f, 0, 1};
    lens->SetSharedMaterial(amber);
    Advance(1.5);  // fully lit: 0.3 + 1.2 of the colour
    EXPECT_NEAR(lens->material()->GetColor("_EmissionColor").g, 0.75f, 0.01);

    auto blue = std::make_shared<Material>("blue");
    blue->color = {0, 0, 1, 1};
    lens->SetSharedMaterial(blue);
    Advance(0.1);
    glm::vec4 glow = lens->material()->GetColor("_EmissionColor");
    EXPECT_NEAR(glow.b, 1.5f, 0.01);
    EXPECT_NEAR(glow.g, 0, 0.01);

    lens->material()->color = {0, 1, 0, 1};
    Advance(0.1);
    glow = lens->material()->GetColor("_EmissionColor");
    EXPECT_NEAR(glow.g, 1.5f, 0.01);
    EXPECT_NEAR(glow.b, 0, 0.01);
}

}  // namespace
}  // namespace vorn

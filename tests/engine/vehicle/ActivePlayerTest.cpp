// Finding the player's vehicle and the caches a vehicle keeps between frames: the most recently
// enabled one without an external controller, the on-screen controls it reads, the vehicle a
// light belongs to.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/PlayerVehicleInput.h"
#include "engine/ui/TouchButton.h"
#include "engine/vehicle/VehicleLight.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

// Builds cars, changes what decides which one is the player's, and checks that lookups kept
// between frames follow the change. ActivePlayer is asked directly after a change and must answer
// correctly without a frame in between. Inputs and light intensities are worked out during frames,
// so those tests run Frame before reading them. Ground comes first in each test, then the cars,
// whose order of creation matters because the newest enabled one wins.
class ActivePlayerTest : public test::DrivingFixture {
protected:
    // Clears externalController, without which the car could not be picked. The cars all stand on
    // the same spot, which does not matter because these tests read choices and inputs, not
    // motion.
    VehicleController& PlayerCar(const char* name) {
        CarDesign design;
        design.name = name;
        VehicleController& vc = Car({0, 0, 0}, 0, design);
        vc.externalController = false;
        return vc;
    }
};

TEST_F(ActivePlayerTest, TheNewestEnabledDrivableCarWinsAndTheNextTakesOverWhenItGoes) {
    Flat();
    EXPECT_EQ(VehicleController::ActivePlayer(), nullptr);
    VehicleController& a = PlayerCar("A");
    VehicleController& b = PlayerCar("B");
    VehicleController& ai = PlayerCar("AI");
    ai.externalController = true;
    Frame();
    // The steps run in order and each builds on the state the last one left. Handing A back, for
    // instance, makes it the player only because B is still inactive from two steps earlier.
    struct Step {
        const char* what;
        std::function<void()> change;
        VehicleController* expected;
    } steps[] = {
        {"newest without an external controller", [] {}, &b},
        {"the newest disabled", [&] { b.SetEnabled(false); }, &a},
        {"enabled again: newest once more", [&] { b.SetEnabled(true); }, &b},
        {"its object deactivated", [&] { b.gameObject().SetActive(false); }, &a},
        {"taken over by a computer driver", [&] { a.externalController = true; }, nullptr},
        {"handed back", [&] { a.externalController = false; }, &a},
        {"reactivated: enabled last", [&] { b.gameObject().SetActive(true); }, &b},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(VehicleController::ActivePlayer(), s.expected) << s.what;
    }
    // Checked twice: while B still exists but is marked, and after the frame has removed it, when
    // a kept pointer to it would dangle.
    Destroy(&b.gameObject());
    EXPECT_EQ(VehicleController::ActivePlayer(), &a) << "marked for destruction: passed over at once";
    Frame();
    EXPECT_EQ(VehicleController::ActivePlayer(), &a) << "destroyed at the frame's end";
    a.SetEnabled(false);
    // The AI car is still enabled, but its external controller rules it out, so the answer is
    // null.
    EXPECT_EQ(VehicleController::ActivePlayer(), nullptr);
}

TEST_F(ActivePlayerTest, ACarOfAnotherEngineIsNeverThePlayer) {
    Flat();
    VehicleController& here = PlayerCar("Here");
    Frame();
    {
        // Creating the harness makes its engine the current one, and the end of this block gives
        // that role back to the fixture's engine. The first car stays enabled throughout, so the
        // null below comes from the engine alone.
        test::EngineHarness other;  // the current engine while it lives
        EXPECT_EQ(VehicleController::ActivePlayer(), nullptr);
        CarBuilder::Build({});
        EXPECT_NE(VehicleController::ActivePlayer(), nullptr);
        EXPECT_NE(VehicleController::ActivePlayer(), &here);
        // Shut down inside the block, while this engine is still the current one.
        other.engine.Shutdown();
    }
    EXPECT_EQ(VehicleController::ActivePlayer(), &here);
}

TEST_F(ActivePlayerTest, TheCarReadsTheOnScreenControlsShownAndFindsTheNextOnesWhenTheyHide) {
    Flat();
    VehicleController& car = PlayerCar("Player");
    // The buttons are children of the controls' object, so hiding or destroying that object takes
    // them along.
    auto controls = [&](const char* name) {
        auto& root = GameObject::Create(name);
        auto* c = root.AddComponent<MobileControls>();
        c->throttleButton = GameObject::Create("GasBtn", &root.transform()).AddComponent<TouchButton>();
        c->brakeButton = GameObject::Create("BrakeBtn", &root.transform()).AddComponent<TouchButton>();
        return c;
    };
    MobileControls* first = controls("First");
    MobileControls* second = controls("Second");
    Frame();
    ASSERT_TRUE(first->throttleButton->Press());
    ASSERT_TRUE(second->brakeButton->Press());
    Frame();
    // Both sets are shown and both have a button held, but the car reads just one: the first set's
    // throttle counts and the second set's brake does not.
    EXPECT_FLOAT_EQ(car.throttleInput, 1);
    EXPECT_FLOAT_EQ(car.brakeInput, 0);

    first->gameObject().SetActive(false);  // a layout switch hides the first set
    Frame();
    EXPECT_FLOAT_EQ(car.throttleInput, 0);
    // The brake has been held since before the switch, so it counts in the first frame after it.
    EXPECT_FLOAT_EQ(car.brakeInput, 1);

    // For this frame no controls are shown at all. The car must let go of the destroyed set and
    // later find the first one again.
    Destroy(&second->gameObject());
    Frame();
    first->gameObject().SetActive(true);
    first->throttleButton->Press();
    Frame();
    EXPECT_FLOAT_EQ(car.throttleInput, 1);
    EXPECT_FLOAT_EQ(car.brakeInput, 0);
}

TEST_F(ActivePlayerTest, ALightFollowsTheVehicleItIsMovedTo) {
    Flat();
    VehicleController& a = Car({0, 0, 0});
    VehicleController& b = Car({10, 0, 0});
    auto& lamp = GameObject::Create("Lamp", &a.transform());
    auto* light = lamp.AddComponent<VehicleLight>();
    light->lightType = VehicleLightType::HeadLight;
    // Without inertia the intensity reaches its target within one frame, so exact values can be
    // compared.
    light->inertia = 0;
    // Only B has its lights on, so the lamp's brightness tells which vehicle it is following.
    b.lowBeamHeadLightsOn = true;
    Frame();
    EXPECT_FLOAT_EQ(lamp.GetComponent<Light>()->intensity, 0) << "on A, whose lights are off";
    lamp.transform().SetParent(&b.transform());
    Frame();
    EXPECT_FLOAT_EQ(lamp.GetComponent<Light>()->intensity, light->frontLightIntensity) << "on B now";
    // Switching B off shows that the lamp follows B's switch and did not simply stay lit.
    b.lowBeamHeadLightsOn = false;
    Frame();
    EXPECT_FLOAT_EQ(lamp.GetComponent<Light>()->intensity, 0);
}

}  // namespace
}  // namespace vorn

// The player's driving input from keys, virtual controls, gamepad axes and the on-screen layouts.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/ui/TouchButton.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/PlayerVehicleInput.h"
#include "engine/vehicle/VehicleSettings.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

// Drives the input layer from two sides: a table of key, control and axis states goes through
// PlayerVehicleInput::Read on a bare Input, and a hierarchy of on-screen buttons and a wheel goes
// through MobileControls::Read. The fixture builds that hierarchy for its tests and runs a frame
// so that a layout shows before the first check. The layout follows the shared
// VehicleSettings::Instance(), and a change there is checked after another frame.
TEST(PlayerVehicleInputTest, KeysControlsAndGamepadCombine) {
    struct Case {
        const char* what;
        std::vector<const char*> keys;
        std::vector<const char*> controls;
        float leftx, rightTrigger, leftTrigger;
        // Filled in the order throttle, brake, steer, handbrake, analogSteer; steer is negative to
        // the left, so up and left together read {1, 0, -1, 0, false}.
        VehicleInputs want;
    } cases[] = {
        {"nothing", {}, {}, 0, 0, 0, {0, 0, 0, 0, false}},
        {"arrows", {"up", "left"}, {}, 0, 0, 0, {1, 0, -1, 0, false}},
        {"wasd", {"w", "d"}, {}, 0, 0, 0, {1, 0, 1, 0, false}},
        {"brake and hand brake", {"s", "space"}, {}, 0, 0, 0, {0, 1, 0, 1, false}},
        {"both ways cancel", {"a", "right"}, {}, 0, 0, 0, {0, 0, 0, 0, false}},
        {"script controls", {}, {"throttle", "right"}, 0, 0, 0, {1, 0, 1, 0, false}},
        {"gamepad", {"gamepad_x"}, {}, -0.5f, 0.75f, 0.25f, {0.75f, 0.25f, -0.5f, 1, true}},
        {"key beats a light trigger", {"up"}, {}, 0, 0.3f, 0, {1, 0, 0, 0, false}},
    };
    for (auto& c : cases) {
        Input in;
        for (auto* k : c.keys) in.SetKey(k, true);
        for (auto* k : c.controls) in.SetControl(k, true);
        in.SetAxis("gamepad_leftx", c.leftx);
        in.SetAxis("gamepad_righttrigger", c.rightTrigger);
        in.SetAxis("gamepad_lefttrigger", c.leftTrigger);
        // Where two sources speak for one pedal they do not add up: the up key with a trigger at
        // 0.3 gives a throttle of 1, not 1.3. Opposite steering keys do cancel, -1 and 1 giving 0.
        VehicleInputs got = PlayerVehicleInput::Read(in, nullptr);
        EXPECT_FLOAT_EQ(got.throttle, c.want.throttle) << c.what;
        EXPECT_FLOAT_EQ(got.brake, c.want.brake) << c.what;
        EXPECT_FLOAT_EQ(got.steer, c.want.steer) << c.what;
        EXPECT_FLOAT_EQ(got.handbrake, c.want.handbrake) << c.what;
        EXPECT_EQ(got.analogSteer, c.want.analogSteer) << c.what;
    }
}

class MobileControlsTest : public test::SceneFixture {
protected:
    void SetUp() override {
        auto& root = GameObject::Create("VehicleControls");
        controls = root.AddComponent<MobileControls>();
        auto& buttons = GameObject::Create("TouchButtons", &root.transform());
        auto& wheel = GameObject::Create("SteeringWheel", &root.transform());
        auto button = [&](const char* name, Transform& parent) {
            return GameObject::Create(name, &parent).AddComponent<TouchButton>();
        };
        controls->touchButtonsLayout = &buttons;
        controls->steeringWheelLayout = &wheel;
        controls->leftButton = button("LeftBtn", buttons.transform());
        controls->rightButton = button("RightBtn", buttons.transform());
        // The pedals hang under the root, not under a layout, so hiding either layout leaves them
        // active; the arrows and the hand brake go with the touch button layout.
        controls->throttleButton = button("GasBtn", root.transform());
        controls->brakeButton = button("BrakeBtn", root.transform());
        controls->handbrakeButton = button("HandbrakeBtn", buttons.transform());
        controls->steeringWheel = GameObject::Create("Wheel", &wheel.transform()).AddComponent<SteeringWheelControl>();
        Frame();  // the layouts exist now: the chosen one shows
    }
    MobileControls* controls = nullptr;
};

TEST_F(MobileControlsTest, ShowsTheLayoutTheSettingsChooseAndReportsItsControls) {
    EXPECT_TRUE(controls->touchButtonsLayout->activeSelf());
    EXPECT_FALSE(controls->steeringWheelLayout->activeSelf());
    // This one press holds the throttle for the whole test: the later readings of 1 depend on it
    // never being released.
    ASSERT_TRUE(controls->throttleButton->Press());
    controls->rightButton->Press();
    VehicleInputs in = controls->Read();
    EXPECT_FLOAT_EQ(in.throttle, 1);
    EXPECT_FLOAT_EQ(in.steer, 1);
    EXPECT_TRUE(controls->rightButton->pressed());

    // The main menu's "steering wheel" choice: the wheel shows, the arrows hide (and let go).
    VehicleSettings::Instance().mobileController = MobileController::SteeringWheel;
    Frame();
    EXPECT_EQ(controls->shownLayout(), MobileController::SteeringWheel);
    EXPECT_FALSE(controls->touchButtonsLayout->activeSelf());
    EXPECT_TRUE(controls->steeringWheelLayout->activeSelf());
    EXPECT_FALSE(controls->rightButton->pressed());
    SteeringWheelControl& wheel = *controls->steeringWheel;
    ASSERT_TRUE(wheel.Press());
    wheel.Drag(-100);
    in = controls->Read();
    EXPECT_FLOAT_EQ(in.steer, -100 / wheel.maximumSteeringAngle);
    EXPECT_TRUE(in.analogSteer);
    EXPECT_FLOAT_EQ(in.throttle, 1);  // the pedals stay where they are
    wheel.Drag(-1000);
    // The angle stops at the maximum however far the drag goes, which also fixes the starting
    // point for the return below.
    EXPECT_FLOAT_EQ(wheel.input(), -1);

    // Let go, the wheel turns back to the centre at its return speed (real time).
    wheel.Release();
    // Game time stands still from here, so a return driven by scaled time would leave the wheel
    // where it is.
    engine.time.SetTimeScaleValue(0);
    Advance(0.25);
    EXPECT_NEAR(wheel.angle(), -wheel.maximumSteeringAngle + wheel.returnSpeed * 0.25f, wheel.returnSpeed / 30);
    Advance(1);
    // Compared exactly: the return has to end on 0 without overshooting or swinging about it.
    EXPECT_EQ(wheel.angle(), 0);
    EXPECT_FLOAT_EQ(PlayerVehicleInput::Read().throttle, 1);  // the engine-wide read finds them
}

TEST_F(MobileControlsTest, TouchButtonsFireDownAndUpOnceAndOnlyWhenInteractable) {
    TouchButton& nitro = *GameObject::Create("NitroBtn").AddComponent<TouchButton>();
    std::vector<std::string> heard;
    nitro.onDown.AddListener([&] { heard.push_back("down"); });
    nitro.onUp.AddListener([&] { heard.push_back("up"); });
    EXPECT_TRUE(nitro.Press());
    EXPECT_TRUE(nitro.Press());  // held: no second down
    EXPECT_TRUE(nitro.Release());
    EXPECT_FALSE(nitro.Release());
    nitro.interactable = false;
    EXPECT_FALSE(nitro.Press());
    EXPECT_FLOAT_EQ(nitro.input(), 0);
    nitro.interactable = true;
    nitro.Press();
    nitro.SetEnabled(false);  // disabled while held: released
    // The first pair comes from the double press and double release, the second from the press cut
    // short by disabling; the refused press adds nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "down", "up"}));
}

}  // namespace
}  // namespace vorn

// The window's pieces that need no window: key names, the touch areas' driving controls, frame pacing.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/window/DrivingControls.h"
#include "engine/window/FramePacer.h"
#include "engine/window/KeyNames.h"

namespace vorn {
namespace {

TEST(KeyNames, AreLowerCaseNames) {
    EXPECT_EQ(KeyName(SDLK_ESCAPE), "escape");
    EXPECT_EQ(KeyName(SDLK_SPACE), "space");
    EXPECT_EQ(KeyName(SDLK_UP), "up");
    EXPECT_EQ(KeyName(SDLK_w), "w");
    EXPECT_EQ(KeyName(SDLK_F11), "f11");
    EXPECT_EQ(KeyName(SDLK_LSHIFT), "left shift");
    EXPECT_EQ(KeyName(SDLK_KP_ENTER), "enter");
}

// Keys and controllers become driving actions through the bindings (tests/engine/input).
TEST(DrivingControls, TellInputOnlyWhatChanged) {
    Input input;
    DrivingControls controls;
    controls.Apply(input, {"throttle", "nitro", "jump"});
    EXPECT_TRUE(input.GetControl("throttle"));
    EXPECT_TRUE(input.GetControl("nitro"));
    EXPECT_FALSE(input.GetControl("jump"));
    // Something else set brake: what this source never held it leaves alone.
    input.SetControl("brake", true);
    controls.Apply(input, {"throttle"});
    EXPECT_FALSE(input.GetControl("nitro"));
    EXPECT_TRUE(input.GetControl("brake"));
    EXPECT_TRUE(input.GetControl("throttle"));
}

TEST(FramePacer, HoldsFramesToTheTargetWithoutCatchingUp) {
    using namespace std::chrono;
    EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(30, true, 60), 1.0 / 30);
    EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(-1, true, 60), 0);  // vsync paces
    EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(-1, false, 144), 1.0 / 144);
    EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(-1, false, 0), 1.0 / 60);

    FramePacer pacer;
    auto t = FramePacer::Clock::time_point{} + seconds(100);
    const double period = 0.02;
    EXPECT_DOUBLE_EQ(pacer.NextWait(period, t), 0);
    // A frame that took 5 ms waits out the other 15.
    EXPECT_NEAR(pacer.NextWait(period, t + milliseconds(5)), 0.015, 1e-9);
    // Ends of frames keep their rhythm: the next one ends 20 ms after the last.
    EXPECT_NEAR(pacer.NextWait(period, t + milliseconds(28)), 0.012, 1e-9);
    // A frame late by far more than a period starts a new schedule instead of racing.
    EXPECT_EQ(pacer.NextWait(period, t + milliseconds(200)), 0);
    EXPECT_NEAR(pacer.NextWait(period, t + milliseconds(201)), 0.019, 1e-9);
}

}  // namespace
}  // namespace vorn

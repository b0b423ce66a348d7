// Game controllers: SDL's readings turned into the input's keys and axes.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/GameControllers.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"

namespace vorn {
namespace {

// A reading is scaled to -1..1, the dead zone is cut off and the rest is stretched back to the
// full range. With a dead zone of 0.15, 3000 / 32767 = 0.09 gives 0, and 16384 gives (0.5 - 0.15)
// / 0.85, about 0.41. The lowest reading, -32768, must come out as -1 within 0.00001, although
// -32768 / 32767 lies slightly beyond it.
TEST(GameControllersTest, AxisReadingsLoseTheirDeadZoneAndRescale) {
    struct Case {
        int axis, raw;
        float want;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 0, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, 3000, 0},  // inside 15 %
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, 1},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, -1},
        {SDL_CONTROLLER_AXIS_LEFTX, 16384, (16384 / 32767.0f - 0.15f) / 0.85f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 1},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -20000, 0},  // triggers never go negative
    };
    for (auto& c : cases) EXPECT_NEAR(GameControllers::AxisValue(c.axis, c.raw, 0.15f), c.want, 1e-5) << c.raw;
    EXPECT_EQ(GameControllers::ButtonKey(SDL_CONTROLLER_BUTTON_A), "gamepad_a");
    EXPECT_EQ(GameControllers::ButtonKey(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), "gamepad_dpright");
    // An unknown button number gives an empty name.
    EXPECT_EQ(GameControllers::ButtonKey(99), "");
    EXPECT_EQ(GameControllers::AxisName(SDL_CONTROLLER_AXIS_TRIGGERLEFT), "gamepad_lefttrigger");
}

TEST(GameControllersTest, PublishesChangesAsKeyEdgesAndAxes) {
    Input input;
    Log log;
    log.SetEcho(false);
    GameControllers pads(input, log);
    GameControllers::Snapshot s;
    s.buttons[SDL_CONTROLLER_BUTTON_A] = true;
    s.axes[SDL_CONTROLLER_AXIS_LEFTX] = -0.5f;
    // Published changes are read after the next BeginFrame, so each Publish here is followed by
    // one before the checks.
    pads.Publish(s);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown("gamepad_a"));
    EXPECT_FLOAT_EQ(input.GetAxis("gamepad_leftx"), -0.5f);
    pads.Publish(s);  // no change: no new edge
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown("gamepad_a"));
    EXPECT_TRUE(input.GetKey("gamepad_a"));
    // An empty snapshot differs from the last one published, so the held button is released and
    // the axis returns to 0.
    pads.Publish(GameControllers::Snapshot{});
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp("gamepad_a"));
    EXPECT_FLOAT_EQ(input.GetAxis("gamepad_leftx"), 0);
}

TEST(GameControllersTest, OpensWithoutAWindowAndPollsWithNoControllerAttached) {
    Input input;
    Log log;
    log.SetEcho(false);
    {
        GameControllers pads(input, log);
        if (!pads.Open()) GTEST_SKIP() << "SDL's game-controller subsystem is not available here";
        EXPECT_TRUE(pads.isOpen());
        pads.PollInput();
        pads.PollInput();
        // A controller may really be attached to the machine running the test, so the count is not
        // required to be 0.
        EXPECT_GE(pads.connectedCount(), 0);
        pads.Close();
        EXPECT_FALSE(pads.isOpen());
    }
}

}  // namespace
}  // namespace vorn

// Game controllers in a window, through SDL's virtual controllers: each is told apart by family
// (SDL's controller type), the family's bindings drive, and unplugging and plugging one in again
// keeps them.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/InputGlyphs.h"
#include "support/OffscreenWindow.h"

namespace vorn {
namespace {

class ControllerFamily : public test::OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        if (IsSkipped()) return;
        // The offscreen window leaves controllers out; the test brings them in. An offscreen window
        // never has the focus, without which SDL drops controller input.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "SDL's game controllers are not available here: " << SDL_GetError();
        controllers = true;
    }
    void TearDown() override {
        while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) SDL_JoystickDetachVirtual(0);
        Frame();
        OffscreenFixture::TearDown();
        if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }
    // A controller that SDL takes for the maker's model: its type comes from the ids.
    SDL_Joystick* Plug(Uint16 vendor, Uint16 product) {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.vendor_id = vendor;
        d.product_id = product;
        d.name = "virtual pad";
        int index = SDL_JoystickAttachVirtualEx(&d);
        if (index < 0) return nullptr;
        SDL_Joystick* j = SDL_JoystickOpen(index);
        Frame();  // the window hears it arrive
        return j;
    }
    void Unplug(SDL_Joystick* j) {
        SDL_JoystickID id = SDL_JoystickInstanceID(j);
        SDL_JoystickClose(j);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        Frame();
    }
    void Press(SDL_Joystick* j, SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(j, b, down ? 1 : 0);
        SDL_GameControllerUpdate();
        Frames(2);
    }
    bool controllers = false;
};

constexpr Uint16 kSonyVendor = 0x054c, kDualShock4 = 0x09cc;
constexpr Uint16 kMicrosoftVendor = 0x045e, kXboxOnePad = 0x02ea;

TEST_F(ControllerFamily, AReplugKeepsTheFamilysBindingsAndItsGlyphs) {
    SDL_Joystick* pad = Plug(kSonyVendor, kDualShock4);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    ASSERT_EQ(engine.input.padFamily, PadFamily::PlayStation);
    EXPECT_EQ(ActionPadLabel(engine.input.bindings, "nitro", engine.input.padFamily), "\u2715");
    // Rebound on this family: north burns nitro, south no longer does.
    engine.input.bindings.BindPad("nitro", PadFamily::PlayStation, "y");
    Press(pad, SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_TRUE(engine.input.ActionHeld("nitro"));
    EXPECT_EQ(ActionPadLabel(engine.input.bindings, "nitro", engine.input.padFamily), "\u25B3");
    Press(pad, SDL_CONTROLLER_BUTTON_Y, false);
    Press(pad, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_FALSE(engine.input.ActionHeld("nitro"));
    Press(pad, SDL_CONTROLLER_BUTTON_A, false);

    // Out and in again: another device instance, the same family, the same bindings.
    Unplug(pad);
    EXPECT_TRUE(LogHas("controller: disconnected"));
    engine.input.padFamily = PadFamily::Generic;
    pad = Plug(kSonyVendor, kDualShock4);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    EXPECT_EQ(engine.input.padFamily, PadFamily::PlayStation);
    Press(pad, SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_TRUE(engine.input.ActionHeld("nitro"));
    Press(pad, SDL_CONTROLLER_BUTTON_Y, false);

    // Another family's controller keeps its own: its south button is still nitro.
    SDL_Joystick* xbox = Plug(kMicrosoftVendor, kXboxOnePad);
    ASSERT_NE(xbox, nullptr) << SDL_GetError();
    Press(xbox, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(engine.input.padFamily, PadFamily::Xbox);
    EXPECT_TRUE(engine.input.ActionHeld("nitro"));
    EXPECT_EQ(ActionPadLabel(engine.input.bindings, "nitro", engine.input.padFamily), "A");
    Press(xbox, SDL_CONTROLLER_BUTTON_A, false);
    // Using the first one again brings its family back.
    Press(pad, SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_EQ(engine.input.padFamily, PadFamily::PlayStation);
    EXPECT_TRUE(engine.input.ActionHeld("nitro"));
    Press(pad, SDL_CONTROLLER_BUTTON_Y, false);
    Unplug(xbox);
    Unplug(pad);
}

}  // namespace
}  // namespace vorn

// The UI as the window draws it and the mouse uses it: a click at a button's drawn rectangle.
#include <gtest/gtest.h>

#include <SDL_events.h>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiFocus.h"
#include "engine/window/WindowOverlay.h"
#include "support/OffscreenWindow.h"

namespace vorn::test {
namespace {

// Feeds SDL events to the window system and checks that they land on what was drawn. BuildMenu
// makes the scene, a Shot draws it, DrawnCentre reads an element's place back from the system's
// layout, and Mouse sends an event there. The tests take a Shot before asking for a centre, so the
// positions they click come from a drawn frame and not from numbers written twice. Where a test
// asks for held controls, it runs a Frame between the event and the question.
class WindowUi : public OffscreenFixture {
protected:
    void BuildMenu() {
        Build("Menu", [&] {
            auto& cam = GameObject::Create("camera");
            cam.tag = Camera::kMainCameraTag;
            auto* c = cam.AddComponent<Camera>();
            c->clearFlags = CameraClearFlags::SolidColor;
            c->backgroundColor = {0, 0, 0, 1};
            auto& canvas = GameObject::Create("canvas");
            canvas.AddComponent<RectTransform>()->Stretch();
            // A green button right of centre, a yellow pedal at the bottom left.
            auto& b = GameObject::Create("PlayBtn", &canvas.transform());
            auto* r = b.AddComponent<RectTransform>();
            // With both anchors on one point, sizeDelta is the full size and anchoredPosition the
            // offset from the canvas centre. In the 1280 by 720 layout the centre is at x 640 +
            // 300 = 940 and, counted from the top, y 360 - 100 = 260.
            r->anchorMin = r->anchorMax = {0.5f, 0.5f};
            r->anchoredPosition = {300, 100};
            r->sizeDelta = {240, 120};
            b.AddComponent<Image>()->color = {0, 1, 0, 1};
            button = b.AddComponent<Button>();
            button->onClick.AddListener([this] { ++clicks; });
            auto* t = GameObject::Create("label", &b.transform()).AddComponent<Text>();
            t->text = "PLAY";
            // The label fills the button, so a click at the button's centre is over the text too
            // and must still count for the button.
            t->gameObject().AddComponent<RectTransform>()->Stretch();
            auto& p = GameObject::Create("RaceBtn", &canvas.transform());
            auto* pr = p.AddComponent<RectTransform>();
            // Offsets here run from the bottom left corner. At a quarter of the layout's scale the
            // pedal is 40 pixels square in the window.
            pr->anchorMin = pr->anchorMax = {0, 0};
            pr->anchoredPosition = {100, 100};
            pr->sizeDelta = {160, 160};
            p.AddComponent<Image>()->color = {1, 1, 0, 1};
            pedal = p.AddComponent<TouchArea>();
            pedal->control = "throttle";
        });
    }
    // SDL keeps motion and button data in different members of the event union, so the position
    // goes into the one that fits the type. The casts drop fractions: 64.7 is sent as 64.
    void Mouse(Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(at.x);
            e.motion.y = static_cast<Sint32>(at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(at.y);
        }
        system->Handle(e);
    }
    // The midpoint of two opposite corners, in the window pixels that mouse events use. An element
    // absent from the layout fails the test but returns (-1, -1), so the rest runs without a null
    // dereference. The named object itself must exist, as Find's result is dereferenced at once.
    glm::vec2 DrawnCentre(const char* name) {
        const UiElement* e = system->layout().Find(*GameObject::Find(name));
        EXPECT_NE(e, nullptr);
        return e ? (e->corners[0] + e->corners[2]) * 0.5f : glm::vec2(-1);
    }

    // Both pointers are set by BuildMenu and belong to the scene's objects; they are null before
    // it runs.
    Button* button = nullptr;
    TouchArea* pedal = nullptr;
    int clicks = 0;
};

// Covers the game while `modal`; writes down what it is handed.
struct FakeOverlay : WindowOverlay {
    // Tests change this between a press and its release to bring the overlay up in the middle of a
    // click.
    bool modal = true;
    int draws = 0, backs = 0;
    std::vector<glm::vec2> clicks;
    bool Modal() const override { return modal; }
    void Draw(glm::vec2, const UiRenderer&) override { ++draws; }
    void Click(glm::vec2 at) override { clicks.push_back(at); }
    void Back() override { ++backs; }
};

TEST_F(WindowUi, AModalOverlayTakesTheClicksAndEscapeFromTheGame) {
    BuildMenu();
    FakeOverlay overlay;
    system->SetOverlay(&overlay);
    Shot();
    EXPECT_EQ(overlay.draws, 1);
    glm::vec2 at = DrawnCentre("PlayBtn");
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Mouse(SDL_MOUSEBUTTONUP, at);
    EXPECT_EQ(clicks, 0);
    // A press and its release make one overlay click, not two. The assert stops the test before an
    // empty list is indexed.
    ASSERT_EQ(overlay.clicks.size(), 1u);
    // Mouse cut the position to whole pixels, so the expected value is cut the same way.
    EXPECT_EQ(overlay.clicks[0], glm::vec2(static_cast<int>(at.x), static_cast<int>(at.y)));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    system->Handle(key);
    EXPECT_EQ(overlay.backs, 1);
    EXPECT_FALSE(engine.input.GetKey("escape"));
    // A press begun on the game before the overlay came up does not click when released under it.
    overlay.modal = false;
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    overlay.modal = true;
    Mouse(SDL_MOUSEBUTTONUP, at);
    EXPECT_EQ(clicks, 0);
    // Not modal: the game hears the mouse again.
    overlay.modal = false;
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Mouse(SDL_MOUSEBUTTONUP, at);
    EXPECT_EQ(clicks, 1);
    // Still the first click alone: neither the release under the overlay nor the game's own click
    // was passed on to it.
    EXPECT_EQ(overlay.clicks.size(), 1u);
    // The overlay is a local that dies before the fixture, so the system must let go of the
    // pointer here.
    system->SetOverlay(nullptr);
}

// The ring round the focused control is drawn just outside it, light over dark: look for its
// yellow above the button's top edge.
bool RingAbove(const Picture& p, const UiElement& e) {
    int x = static_cast<int>((e.corners[0].x + e.corners[1].x) / 2), y = static_cast<int>(e.corners[0].y) - 12;
    for (int dy = 0; dy < 12; ++dy) {
        glm::vec4 c = p.At(x, y + dy);
        if (c.r > 0.8f && c.g > 0.7f && c.b < 0.5f) return true;
    }
    return false;
}

TEST_F(WindowUi, AControllerMovesTheFocusAndTheMouseHidesItsRing) {
    BuildMenu();
    pedal->gameObject().SetActive(false);  // with driving controls on screen the keys drive
    UiFocus focus(engine);
    system->SetFocus(&focus);
    Shot();
    auto pad = [&](Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        system->Handle(e);
    };
    // Buttons reach the input by name, as the script's pad lines do.
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_TRUE(engine.input.GetKey("gamepad_dpdown"));
    Shot();
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    EXPECT_EQ(focus.focusName(), "PlayBtn");
    const UiElement* e = system->layout().Find(*GameObject::Find("PlayBtn"));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(RingAbove(Shot(), *e));
    pad(SDL_CONTROLLER_BUTTON_A, true);
    Shot();
    pad(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(clicks, 1);
    // The mouse moves: the ring goes, the focus stays for the next key.
    Mouse(SDL_MOUSEMOTION, {5, 5});
    EXPECT_FALSE(RingAbove(Shot(), *e));
    EXPECT_EQ(focus.focusName(), "PlayBtn");
    // A full-screen ad: A closes it and presses nothing under it.
    FakeOverlay overlay;
    system->SetOverlay(&overlay);
    pad(SDL_CONTROLLER_BUTTON_A, true);
    Shot();
    pad(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(overlay.backs, 1);
    EXPECT_EQ(clicks, 1);
    system->SetOverlay(nullptr);
    system->SetFocus(nullptr);
}

TEST_F(WindowUi, AClickAtTheButtonsDrawnRectangleClicksIt) {
    BuildMenu();
    Picture p = Shot();
    glm::vec2 at = DrawnCentre("PlayBtn");
    // The reference layout is 1280×720: the window is a quarter of that, so the button is too.
    EXPECT_NEAR(at.x, (640 + 300) / 4.0f, 1.0f);
    // The transform's y grows upward and the window's downward, so the button's +100 is
    // subtracted: 260 / 4 = 65.
    EXPECT_NEAR(at.y, (360 - 100) / 4.0f, 1.0f);
    // The button measures 60 by 30 window pixels, so 20 left and 10 up from its centre is still
    // inside.
    glm::vec4 drawn = p.At(static_cast<int>(at.x) - 20, static_cast<int>(at.y) - 10);
    EXPECT_GT(drawn.g, 0.8f) << "the button is drawn where it is hit";
    EXPECT_LT(drawn.r, 0.3f);

    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Mouse(SDL_MOUSEBUTTONUP, at);
    EXPECT_EQ(clicks, 1);
    // Outside the rectangle, or released elsewhere: no click.
    Mouse(SDL_MOUSEBUTTONDOWN, at + glm::vec2(40, 0));
    // Half the button's width is 30 pixels, so 40 to the right is past its edge.
    Mouse(SDL_MOUSEBUTTONUP, at + glm::vec2(40, 0));
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Mouse(SDL_MOUSEBUTTONUP, glm::vec2(5, 5));
    EXPECT_EQ(clicks, 1);
    // A button that cannot be used now takes no click.
    button->interactable = false;
    Shot();
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Mouse(SDL_MOUSEBUTTONUP, at);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowUi, HoldingAnOnScreenPedalHoldsItsControl) {
    BuildMenu();
    Shot();
    glm::vec2 at = DrawnCentre("RaceBtn");
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Frame();
    EXPECT_TRUE(pedal->isPressed());
    EXPECT_TRUE(engine.input.GetControl("throttle"));
    // Sliding off keeps the hold, as a thumb would; letting go ends it.
    Mouse(SDL_MOUSEMOTION, at + glm::vec2(60, -40));
    Frame();
    // The pedal reaches only 20 pixels from its centre, so the pointer, 60 right and 40 up, is
    // well outside while the control holds.
    EXPECT_TRUE(engine.input.GetControl("throttle"));
    Mouse(SDL_MOUSEBUTTONUP, at + glm::vec2(60, -40));
    Frame();
    EXPECT_FALSE(pedal->isPressed());
    EXPECT_FALSE(engine.input.GetControl("throttle"));
}

TEST_F(WindowUi, KeysReachInputByNameAndDriveThroughTheBindings) {
    BuildMenu();
    Shot();
    auto key = [&](SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        system->Handle(e);
    };
    key(SDLK_ESCAPE, true);
    key(SDLK_w, true);
    key(SDLK_LSHIFT, true);
    key(SDLK_SPACE, true);
    Frame();
    EXPECT_TRUE(engine.input.GetKeyDown("escape"));
    EXPECT_TRUE(engine.input.GetKey("w"));
    EXPECT_TRUE(engine.input.ActionHeld("throttle"));
    EXPECT_TRUE(engine.input.ActionHeld("nitro"));
    key(SDLK_w, false);
    key(SDLK_ESCAPE, false);
    Frame();
    EXPECT_FALSE(engine.input.ActionHeld("throttle"));
    EXPECT_TRUE(engine.input.ActionHeld("nitro"));
    EXPECT_TRUE(engine.input.GetKeyUp("escape"));
    // Losing focus lets go of everything.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    system->Handle(lost);
    Frame();
    EXPECT_FALSE(engine.input.ActionHeld("nitro"));
    EXPECT_FALSE(engine.input.GetKey("left shift"));
    EXPECT_FALSE(engine.input.GetKey("space"));
}

}  // namespace
// Leaving fullscreen gives the window back its own size, and the game is told the drawable size
// whether or not an event reported it.
TEST_F(WindowUi, LeavingFullscreenPutsTheSizeBackAndReportsIt) {
    BuildMenu();
    Shot();
    window->SetFullscreen(true);
    Frame();
    window->SetFullscreen(false);
    Frame();
    EXPECT_EQ(window->size(), glm::ivec2(kWidth, kHeight));
    glm::ivec2 px = window->drawableSize();
    EXPECT_EQ(engine.device.screenWidth(), px.x);
    EXPECT_EQ(engine.device.screenHeight(), px.y);
}

}  // namespace vorn::test

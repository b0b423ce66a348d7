#pragma once
// Menus without a pointer: a focus that keys and game controllers move between the controls on
// screen and press, drawn as a ring while the keyboard or a controller was used last.
//
// Every key and button here is a menu action of the player's bindings (Input); the defaults are:
//   move     arrows, the D-pad or the left stick go to the nearest control that way, judged from
//            the laid-out rectangles (UiLayout), so screen order follows what the player sees.
//   press    Enter or the controller's south button (A) clicks a button or toggle, opens an input
//            field for typing (through the window's UiInput), or does nothing when no control is
//            focused yet except focus the first one.
//   slider   left and right step a focused slider by a tenth of its range.
//   pages    the shoulder buttons (and Page Up / Page Down) run the active PageKeys' previous/next.
//
// Only controls a pointer could press right now take focus: those the hit test finds at their own
// centre, so a pop-up card keeps the focus inside it and a covered control is skipped. When the
// focused control goes away (its pop-up closed, its scene unloaded), the focus returns to the one
// focused before the pop-up when it can, else to the first control in screen order. While driving
// controls are on screen (the player is driving) the arrows and A belong to the car: no focus.
//
// A system the app adds to the engine (AfterUpdate, so it sees this frame's key edges); without a
// window it lays the UI out itself at the device's screen size.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/objects/Ref.h"
#include "engine/ui/UiLayout.h"

namespace vorn {

class Engine;
class Input;
class ModalFocusOnly;
class Selectable;
class UiInput;

class UiFocus final : public EngineSystem {
public:
    explicit UiFocus(Engine& engine);
    ~UiFocus() override;
    UiFocus(const UiFocus&) = delete;
    UiFocus& operator=(const UiFocus&) = delete;

    void AfterUpdate(double dt) override;

    // The window shares the layout it drew and the input that edits text; null when headless.
    void UseWindow(const UiLayout* layout, UiInput* text) {
        shared_ = layout;
        text_ = text;
    }
    // Something drawn over the whole UI (a full-screen ad) has the keys: the focus stays put.
    bool blocked = false;
    // The mouse moved or clicked: the ring hides until a key or button moves the focus again.
    void PointerUsed() { ringShown_ = false; }

    Selectable* focused() const { return focused_.get(); }
    bool ringShown() const { return ringShown_ && focused_; }
    // The name of the focused object, empty when none.
    std::string focusName() const;

    // The controls that can take focus on this layout, in screen order (top to bottom, then left
    // to right), with their elements.
    struct Candidate {
        Selectable* control;
        const UiElement* element;
    };
    // Inside `only`'s panels alone when given.
    static std::vector<Candidate> Candidates(const UiLayout& layout, const ModalFocusOnly* only = nullptr);
    // Whether driving controls are on screen and reachable.
    static bool Driving(const UiLayout& layout);
    // The candidate nearest from `from` in direction dir (window pixels, y down), or -1.
    static int Nearest(const std::vector<Candidate>& all, const UiElement& from, const glm::vec2& dir);

    // One step of navigation on a layout (the system's frame calls these; tests too).
    void Move(const UiLayout& layout, const glm::vec2& dir);
    void Press(const UiLayout& layout);
    void Refresh(const UiLayout& layout);

private:
    const ModalFocusOnly* ModalOnly() const;  // the active one, or null

    Engine& engine_;
    const UiLayout* shared_ = nullptr;
    UiInput* text_ = nullptr;
    UiLayout own_;
    Ref<Selectable> focused_;
    Ref<Selectable> before_;  // focused when a pop-up took the focus; it gets it back
    bool ringShown_ = false;
    bool placed_ = false;  // the focus sits where the screen put it, not where the player moved it
    const Selectable* revealed_ = nullptr;  // compared only, never used: the last focus scrolled into view
};

}  // namespace vorn

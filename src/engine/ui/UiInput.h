#pragma once
// The pointer (the mouse standing in for a touch) and typed text, turned into operations on the UI
// controls under it, hit-tested against what was drawn (a UiLayout).
//
// A press goes to the first control on the hit object or its ancestors. A button or toggle acts
// when the press is released over the same control (Click). A slider follows the pointer across
// its rectangle (Drag). A touch area or touch button is held from press to release, wherever the
// pointer goes. A steering wheel is grabbed and turned by the pointer's angle round its centre. An
// input field takes the keyboard on release: typed text changes it as it goes (SetText), Enter or a
// press elsewhere finishes (SubmitText), Escape puts the old text back. Targets are weak handles:
// one destroyed while pressed just lets go.
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/objects/Ref.h"

namespace vorn {

class InputField;
class Selectable;
class SteeringWheelControl;
class TouchArea;
class TouchButton;
class UiLayout;

class UiInput {
public:
    void PointerDown(const UiLayout& layout, const glm::vec2& pixel);
    void PointerMove(const UiLayout& layout, const glm::vec2& pixel);
    void PointerUp(const UiLayout& layout, const glm::vec2& pixel);
    // Lets go of everything held (the window lost focus).
    void Cancel();

    // Typing into the focused input field.
    bool editing() const;
    // Gives the keyboard to a field, as a click on it does (the focus pressing it).
    void BeginEdit(InputField& field);
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();
    void CancelEdit();

    // The control a press is on now (drawn pressed), or null.
    Selectable* pressed() const { return pressed_.get(); }
    Selectable* hovered() const { return hovered_.get(); }
    InputField* focused() const { return focused_.get(); }
    // Driving controls held by pressed touch areas.
    std::set<std::string> heldControls() const;

private:
    Selectable* ControlAt(const UiLayout& layout, const glm::vec2& pixel) const;
    void DragSlider(const UiLayout& layout, const glm::vec2& pixel);
    void TurnWheel(const UiLayout& layout, const glm::vec2& pixel);
    void LetGo();

    Ref<Selectable> pressed_;
    Ref<Selectable> hovered_;
    Ref<TouchArea> touch_;
    Ref<TouchButton> touchButton_;
    Ref<SteeringWheelControl> wheel_;
    float wheelPointer_ = 0;  // the pointer's angle round the wheel last time, degrees clockwise
    float wheelAngle_ = 0;  // where the drag has turned the wheel to
    Ref<InputField> focused_;
    std::string editText_;
    std::string textBefore_;
    glm::vec2 last_{0};
    float scale_ = 1;
};

}  // namespace vorn

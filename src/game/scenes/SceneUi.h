#pragma once
// Small makers for the UI objects scene builders create. Every UI object carries a RectTransform
// (which is also what the state dump lists as a UI object); names follow the game's rule: an
// object is named after the designer field that holds it, a button after the operation it is
// bound to, and the label of a button is "<button name>Label".
//
// The look is the game's: raised "button" faces with bold labels, rounded dark-blue panels with a
// light rim, gold for coins and titles, icons drawn as shapes (see docs/rendering.md). Positions
// are UI pixels of the 1280x720 screen from the parent's centre unless anchored elsewhere (Anchor:
// a corner or edge keeps its distance there when the window is wider or taller).
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vorn::SceneUi {

// The palette.
inline constexpr glm::vec4 kPanelColor{0.09f, 0.13f, 0.24f, 0.96f};
inline constexpr glm::vec4 kBlue{0.17f, 0.47f, 0.92f, 1};
inline constexpr glm::vec4 kOrange{0.98f, 0.55f, 0.12f, 1};
inline constexpr glm::vec4 kGreen{0.2f, 0.72f, 0.32f, 1};
inline constexpr glm::vec4 kRed{0.88f, 0.24f, 0.22f, 1};
inline constexpr glm::vec4 kGrey{0.36f, 0.4f, 0.5f, 1};
inline constexpr glm::vec4 kGold{1.0f, 0.8f, 0.18f, 1};
inline constexpr glm::vec4 kDim{0.75f, 0.8f, 0.9f, 1};

// A rectangle; stretched over its parent unless a size is given.
GameObject& Rect(const std::string& name, Transform* parent, glm::vec2 size = {0, 0}, glm::vec2 position = {0, 0});
Text* Label(const std::string& name, Transform* parent, const std::string& text, int fontSize = 24,
            glm::vec2 size = {600, 60}, glm::vec2 position = {0, 0});
Image* Picture(const std::string& name, Transform* parent, glm::vec4 color, glm::vec2 size = {0, 0},
               glm::vec2 position = {0, 0});
// A button whose click runs onClick, with a label child.
Button* BoundButton(const std::string& name, Transform* parent, const std::string& label, std::function<void()> onClick,
                    glm::vec2 size = {240, 64}, glm::vec2 position = {0, 0});

std::shared_ptr<Sprite> Shape(const std::string& name);
// Keeps the object's position relative to a point of its parent (0..1 each way; (0, 1) is the
// top left) instead of the centre.
GameObject& Anchor(GameObject& object, glm::vec2 anchor);
template <class T>
T* Anchor(T* component, glm::vec2 anchor) {
    Anchor(component->gameObject(), anchor);
    return component;
}
// A rounded panel; stretched over its parent unless a size is given.
GameObject& Panel(const std::string& name, Transform* parent, glm::vec2 size = {0, 0}, glm::vec2 position = {0, 0});
// A panel that dims the screen behind it (pop-ups and dialogs).
GameObject& Dialog(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 position = {0, 0});
// A full-screen backdrop: the colour fading darker towards the bottom.
Image* Backdrop(const std::string& name, Transform* parent, glm::vec4 color);
Text* Title(const std::string& name, Transform* parent, const std::string& text, int fontSize, glm::vec2 size,
            glm::vec2 position = {0, 0}, glm::vec4 color = kGold);
Image* Icon(const std::string& name, Transform* parent, const std::string& shape, glm::vec4 color, glm::vec2 size,
            glm::vec2 position = {0, 0});
// A progress bar: a dark track and the Filled image over it, which is returned (fill 0).
Image* Bar(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 position, glm::vec4 color = kOrange,
           const std::string& backName = "");
// Gives a button its colour, and an icon left of its label when `icon` names a shape.
Button* Styled(Button* button, glm::vec4 color, const std::string& icon = "");

// Pops `items` in one after another (UIAnimationsManager, real time, easeOutBack) each time
// `panel` shows: the decorations of a menu panel, never its controls, which answer at once.
void PopIns(GameObject& panel, const std::vector<GameObject*>& items);

// The screen every scene shows while the next one loads: backdrop, car, "LOADING..." and the
// progress bar named `barName` (its track `barName` + "Back"), hidden, the bar full. The panel is
// named "loadingPanel" and made last, so it covers what the builder made before it.
struct Loading {
    GameObject* panel = nullptr;
    Image* bar = nullptr;
};
Loading LoadingPanel(Transform* root, const std::string& barName);

}  // namespace vorn::SceneUi

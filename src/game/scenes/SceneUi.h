#pragma once
// Small makers for the UI objects scene builders create. Every UI object carries a RectTransform
// (which is also what the state dump lists as a UI object); names follow the game's rule: an
// object is named after the designer field that holds it, a button after the operation it is
// bound to, and the label of a button is "<button name>Label".
#include <functional>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vorn::SceneUi {

// A rectangle; stretched over its parent unless a size is given.
GameObject& Rect(const std::string& name, Transform* parent, glm::vec2 size = {0, 0}, glm::vec2 position = {0, 0});
Text* Label(const std::string& name, Transform* parent, const std::string& text, int fontSize = 24,
            glm::vec2 size = {600, 60}, glm::vec2 position = {0, 0});
Image* Picture(const std::string& name, Transform* parent, glm::vec4 color, glm::vec2 size = {0, 0},
               glm::vec2 position = {0, 0});
// A button whose click runs onClick, with a label child.
Button* BoundButton(const std::string& name, Transform* parent, const std::string& label,
                    std::function<void()> onClick, glm::vec2 size = {240, 64}, glm::vec2 position = {0, 0});

}  // namespace vorn::SceneUi

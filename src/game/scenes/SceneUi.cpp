#include "game/scenes/SceneUi.h"

namespace vorn::SceneUi {

GameObject& Rect(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 position) {
    GameObject& o = GameObject::Create(name, parent);
    auto* rect = o.AddComponent<RectTransform>();
    if (size == glm::vec2(0, 0)) {
        rect->Stretch();
    } else {
        rect->sizeDelta = size;
        rect->anchoredPosition = position;
    }
    return o;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, int fontSize, glm::vec2 size,
            glm::vec2 position) {
    auto* t = Rect(name, parent, size, position).AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAlignment::MiddleCenter;
    return t;
}

Image* Picture(const std::string& name, Transform* parent, glm::vec4 color, glm::vec2 size, glm::vec2 position) {
    auto* image = Rect(name, parent, size, position).AddComponent<Image>();
    image->color = color;
    return image;
}

Button* BoundButton(const std::string& name, Transform* parent, const std::string& label,
                    std::function<void()> onClick, glm::vec2 size, glm::vec2 position) {
    GameObject& o = Rect(name, parent, size, position);
    o.AddComponent<Image>()->color = {0.16f, 0.45f, 0.85f, 1};
    auto* button = o.AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    Label(name + "Label", &o.transform(), label, 22, size);
    return button;
}

}  // namespace vorn::SceneUi

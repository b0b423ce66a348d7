#pragma once
// A UI layout bigger than the room its parent gives it, panned by the player: the parent is the
// viewport, which clips what is drawn and hit under it (UiLayout). `offset` is how far the content
// is scrolled from its top left, in canvas units; Place puts the content there and keeps the offset
// in range. Whoever sizes the content (AdSafeAreaFit) calls Place; the mouse wheel scrolls the view
// under the pointer and the keyboard focus scrolls the control it lands on into view (Reveal).
#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"

namespace vorn {

class GameObject;
class UiLayout;

class UiScroll final : public Behaviour {
public:
    glm::vec2 offset{0};  // canvas units, x right, y down; a new view starts in the middle

    // The content of size `content`, drawn at `scale` (its Transform's, about its centre), in a
    // viewport of size `room`, canvas units: an axis that fits is centred, one that does not
    // scrolls. Sets the RectTransform (centre anchored).
    void Place(const glm::vec2& content, const glm::vec2& room, float scale = 1);
    // How far it can scroll each way (zero where it fits).
    glm::vec2 range() const { return range_; }
    bool scrolling() const { return range_.x > 0 || range_.y > 0; }
    void ScrollBy(const glm::vec2& delta);

    // Scrolls the scroll view that holds `object` just far enough to show it whole (or its top left,
    // when it is bigger than the view), judged from where `layout` drew it.
    static void Reveal(GameObject& object, const UiLayout& layout);

private:
    void Apply();

    glm::vec2 content_{0}, room_{0}, range_{0};
    bool placed_ = false;
};

}  // namespace vorn

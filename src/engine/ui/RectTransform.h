#pragma once
// The layout rectangle of a UI object, kept beside its Transform.
//
// Units are UI pixels, origin at the bottom left of the parent rectangle, y up. The anchors are
// fractions of the parent rectangle; anchoredPosition places the pivot relative to the anchor
// point (the anchors' rectangle at the pivot fraction); sizeDelta is what the rectangle adds to the
// anchors' span. The root of a UI tree is laid out in the screen rectangle. The Transform's scale
// is applied by whoever draws or hit-tests, not here.
#include <glm/glm.hpp>

#include "engine/objects/Component.h"

namespace vorn {

struct UiRect {
    glm::vec2 min{0};  // bottom left
    glm::vec2 size{0};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100, 100};

    // The rectangle inside a parent rectangle of that size, in the parent's coordinates.
    UiRect RectIn(const glm::vec2& parentSize) const;
    // The rectangle on a screen of that size, through the parent RectTransforms.
    UiRect ScreenRect(const glm::vec2& screenSize) const;

    // Stretches over the whole parent: anchors 0..1, no size or offset.
    void Stretch();
};

}  // namespace vorn

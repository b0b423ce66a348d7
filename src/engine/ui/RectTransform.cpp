/*
 * Turns anchors, pivot, offset and size into a rectangle inside a parent of given size, then
 * places it on screen by recursing up through the ancestor RectTransforms.
 */
#include "engine/ui/RectTransform.h"

#include "engine/objects/GameObject.h"

namespace vorn {

UiRect RectTransform::RectIn(const glm::vec2& parentSize) const {
    glm::vec2 span = (anchorMax - anchorMin) * parentSize;
    glm::vec2 reference = anchorMin * parentSize + span * pivot;
    UiRect r;
    r.size = span + sizeDelta;
    // With the default anchors, pivot and size in a parent 200 wide, reference is 100 and min is
    // 100 - 50 = 50.
    r.min = reference + anchoredPosition - r.size * pivot;
    return r;
}

UiRect RectTransform::ScreenRect(const glm::vec2& screenSize) const {
    // Parent rectangle first; an ancestor without a RectTransform is skipped over.
    const RectTransform* parentRect = nullptr;
    for (Transform* p = transform().parent(); p && !parentRect; p = p->parent())
        parentRect = p->gameObject().GetComponent<RectTransform>();
    UiRect parent{glm::vec2(0), screenSize};
    if (parentRect) parent = parentRect->ScreenRect(screenSize);
    UiRect local = RectIn(parent.size);
    local.min += parent.min;
    return local;
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0);
    anchorMax = glm::vec2(1);
    anchoredPosition = glm::vec2(0);
    sizeDelta = glm::vec2(0);
}

}  // namespace vorn

#include "engine/ui/UiScroll.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace vorn {

void UiScroll::Place(const glm::vec2& content, const glm::vec2& room, float scale) {
    glm::vec2 range = glm::max(content * scale - room, glm::vec2(0));
    // A view opens on the middle of its content (where screens put what matters); a new size keeps
    // the same part in view.
    for (int axis = 0; axis < 2; ++axis) {
        if (range[axis] == range_[axis]) continue;
        float at = range_[axis] > 0 && placed_ ? offset[axis] / range_[axis] : 0.5f;
        offset[axis] = at * range[axis];
    }
    placed_ = true;
    content_ = content;
    room_ = room;
    range_ = range;
    Apply();
}

void UiScroll::ScrollBy(const glm::vec2& delta) {
    offset += delta;
    Apply();
}

void UiScroll::Apply() {
    offset = glm::clamp(offset, glm::vec2(0), range_);
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = content_;
    // Offset zero shows the top left; canvas y is up.
    rt->anchoredPosition = {range_.x / 2 - offset.x, -range_.y / 2 + offset.y};
}

void UiScroll::Reveal(GameObject& object, const UiLayout& layout) {
    const UiElement* e = layout.Find(object);
    if (!e || !e->clipped || !(layout.scale() > 0)) return;
    UiScroll* scroll = nullptr;
    for (Transform* t = object.transform().parent(); t && !scroll; t = t->parent())
        if (auto* s = t->gameObject().GetComponent<UiScroll>(); s && s->enabled() && s->scrolling()) scroll = s;
    if (!scroll) return;
    glm::vec2 lo = e->corners[0], hi = e->corners[0];
    for (const glm::vec2& c : e->corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // With room for the focus ring around it, as far as the view has it.
    glm::vec2 margin = glm::clamp((e->clipMax - e->clipMin - (hi - lo)) / 2.0f, glm::vec2(0), glm::vec2(12));
    lo -= margin;
    hi += margin;
    // Window pixels, y down. Right and down first, then left and up, so a control bigger than the
    // view shows its top left.
    glm::vec2 d(0);
    if (hi.x > e->clipMax.x) d.x = hi.x - e->clipMax.x;
    if (lo.x - d.x < e->clipMin.x) d.x = lo.x - e->clipMin.x;
    if (hi.y > e->clipMax.y) d.y = hi.y - e->clipMax.y;
    if (lo.y - d.y < e->clipMin.y) d.y = lo.y - e->clipMin.y;
    // The content moves by -d on screen: the offset (x right, y down) grows by d.
    if (d != glm::vec2(0)) scroll->ScrollBy(d / layout.scale());
}

}  // namespace vorn

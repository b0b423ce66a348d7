/*
 * Lays the UI out as a flat list of elements in window pixels and finds which one is at a point.
 * Build gathers the topmost UI objects, sorts them by canvas order and lets Visit walk each tree,
 * adding parents before children, so a later element lies on top. HitTest therefore reads the list
 * backward, mapping the pixel into an element through LocalFraction. Build clears the list, so
 * pointers from HitTest or Find hold only until the next one.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/objects/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScroll.h"

namespace vorn {

namespace {

glm::mat3 Translate(const glm::vec2& t) {
    glm::mat3 m(1);
    m[2] = glm::vec3(t, 1);
    return m;
}

// Scales first, then rotates counterclockwise in y-up units: 90 degrees with scale (2, 1) takes
// (1, 0) to (0, 2). glm indexes a matrix by column.
glm::mat3 RotateScale(float radians, const glm::vec2& s) {
    float c = std::cos(radians), n = std::sin(radians);
    glm::mat3 m(1);
    m[0] = glm::vec3(c * s.x, n * s.x, 0);
    m[1] = glm::vec3(-n * s.y, c * s.y, 0);
    return m;
}

bool Drawable(const GameObject& o) {
    return o.activeInHierarchy() && !o.IsMarkedForDestroy() && o.scene() && o.scene()->isLoaded();
}

// The sprite's name alone marks a modal; raycastTarget is not asked.
bool IsModal(const GameObject& o) {
    for (auto* i : o.GetComponents<Image>())
        if (i->enabled() && i->sprite && i->sprite->name == "modal") return true;
    return false;
}

bool IsHitTarget(const GameObject& o) {
    for (auto* i : o.GetComponents<Image>())
        if (i->enabled() && i->raycastTarget) return true;
    for (auto* t : o.GetComponents<Text>())
        if (t->enabled() && t->raycastTarget) return true;
    for (auto* s : o.GetComponents<Selectable>())
        if (s->enabled()) return true;
    return false;
}

int userScalePercent = 100;  // main thread only, like the rest of the UI

}  // namespace

int UiLayout::UserScalePercent() { return userScalePercent; }

void UiLayout::SetUserScalePercent(int percent) {
    userScalePercent = std::clamp(percent, kMinScalePercent, kMaxScalePercent);
}

// At 100 percent a 1920 by 1440 window gives min(1.5, 2) = 1.5, and so a canvas of 1280 by 960.
float UiLayout::ScaleFor(const glm::vec2& px) {
    float user = static_cast<float>(userScalePercent) / 100.0f;
    if (!(px.x > 0) || !(px.y > 0)) return user;
    // The whole reference screen fits: the canvas is at least 1280 wide and 720 high, and the
    // spare room of a window of another shape goes to its longer side. (Halfway between matching
    // width and height cut off a quarter of a 1280-wide layout in a square window.)
    return std::min(px.x / kReferenceWidth, px.y / kReferenceHeight) * user;
}

void UiLayout::Build(World& world, const glm::vec2& windowPixels) {
    elements_.clear();
    window_ = glm::max(windowPixels, glm::vec2(1));
    scale_ = ScaleFor(window_);
    canvas_ = window_ / scale_;

    struct Root {
        GameObject* object;
        int order;
    };
    std::vector<Root> roots;
    for (GameObject* o : world.AllObjects(false)) {
        if (!Drawable(*o) || !o->GetComponent<RectTransform>()) continue;
        bool nested = false;
        // An object under another RectTransform, however far up, is reached by Visit from there;
        // taking it as a root too would list it twice.
        for (Transform* p = o->transform().parent(); p && !nested; p = p->parent())
            nested = p->gameObject().GetComponent<RectTransform>() != nullptr;
        if (nested) continue;
        auto* canvas = o->GetComponent<Canvas>();
        roots.push_back({o, canvas && canvas->enabled() ? canvas->sortingOrder : 0});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.order < b.order; });

    // Canvas units (bottom-left origin, y up) to window pixels (top-left origin, y down).
    glm::mat3 toWindow(1);
    toWindow[0] = glm::vec3(scale_, 0, 0);
    toWindow[1] = glm::vec3(0, -scale_, 0);
    // At scale 1.5 in a 1920 by 1080 window, canvas (0, 0) lands on (0, 1080) and (1280, 720) on
    // (1920, 0).
    toWindow[2] = glm::vec3(0, window_.y, 1);
    for (const Root& r : roots) Visit(*r.object, toWindow, 0, Clip{});
}

// clip is a copy, so a scroll view narrows it for its own subtree and not for its siblings. An
// object without a RectTransform adds no element but still hands the parent's matrix and depth to
// its children.
void UiLayout::Visit(GameObject& o, const glm::mat3& parent, int depth, Clip clip) {
    if (!Drawable(o)) return;
    glm::mat3 mine = parent;
    int childDepth = depth;
    if (auto* scroll = o.GetComponent<UiScroll>(); scroll && scroll->enabled() && scroll->scrolling()) {
        // The viewport is the parent's rectangle: nothing of the content shows or takes the pointer outside it.
        if (Transform* p = o.transform().parent())
            if (auto* prt = p->gameObject().GetComponent<RectTransform>()) {
                UiRect view = prt->ScreenRect(canvas_);
                glm::vec2 a(parent * glm::vec3(view.min.x, view.max().y, 1)),
                    b(parent * glm::vec3(view.max().x, view.min.y, 1));
                Clip mineClip{true, glm::min(a, b), glm::max(a, b)};
                if (clip.on) {
                    // Inside another scroll view only the overlap counts. Where there is none the
                    // box collapses instead of turning inside out: 150..200 within 0..100 becomes
                    // 150..150.
                    mineClip.min = glm::max(mineClip.min, clip.min);
                    mineClip.max = glm::max(mineClip.min, glm::min(mineClip.max, clip.max));
                }
                clip = mineClip;
            }
    }
    if (auto* rt = o.GetComponent<RectTransform>()) {
        UiRect rect = rt->ScreenRect(canvas_);
        const Transform& t = o.transform();
        glm::vec2 pivot = rect.min + rect.size * rt->pivot;
        glm::vec3 euler = t.localEulerAngles();
        glm::vec3 s = t.localScale();
        glm::vec2 offset(t.localPosition());
        // Applied right to left: the pivot moves to the origin, the rectangle is scaled and turned
        // there, then put back with the offset. With the pivot at x 100 and scale 2, x 110 lands
        // on 120 before the parent's matrix.
        mine =
            parent * Translate(offset + pivot) * RotateScale(glm::radians(euler.z), glm::vec2(s)) * Translate(-pivot);

        UiElement e;
        e.object = Ref<GameObject>(&o);
        e.rect = rect;
        e.toPixels = mine;
        glm::vec2 lo = rect.min, hi = rect.max();
        auto px = [&](float x, float y) { return glm::vec2(mine * glm::vec3(x, y, 1)); };
        // Clockwise from the top left before any rotation; AngleRound in UiInput needs 0 and 2 to
        // be opposite.
        e.corners = {px(lo.x, hi.y), px(hi.x, hi.y), px(hi.x, lo.y), px(lo.x, lo.y)};
        e.alpha = CanvasGroup::AlphaAt(o);
        e.blocksRaycasts = CanvasGroup::BlocksRaycastsAt(o);
        e.hitTarget = IsHitTarget(o);
        e.modal = IsModal(o);
        e.depth = depth;
        e.clipped = clip.on;
        e.clipMin = clip.min;
        e.clipMax = clip.max;
        elements_.push_back(e);
        childDepth = depth + 1;
    }
    for (Transform* c : o.transform().children()) Visit(c->gameObject(), mine, childDepth, clip);
}

glm::vec2 UiLayout::LocalFraction(const UiElement& e, const glm::vec2& pixel) {
    float det = glm::determinant(e.toPixels);
    // A zero scale leaves no inverse. The -1 lies outside 0..1, so HitTest passes such an element
    // over.
    if (!(std::abs(det) > 1e-12f) || e.rect.size.x == 0 || e.rect.size.y == 0) return glm::vec2(-1);
    glm::vec2 canvas(glm::inverse(e.toPixels) * glm::vec3(pixel, 1));
    return (canvas - e.rect.min) / e.rect.size;
}

const UiElement* UiLayout::HitTest(const glm::vec2& pixel, bool throughClips) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const UiElement& e = *it;
        if (!e.blocksRaycasts || !e.object) continue;
        // Returned before position and clip are looked at, so nothing earlier in the list can be
        // hit past a modal.
        if (e.modal) return &e;
        if (!e.hitTarget) continue;
        if (!throughClips && !e.InClip(pixel)) continue;
        glm::vec2 f = LocalFraction(e, pixel);
        if (f.x >= 0 && f.y >= 0 && f.x <= 1 && f.y <= 1) return &e;
    }
    return nullptr;
}

// Null for an object the last Build skipped, such as an inactive one, so callers check the result.
const UiElement* UiLayout::Find(const GameObject& object) const {
    for (const UiElement& e : elements_)
        if (e.object.get() == &object) return &e;
    return nullptr;
}

}  // namespace vorn

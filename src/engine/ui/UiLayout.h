#pragma once
// Where every active UI object is drawn this frame, in drawing order, and which one a pointer hits.
//
// UI units are pixels of a 1280×720 reference screen: the canvas is the window scaled by
// ScaleFor (the largest scale at which the whole reference screen fits), so a 16:9 window of any
// size shows the same layout and a window of another shape shows all of it, with room to spare
// along its longer side. A UI tree is an object with a RectTransform whose ancestors have none; trees
// draw by their Canvas sortingOrder, then creation order, each depth first in sibling order. Only
// objects active in the hierarchy, in a loaded scene and not about to be destroyed take part.
//
// Each object's rectangle comes from its RectTransform; its Transform adds a local offset (what UI
// move tweens drive), a turn about z and a scale about the rectangle's pivot, all passed on to its
// children. Corners are in window pixels, origin at the top left, y down (how the UI is drawn).
//
// The player's UI scale (75 to 200 %) multiplies ScaleFor: a larger UI has a smaller canvas, and
// layouts that no longer fit scroll (UiScroll). A scroll view clips what is drawn and hit under it
// to its viewport.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/objects/Ref.h"
#include "engine/ui/RectTransform.h"

namespace vorn {

class GameObject;
class World;

struct UiElement {
    Ref<GameObject> object;
    UiRect rect;  // layout rectangle, canvas units, origin bottom left
    std::array<glm::vec2, 4> corners;  // window pixels: top left, top right, bottom right, bottom left
    glm::mat3 toPixels{1};  // canvas units (within rect) to window pixels
    float alpha = 1;  // canvas groups multiplied down the tree
    bool blocksRaycasts = true;
    bool hitTarget = false;  // takes pointer input (a raycast-target graphic, or a control)
    bool modal = false;  // a pop-up card ("modal" sprite): blocks the pointer to all drawn before it
    int depth = 0;  // nesting level below its tree's root
    bool clipped = false;  // inside a scroll view: drawn and hit only within `clipMin`..`clipMax`
    glm::vec2 clipMin{0}, clipMax{0};  // window pixels
    bool InClip(const glm::vec2& pixel) const {
        return !clipped ||
            (pixel.x >= clipMin.x && pixel.y >= clipMin.y && pixel.x <= clipMax.x && pixel.y <= clipMax.y);
    }
};

class UiLayout {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    // Window pixels per UI unit, the player's UI scale included.
    static float ScaleFor(const glm::vec2& windowPixels);

    // The player's UI scale, process-wide, in percent; set values are clamped to the range.
    static constexpr int kMinScalePercent = 75;
    static constexpr int kMaxScalePercent = 200;
    static int UserScalePercent();
    static void SetUserScalePercent(int percent);

    // Lays out every UI tree of the world on a window of that size.
    void Build(World& world, const glm::vec2& windowPixels);

    const std::vector<UiElement>& elements() const { return elements_; }
    float scale() const { return scale_; }
    glm::vec2 canvasSize() const { return canvas_; }
    glm::vec2 windowSize() const { return window_; }

    // The topmost hit target under a window pixel whose object still lives; null when none. A modal
    // card takes the pointer anywhere on the window, as its dimming covers it: what is drawn
    // before it gets nothing until it closes.
    // With `throughClips`, what a scroll view hides counts too (it can be scrolled into view).
    const UiElement* HitTest(const glm::vec2& pixel, bool throughClips = false) const;
    // A window pixel in an element's rectangle, as fractions across it (0..1 inside).
    static glm::vec2 LocalFraction(const UiElement& element, const glm::vec2& pixel);
    // The element drawn for an object, or null.
    const UiElement* Find(const GameObject& object) const;

private:
    struct Clip {
        bool on = false;
        glm::vec2 min{0}, max{0};
    };
    void Visit(GameObject& object, const glm::mat3& parent, int depth, Clip clip);

    std::vector<UiElement> elements_;
    float scale_ = 1;
    glm::vec2 canvas_{kReferenceWidth, kReferenceHeight};
    glm::vec2 window_{kReferenceWidth, kReferenceHeight};
};

}  // namespace vorn

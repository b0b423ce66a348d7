#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/objects/GameObject.h"

namespace vorn {

namespace {
// Calls fn for each enabled group from the object upwards, stopping after a group that ignores
// its parents or when fn returns false.
template <class Fn>
void WalkGroups(const GameObject& object, Fn&& fn) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1;
    WalkGroups(object, [&](const CanvasGroup& g) {
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace vorn

#pragma once
// Settings a UI subtree inherits: alpha multiplies down the tree, and a group that is not
// interactable (or does not block raycasts) switches that off for every control beneath it. A group
// with ignoreParentGroups ends the walk upwards. Disabled groups count for nothing.
#include "engine/objects/Behaviour.h"

namespace vorn {

class GameObject;

class CanvasGroup final : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on the object and its ancestors allow there.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace vorn

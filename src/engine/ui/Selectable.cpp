/*
 * Decides whether a control may take input now, checking its own state and pending destruction
 * before asking the canvas groups.
 */
#include "engine/ui/Selectable.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace vorn {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    if (IsMarkedForDestroy() || gameObject().IsMarkedForDestroy()) return false;
    return CanvasGroup::InteractableAt(gameObject());
}

}  // namespace vorn

/*
 * Start stores the world position and sets recorded_, which lets later OnEnable calls restore it.
 */
#include "game/presentation/ScrollerManager.h"

#include "engine/objects/Transform.h"

namespace vorn {

void ScrollerManager::Start() {
    initialPosition = transform().position();
    recorded_ = true;
}

void ScrollerManager::OnEnable() {
    if (recorded_) transform().SetPosition(initialPosition);
}

}  // namespace vorn

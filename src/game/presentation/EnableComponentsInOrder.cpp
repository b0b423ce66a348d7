/*
 * Start turns delayValue into the shared wait, then a routine works through the list with it.
 */
#include "game/presentation/EnableComponentsInOrder.h"

#include "engine/Engine.h"

namespace vorn {

void EnableComponentsInOrder::Start() {
    delay = WaitRealSeconds(delayValue);
    StartRoutine(EnableInOrder(), "EnableComponentsInOrder");
}

Routine EnableComponentsInOrder::EnableInOrder() {
    co_await delay;
    for (std::size_t i = 0; i < componentsToEnableWithDelay.size(); ++i) {
        // An empty slot is skipped but still costs its wait.
        if (GameObject* object = componentsToEnableWithDelay[i].get()) object->SetActive(true);
        co_await delay;
    }
    // Three objects make five waits, about 0.1 s at 0.02 s each.
    co_await delay;
    Destroy(&gameObject());
}

}  // namespace vorn

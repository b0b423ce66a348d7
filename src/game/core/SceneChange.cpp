/*
 * Resets and shows the loading display, then drives a delayed scene load whose progress is copied
 * to the bar.
 */
#include "game/core/SceneChange.h"

#include "engine/scenes/SceneLoader.h"
#include "game/core/LogEvents.h"

namespace vorn {

void SceneChange::Begin(const Ref<Image>& progressBar, const Ref<GameObject>& loadingPanel,
                        std::string_view eventName) {
    if (progressBar) progressBar->SetFillAmount(0);
    if (loadingPanel) loadingPanel->SetActive(true);
    if (!eventName.empty()) {
        std::string name(eventName);
        LogEvents::Instance().Event(name, name, "completed");
    }
}

// The string, reference and callback are taken by value because the routine outlives the call that
// starts it.
Routine SceneChange::LoadScene(std::string sceneName, double realDelay, Ref<Image> progressBar,
                               std::function<void()> afterDelay) {
    co_await WaitRealSeconds(realDelay);
    if (afterDelay) afterDelay();
    auto op = SceneManager::LoadSceneAsync(sceneName);
    // A null operation ends the routine at once.
    while (op && !op->isDone) {
        if (progressBar) progressBar->SetFillAmount(BarFill(op->progress));
        co_await NextFrame();
    }
}

}  // namespace vorn

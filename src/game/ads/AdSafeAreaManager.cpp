/*
 * Chooses the ad space that AdSafeArea panels share and shows or hides its placeholder. Awake
 * registers the first manager and picks the space by network reachability; ShowBar can repeat the
 * choice later. ToggleSafeArea only sets the static value, so a panel picks it up at its next
 * Refresh.
 */
#include "game/ads/AdSafeAreaManager.h"

#include "engine/Engine.h"

namespace vorn {

namespace {
bool SafeAreaOnline() { return Application::internetReachability() != NetworkReachability::NotReachable; }
}  // namespace

void AdSafeAreaManager::Awake() {
    if (!Instance) {
        Instance = this;
        DontDestroyOnLoad(gameObject());
    } else if (Instance.get() != this) {
        Destroy(&gameObject());
    }
    Sims = {AdSafeArea::SimDevice::None, AdSafeArea::SimDevice::AdSpace_Bottom, AdSafeArea::SimDevice::AdSpace_Top};
    if (SafeAreaOnline()) {
        // Index 2 of the list filled above is AdSpace_Top. The list must be filled first, because
        // ToggleSafeArea rejects an index outside it.
        SimIdx = 2;
        ToggleSafeArea();
        if (adSpaceUI) adSpaceUI->SetActive(true);
    } else if (adSpaceUI) {
        adSpaceUI->SetActive(false);
    }
}

void AdSafeAreaManager::OnDestroy() {
    // The ad space belongs to the run of the manager that chose it.
    if (Instance.get() == this) AdSafeArea::Sim = AdSafeArea::SimDevice::None;
}

void AdSafeAreaManager::ToggleSafeArea() {
    if (SimIdx < 0 || SimIdx >= static_cast<int>(Sims.size())) {
        Log::warning("AdSafeAreaManager: no simulated device at index " + std::to_string(SimIdx));
        return;
    }
    AdSafeArea::Sim = Sims[static_cast<std::size_t>(SimIdx)];
}

void AdSafeAreaManager::ShowBar(bool value) {
    if (SafeAreaOnline() && value) {
        SimIdx = 2;
        ToggleSafeArea();
        if (adSpaceUI) adSpaceUI->SetActive(true);
    } else if (adSpaceUI) {
        adSpaceUI->SetActive(false);
    }
}

}  // namespace vorn

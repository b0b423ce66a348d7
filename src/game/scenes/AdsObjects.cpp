#include "game/scenes/AdsObjects.h"

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdIdsContent.h"
#include "game/ads/AdSafeAreaManager.h"
#include "game/ads/MyAdsManager.h"

namespace vorn {

void CreateAdsObjects(const char* consentKey) {
    // Both first scenes place them; the second finds them already there.
    if (MyAdsManager::instance) return;
    Log& log = Engine::Current().log;

    GameObject& managerObject = GameObject::Create("MyAdsManager");
    auto* manager = managerObject.AddComponent<MyAdsManager>();
    // Without the designer data the manager runs on the networks' test ids and never asks the
    // secondary network, which has no placements to ask for.
    if (auto ids = AdIdsContent::Load(AdIdsContent::DefaultPath(), log)) ids->ApplyTo(*manager);
    if (consentKey) manager->consentKey = consentKey;

    GameObject& safeAreaObject = GameObject::Create("AdSafeAreaManager");
    auto* safeArea = safeAreaObject.AddComponent<AdSafeAreaManager>();
    // The strip kept free for the standard banner on top: the upper 5/36 of a landscape screen.
    GameObject& strip = GameObject::Create("adSpaceUI", &safeAreaObject.transform());
    auto* rect = strip.AddComponent<RectTransform>();
    rect->Stretch();
    rect->anchorMin = {0.0f, 31.0f / 36.0f};
    safeArea->adSpaceUI = &strip;
}

}  // namespace vorn

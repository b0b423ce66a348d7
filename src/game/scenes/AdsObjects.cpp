#include "game/scenes/AdsObjects.h"

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdBoxSafeArea.h"
#include "game/ads/AdIdsContent.h"
#include "game/ads/AdSafeArea.h"
#include "game/ads/AdSafeAreaFit.h"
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

Transform* AdSafeLayout(Transform* canvas, const std::string& name, bool scroll) {
    GameObject& area = GameObject::Create(name, canvas);
    area.AddComponent<RectTransform>()->Stretch();
    // The full width, and the height less the strip: the banner is a strip along one edge.
    area.AddComponent<AdSafeArea>()->ConformX = false;
    GameObject& layout = GameObject::Create(name + "Layout", &area.transform());
    layout.AddComponent<RectTransform>();
    layout.AddComponent<AdSafeAreaFit>()->scroll = scroll;
    return &layout.transform();
}

Transform* AdBoxSafeContent(Transform* panel, const std::string& name, glm::vec2 size) {
    GameObject& area = GameObject::Create(name + "Area", panel);
    area.AddComponent<RectTransform>()->Stretch();
    area.AddComponent<AdBoxSafeArea>()->contentSize = size;
    GameObject& content = GameObject::Create(name + "Content", &area.transform());
    content.AddComponent<RectTransform>()->sizeDelta = size;
    content.AddComponent<AdSafeAreaFit>()->designSize = size;
    return &content.transform();
}

}  // namespace vorn

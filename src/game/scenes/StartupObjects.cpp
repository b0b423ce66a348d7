#include "game/scenes/StartupObjects.h"

#include "engine/objects/GameObject.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/core/AnalyticsBridge.h"
#include "game/presentation/FrameRateSetting.h"
#include "game/scenes/AdsObjects.h"

namespace vorn {

void StartupObjects::Add(const char* consentKey) {
    if (!AnalyticsBridge::instance) GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>();
    // The designer values hold until the stored switches are loaded: the same as the first-run
    // defaults, so an ad asked for in the first 1.6 s follows the usual rules.
    GameObject::Create("AdsRemoteConfigManager").AddComponent<AdsRemoteConfigManager>();
    CreateAdsObjects(consentKey);
    FrameRateSetting::Create();
}

}  // namespace vorn

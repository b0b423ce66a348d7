#pragma once
// The ad layer's objects of the first scene: the ad manager and the ad-space manager with its strip
// placeholder, with the designer values of content/ads/ad_ids.json. Both survive every scene
// load; a later call while the ad manager lives adds nothing.
namespace vorn {

// `consentKey` (may be null): the per-user key whose non-zero value says the player agreed to ads.
void CreateAdsObjects(const char* consentKey = nullptr);

}  // namespace vorn

#pragma once
// The ad layer's objects of the first scene: the ad manager and the ad-space manager with its strip
// placeholder, with the designer values of content/ads/ad_ids.json. Both survive every scene
// load; a later call while the ad manager lives adds nothing.
namespace vorn {

void CreateAdsObjects();

}  // namespace vorn

#pragma once
// The ad layer's objects of the first scene: the ad manager and the ad-space manager with its strip
// placeholder. Both survive every scene load; built once, by the first scene's builder, with the
// designer values of content/ads/ad_ids.json.
namespace vorn {

void CreateAdsObjects();

}  // namespace vorn

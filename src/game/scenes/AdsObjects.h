#pragma once
// The ad layer's objects of the first scene: the ad manager and the ad-space manager with its strip
// placeholder, with the designer values of content/ads/ad_ids.json. Both survive every scene
// load; a later call while the ad manager lives adds nothing.
#include <string>

#include <glm/glm.hpp>

namespace vorn {

// `consentKey` (may be null): the per-user key whose non-zero value says the player agreed to ads.
void CreateAdsObjects(const char* consentKey = nullptr);

class Transform;
// Where a screen lays out its controls so that the banner's strip takes its space from the layout:
// under `canvas`, a rectangle fitted into the screen less the ad space (AdSafeArea), holding a
// layout of the whole canvas's size scaled down to fit it (AdSafeAreaFit), or, with `scroll` (menus
// at a large UI scale), kept at its size and scrolled. Returns the layout.
Transform* AdSafeLayout(Transform* canvas, const std::string& name, bool scroll = false);
// The content of a full-screen panel that must also keep clear of the second banner's box (the
// result panels): under `panel`, the free part of the screen (AdBoxSafeArea), holding content of
// `size` scaled down to fit it. Returns the content.
Transform* AdBoxSafeContent(Transform* panel, const std::string& name, glm::vec2 size);

}  // namespace vorn

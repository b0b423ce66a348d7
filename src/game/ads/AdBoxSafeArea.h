#pragma once
// Keeps a UI panel's content clear of the banners: its object takes the largest part of its parent
// (the whole canvas) that neither the ad-space strip (AdSafeArea::Sim) nor, while the second banner
// may be up, the second banner's box covers; an AdSafeAreaFit child then scales the content into
// it. "Largest" means the part where `contentSize` fits at the largest scale. Applied when enabled
// and after every frame.
//
// The second banner may be up when the ad manager is there and initialised, the device online,
// consent given and the remote switches allow it (Adaptive on, HideAllAds off). Its size is the
// network's in units of a 360-unit-high landscape screen, at the manager's adaptiveBannerPosition.
#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace vorn {

class AdBoxSafeArea final : public Behaviour {
public:
    glm::vec2 contentSize{700, 560};  // canvas units, the content as it is made
    bool avoidBox = true;

    void Apply();
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

    // The free rectangle on a canvas of that size (canvas units, origin bottom left), given the
    // strip and the box (an empty box: none).
    static UiRect FreeRect(glm::vec2 canvas, UiRect strip, UiRect box, glm::vec2 content);
    // The strip the ad space keeps and the second banner's box on the current screen, canvas units.
    static UiRect StripRect(glm::vec2 canvas);
    static UiRect BoxRect(glm::vec2 canvas);
};

}  // namespace vorn

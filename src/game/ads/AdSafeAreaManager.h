#pragma once
// Decides, once per game, whether a strip of the screen is kept free for banners: when the device
// is online at creation, the ad space is on top and `adSpaceUI` (the strip's placeholder) shows.
// Later only ShowBar changes it. The first manager survives scene loads; later ones go.
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "game/ads/AdSafeArea.h"

namespace vorn {

class AdSafeAreaManager final : public Behaviour {
public:
    static inline Ref<AdSafeAreaManager> Instance;

    Ref<GameObject> adSpaceUI;
    std::vector<AdSafeArea::SimDevice> Sims;
    int SimIdx = 0;

    void ToggleSafeArea();
    void ShowBar(bool value);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vorn

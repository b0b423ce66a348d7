#pragma once
// Fits a UI panel into the screen minus a strip kept free for a banner (the simulated ad space,
// chosen for every panel by AdSafeAreaManager), or into the platform's safe area when there is
// none. A panel applies it when it is enabled and on its first frame.
#include <vector>

#include <glm/glm.hpp>

#include "engine/device/Device.h"
#include "engine/objects/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace vorn {

class AdSafeArea final : public Behaviour {
public:
    enum class SimDevice : int { None = 0, AdSpace_Bottom = 1, AdSpace_Top = 2 };

    // The ad space applied to every panel.
    static inline SimDevice Sim = SimDevice::None;

    // Safe rectangles as fractions of the screen (x, y, width, height); only element 0 is used.
    // 5/36 of a landscape screen's height is a 50-unit strip of a 360-unit-high screen.
    std::vector<Rect> NSA_AdSpace_Bottom{Rect{0, 0.1388889f, 0, 0.8611111f}};
    std::vector<Rect> NSA_AdSpace_Top{Rect{0, 0, 0, 0.8611111f}};
    Ref<RectTransform> Panel;
    Rect LastSafeArea{};
    glm::ivec2 LastScreenSize{0, 0};
    bool ConformX = true;
    bool ConformY = true;
    bool Logging = false;
    Rect safeArea{};

    void Refresh();
    Rect GetSafeArea();
    void ApplySafeArea(Rect r);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
};

}  // namespace vorn

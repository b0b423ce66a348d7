#pragma once
// A UI image: a sprite tinted by a colour, optionally drawn through a material, optionally filled
// only in part (progress bars, radial timers). State only; a renderer reads it each frame.
#include <glm/glm.hpp>
#include <memory>

#include "engine/objects/Behaviour.h"
#include "engine/ui/Material.h"
#include "engine/ui/Sprite.h"

namespace vorn {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image final : public Behaviour {
public:
    std::shared_ptr<Sprite> sprite;
    glm::vec4 color{1, 1, 1, 1};
    std::shared_ptr<Material> material;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // which edge or corner the fill starts from, per method
    bool fillClockwise = true;
    bool raycastTarget = true;
    bool preserveAspect = false;

    // Portion drawn when type is Filled, kept within 0..1; a value that is not a number is refused.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Sizes the RectTransform to the sprite's pixels.
    void SetNativeSize();

private:
    float fillAmount_ = 1;
};

}  // namespace vorn

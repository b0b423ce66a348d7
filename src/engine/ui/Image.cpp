/*
 * Checks input before it reaches an image's fill amount or its RectTransform: a rejected call logs
 * a warning naming the image and leaves the earlier value in place.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace vorn {

void Image::SetFillAmount(float amount) {
    // Tested first because std::clamp would let a NaN through into fillAmount_.
    if (std::isnan(amount)) {
        Engine::Current().log.Warning("image " + name() + ": fill amount is not a number; kept at " +
                                      std::to_string(fillAmount_));
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) {
        Engine::Current().log.Warning("image " + name() + ": no RectTransform to size");
        return;
    }
    // The null test must come first, as the size tests read through sprite.
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) {
        Engine::Current().log.Warning("image " + name() + ": no sprite size to take");
        return;
    }
    rect->sizeDelta = glm::vec2(static_cast<float>(sprite->width), static_cast<float>(sprite->height));
}

}  // namespace vorn

#pragma once
// The splash screen's designer settings.
#include "engine/objects/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/Scenes.h"

namespace vorn {

struct SplashProperties {
    Ref<Image> fillBar;  // fill amount 0..1 is the progress bar; may be absent
    float waitTime = 3.0f;  // seconds (scaled) the splash stays and the bar takes to fill; must exceed 0.2
    Scenes nextScene = Scenes::MyMainMenu;
};

}  // namespace vorn

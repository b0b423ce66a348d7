#pragma once
// A screen's move to another scene with its loading panel and progress bar.
//
// The triggering action (play, next, back) calls Begin: bar to 0, loading panel shown, its
// analytics event sent; it hides the banner itself and then starts its LoadScene routine, which
// awaits SceneChange::LoadScene: a fixed real-time delay (1 s in menus, 0.6 s in gameplay, so a
// pause does not hold it), then an asynchronous load whose progress fills the bar once per frame,
// full from 0.9 on while the scene is activated. The routine ends when the load is done, which is
// when the old scene (and with it the routine's owner) goes.
#include <functional>
#include <string>
#include <string_view>

#include "engine/objects/GameObject.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Image.h"

namespace vorn {

class SceneChange {
public:
    static constexpr double kMenuDelay = 1.0;
    static constexpr double kGameplayDelay = 0.6;

    // The triggering action's first steps; an empty event name sends none. The event goes out with
    // the value "completed", under the same text as name and parameter name.
    static void Begin(const Ref<Image>& progressBar, const Ref<GameObject>& loadingPanel, std::string_view eventName);

    // Waits realDelay seconds of real time, runs afterDelay (a screen's "next" sound), then loads
    // sceneName asynchronously, filling the bar each frame until the load is done.
    static Routine LoadScene(std::string sceneName, double realDelay, Ref<Image> progressBar,
                             std::function<void()> afterDelay = {});

    // What the bar shows for a load progress: the progress, or full from 0.9.
    static float BarFill(float progress) { return progress >= 0.9f ? 1.0f : progress; }
};

}  // namespace vorn

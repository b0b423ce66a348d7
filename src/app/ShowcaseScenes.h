#pragma once
// Small scenes that show what the renderer and the UI layer draw, outside the game's build list:
// for --screenshot, the render tests and the render benchmark.
//
//   Showcase, ShowcaseSunset, ShowcaseNight, ShowcaseMist   a stretch of stunt track (ramps, a gap,
//        a banked curve, a loop and a spiral on pillars), a car with turning wheels, lights and a
//        nitro flame, props, and a driving HUD, under skies 0..3
//   ShowcaseNitro   the day scene with the speed blur on (the blur overlay's "_Size" at 0.5)
//   ShowcaseUi      a menu of every UI part: shapes, fills, buttons, a toggle, a slider, a text field
//   ShowcaseAds     the UI menu with a test banner at the bottom and a test interstitial shown over it
#include <functional>
#include <string>
#include <vector>

namespace vorn {

using ShowcaseBuilder = std::function<void()>;

std::vector<std::string> ShowcaseSceneNames();
// The builder of a showcase scene; empty for a name that is not one.
ShowcaseBuilder FindShowcaseScene(const std::string& name);

// The sky moods of the showcase, 0..3 (day, sunset, night, mist): skybox, fog, ambient, and the
// sun's colour and intensity on `sun` when given.
class Light;
void ApplyShowcaseSky(int sky, Light* sun);

}  // namespace vorn

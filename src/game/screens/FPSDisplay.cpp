#include "game/screens/FPSDisplay.h"

#include <cmath>

#include "engine/Engine.h"

namespace vorn {

void FPSDisplay::Awake() {
    DontDestroyOnLoad(gameObject());
    Application::SetTargetFrameRate(kFrameRate);
}

void FPSDisplay::Start() { StartRoutine(Measure(), "FPSDisplay"); }

void FPSDisplay::Update() {
    if (_text) _text->text = label;
}

std::string FPSDisplay::Label(double framesPerSecond) {
    // nearbyint rounds halves to even in the default rounding mode.
    double rounded = std::isfinite(framesPerSecond) ? std::nearbyint(framesPerSecond) : 0.0;
    return "FPS :" + std::to_string(static_cast<long long>(rounded));
}

// The measuring waits end early when the game is paused: a scaled wait would freeze with the
// last rate on show, and the label is to say "Pause" for as long as the pause lasts.
Routine FPSDisplay::WaitUnlessPaused(double seconds) {
    double start = Time::time();
    co_await WaitUntil([start, seconds] { return Time::timeScale() != 1 || Time::time() - start >= seconds - 1e-9; });
}

Routine FPSDisplay::Measure() {
    for (;;) {
        if (Time::timeScale() != 1) {
            label = "Pause";
            co_await WaitSeconds(0.5);
            continue;
        }
        co_await WaitUnlessPaused(0.1);
        if (Time::timeScale() != 1) continue;
        double frame = Time::unscaledDeltaTime();
        if (frame > 0) {
            count = static_cast<float>(1.0 / frame);
            label = Label(count);
        }
        co_await WaitUnlessPaused(0.5);
    }
}

}  // namespace vorn

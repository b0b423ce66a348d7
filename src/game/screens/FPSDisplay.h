#pragma once
// A small frame-rate label that survives scene changes: "FPS :60", or "Pause" while the time scale
// is not 1. Its creation sets the app's frame-rate target to 60.
//
// The measuring routine runs for the rest of the process on scaled time. A pause that begins while
// it waits between measurements ends that wait, so the label turns to "Pause" at once; during the
// pause the routine stands inside a 0.5 s scaled wait and the label keeps "Pause".
#include <string>

#include "engine/objects/Behaviour.h"
#include "engine/ui/Text.h"

namespace vorn {

class FPSDisplay final : public Behaviour {
public:
    static constexpr int kFrameRate = 60;

    std::string label;
    float count = 0;  // frames per second last measured
    Ref<Text> _text;

    void Awake() override;
    void Start() override;
    void Update() override;

    // "FPS :" and the rate rounded to the nearest whole number, halves to the even one.
    static std::string Label(double framesPerSecond);

private:
    Routine Measure();
    static Routine WaitUnlessPaused(double seconds);
};

}  // namespace vorn

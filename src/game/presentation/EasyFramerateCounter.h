#pragma once
// An on-screen diagnostics label: the smoothed frame rate in a traffic-light colour, optionally
// after the device's processor, memory and graphics lines and the quality and display lines.
// A designer-set key toggles it; turning it on again rebuilds the information lines.
#include <string>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "engine/ui/Text.h"

namespace vorn {

class EasyFramerateCounter final : public Behaviour {
public:
    static constexpr int kRedBelow = 25;  // fps
    static constexpr int kGreenFrom = 45;  // fps
    static constexpr float kSmoothing = 0.1f;

    bool PcSpecs = true;
    bool QualitySpecs = true;
    bool visible = true;
    std::string keyCode;  // key name (see Input); empty: no toggle key
    Ref<Text> FramerateCounterText;
    float deltaTime = 0;  // smoothed frame time, seconds
    std::string pcSpecs;
    std::string qualitySettings;
    std::vector<std::string> qualityLevels;

    void Start() override;
    void Update() override;

    // The whole label for a frame rate, from the lines as they stand.
    std::string LabelText(int fps) const;

private:
    void BuildInformation();
};

}  // namespace vorn

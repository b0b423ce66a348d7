/*
 * Smooths the real frame time and, while visible, writes the rate into a label on every update.
 * The device and quality lines are built in Start and again when the key turns the counter on;
 * LabelText merely joins the stored strings, so a resolution change in between does not show. The
 * key is read before the visibility check, which lets a hidden counter be turned back on.
 */
#include "game/presentation/EasyFramerateCounter.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/device/Device.h"
#include "engine/time/Time.h"

namespace vorn {

void EasyFramerateCounter::BuildInformation() {
    pcSpecs = "CPU: " + SystemInfo::processorType() + " " + std::to_string(SystemInfo::processorCount()) + " cores \n" +
        "RAM: " + std::to_string(SystemInfo::systemMemorySize()) + " MB\n" +
        "GPU: " + SystemInfo::graphicsDeviceName() + " VRAM :" + std::to_string(SystemInfo::graphicsMemorySize());
    qualityLevels = QualitySettings::names();
    int level = QualitySettings::GetQualityLevel();
    // A level outside the list of names gives an empty name instead of an index past the end.
    std::string levelName = level >= 0 && level < static_cast<int>(qualityLevels.size())
        ? qualityLevels[static_cast<std::size_t>(level)]
        : "";
    qualitySettings = "Quality Settings: " + levelName + "\n" + "Display: " + std::to_string(Screen::width()) + " x " +
        std::to_string(Screen::height());
}

void EasyFramerateCounter::Start() { BuildInformation(); }

std::string EasyFramerateCounter::LabelText(int fps) const {
    std::string prefix;
    if (PcSpecs) prefix += pcSpecs;
    if (QualitySpecs) prefix += "\n\n" + qualitySettings + "\n\n";
    // 24 is red, 25 to 44 yellow, and 45 and above green.
    const char* colour = fps < kRedBelow ? "<color=#e80101>" : fps < kGreenFrom ? "<color=#e8da01>" : "<color=#37e801>";
    return prefix + "FPS: " + colour + std::to_string(fps) + "</color>";
}

void EasyFramerateCounter::Update() {
    if (!keyCode.empty() && Engine::Current().input.GetKeyUp(keyCode)) {
        if (visible) {
            visible = false;
            // Update stops writing once hidden, so the last text has to be cleared here.
            if (FramerateCounterText) FramerateCounterText->text.clear();
        } else {
            visible = true;
            BuildInformation();
        }
    }
    if (!visible) return;

    // Real frame time: a paused game still draws frames.
    deltaTime += (static_cast<float>(Time::unscaledDeltaTime()) - deltaTime) * kSmoothing;
    // The smoothed time starts at 0 and closes a tenth of the gap per frame: at a steady 0.02 s
    // the first reading is about 500, and later ones settle towards 50.
    double rate = deltaTime > 0 ? 1.0 / deltaTime : 0.0;
    // Converting a double beyond the int range is undefined, so huge rates are capped first.
    int fps = rate < static_cast<double>(std::numeric_limits<int>::max()) ? static_cast<int>(rate)
                                                                          : std::numeric_limits<int>::max();
    if (FramerateCounterText) FramerateCounterText->text = LabelText(fps);
}

}  // namespace vorn

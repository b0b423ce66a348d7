/*
 * Keeps the layout's scale and the stored one in step: Load brings the stored value into the
 * layout, and Next picks a step and goes through Set, which applies it and then saves it.
 */
#include "game/presentation/UiScaleSetting.h"

#include <charconv>

#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiLayout.h"

namespace vorn {

void UiScaleSetting::Load(const KeyValueStore& store, Log& log) {
    // Reset first, so that every early return below leaves 100% in use.
    UiLayout::SetUserScalePercent(100);
    if (!store.HasKey(kKey)) return;
    int v = store.GetInt(kKey, 100);
    if (v < UiLayout::kMinScalePercent || v > UiLayout::kMaxScalePercent) {
        log.Warning("UI scale " + std::to_string(v) + "% in the store is out of 75..200; 100% is used");
        return;
    }
    UiLayout::SetUserScalePercent(v);
}

int UiScaleSetting::Current() { return UiLayout::UserScalePercent(); }

void UiScaleSetting::Set(int percent) {
    UiLayout::SetUserScalePercent(percent);
    // Reads the value back from the layout so that the clamped scale is stored: 300 is saved as
    // 200.
    PlayerPrefs::SetInt(kKey, UiLayout::UserScalePercent());
    PlayerPrefs::Save();
}

void UiScaleSetting::Next() {
    int now = Current();
    // Takes the first step above the current scale, which need not be a step itself: 120 goes to
    // 130, and 200 finds none and wraps to 75.
    for (int step : kSteps)
        if (step > now) {
            Set(step);
            return;
        }
    Set(kSteps[0]);
}

std::string UiScaleSetting::LabelText() {
    std::string s = "UI SCALE  ";
    s += std::to_string(Current());
    s += "%";
    return s;
}

bool UiScaleSetting::Parse(const std::string& text, int* percent) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // Requiring the number to reach the end of the text refuses "120%" and "120.5"; empty text
    // fails in from_chars. The output is untouched on failure.
    if (ec != std::errc() || p != end || v < UiLayout::kMinScalePercent || v > UiLayout::kMaxScalePercent) return false;
    if (percent) *percent = v;
    return true;
}

}  // namespace vorn

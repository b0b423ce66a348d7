/*
 * Writes a label that names the player's controls, and composes it again when something it depends
 * on changes. Update compares the pattern and three input values with the copies that Refresh
 * stored last time. A new input that affects the wording therefore has to be both stored in
 * Refresh and compared in Update, or the label goes stale.
 */
#include "game/presentation/ControlHint.h"

#include "engine/Engine.h"
#include "engine/input/InputGlyphs.h"

namespace vorn {

std::string ControlHint::Compose(const std::string& pattern, const Input& input) {
    std::string out;
    std::size_t at = 0;
    while (at < pattern.size()) {
        std::size_t open = pattern.find('{', at);
        // With no complete pair of braces left, the rest of the pattern is copied unchanged and
        // the scan ends.
        std::size_t close = open == std::string::npos ? std::string::npos : pattern.find('}', open);
        if (close == std::string::npos) {
            out.append(pattern, at, std::string::npos);
            break;
        }
        out.append(pattern, at, open - at);
        // In "Hold {pause}" open is 5 and close is 11, so this takes 5 characters from index 6,
        // "pause", and the scan goes on at 12.
        std::string action = pattern.substr(open + 1, close - open - 1);
        if (Bindings::IndexOf(action) < 0)
            out.append(pattern, open, close - open + 1);
        else if (input.lastDevice == Input::Device::Pad)
            out += ActionPadLabel(input.bindings, action, input.padFamily);
        else
            out += ActionKeysLabel(input.bindings, action);
        at = close + 1;
    }
    return out;
}

void ControlHint::Update() {
    const Input& in = Engine::Current().input;
    // hasWritten_ forces a first write even when the pattern is empty and the input values equal
    // the member defaults.
    if (!hasWritten_ || written_ != pattern || revision_ != in.bindings.revision() || family_ != in.padFamily ||
        device_ != in.lastDevice)
        Refresh();
}

void ControlHint::Refresh() {
    const Input& in = Engine::Current().input;
    revision_ = in.bindings.revision();
    family_ = in.padFamily;
    device_ = in.lastDevice;
    written_ = pattern;
    hasWritten_ = true;
    Text* t = text ? text.get() : GetComponent<Text>();
    if (t) t->text = Compose(pattern, in);
}

}  // namespace vorn

#pragma once
// A text that names the player's controls: `pattern` with each "{action}" ("{throttle}",
// "{pause}") replaced by what is bound to it on the device used last: the keys by their names, or
// the controller inputs with the glyphs of the controller's family. It is written again whenever
// the bindings, the controller family or the device in use change, so a rebinding or picking up
// a controller shows at once. Braces that name no action stay as they are.
#include <string>

#include "engine/input/Input.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "engine/ui/Text.h"

namespace vorn {

class ControlHint final : public Behaviour {
public:
    std::string pattern;
    Ref<Text> text;  // empty: the Text on this object

    static std::string Compose(const std::string& pattern, const Input& input);

    void OnEnable() override { Refresh(); }
    void Update() override;
    void Refresh();

private:
    unsigned revision_ = 0;
    PadFamily family_ = PadFamily::Generic;
    Input::Device device_ = Input::Device::Keyboard;
    std::string written_;  // the pattern last composed (a builder sets it after the hint is enabled)
    bool hasWritten_ = false;
};

}  // namespace vorn

#pragma once
// The player's "show the frame rate" setting (per-user store, kKey) and the F2 key, both over the
// EasyFramerateCounter of the start-up objects. The counter writes its label with colour tags; this
// shows it in `shown` with the tag's colour, since UI texts draw tags as written.
#include <string>

#include "engine/objects/Behaviour.h"
#include "engine/ui/Text.h"

namespace vorn {

class EasyFramerateCounter;

class FrameRateSetting final : public Behaviour {
public:
    static constexpr const char* kKey = "ShowFrameRate";
    static constexpr const char* kToggleKey = "f2";  // F3 is the debug overlay

    Ref<EasyFramerateCounter> counter;
    Ref<Text> shown;

    static bool Enabled();
    // Stores the setting and applies it to the counter now.
    static void Set(bool on);

    void Start() override;
    void LateUpdate() override;

    // A counter label without its colour tags, and the colour of the first one (white when none).
    static std::string Plain(const std::string& tagged, glm::vec4* color);

    // The survivor that holds the counter, made once per process (start-up objects).
    static void Create();

private:
    void Apply(bool on);
    bool applied_ = false;
};

}  // namespace vorn

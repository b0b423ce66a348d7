#pragma once
// The colours of the cues a player must tell apart: the track's checkpoints, nitro pickups, dead
// zones and hurdles, the split against the best run (ahead, behind), locked and unlocked levels and
// the frame-rate counter's three bands. Two palettes: the standard one, and a colour-blind safe one
// in which every two cues stay apart under protanopia, deuteranopia and tritanopia.
// Colour is never the only sign: every cue also has its shape or icon (a gate, a turning crystal,
// the striped curbs along the road's edge above a dead zone's drop, a striped block, "▲"/"▼" on
// splits, a lock, the counter's band mark).
//
// Which palette is in use is the player's setting (per-user store, kKey), read when a cue is drawn.
// Cues drawn as text over the scene (the split, the frame rate) carry kHalo round their glyphs, so
// a light cue colour reads on a bright sky as on the dark panels.
#include <array>
#include <glm/glm.hpp>

namespace vorn {

enum class Cue {
    CheckPoint,
    Nitro,
    DeadZone,
    Hurdle,
    SplitAhead,
    SplitBehind,
    Locked,
    Unlocked,
    FpsLow,
    FpsMid,
    FpsHigh,
};
inline constexpr int kCueCount = 11;

struct CuePalette {
    static constexpr const char* kKey = "ColourBlindSafe";
    static constexpr glm::vec4 kHalo{0.04f, 0.05f, 0.1f, 0.85f};

    // sRGB, alpha 1.
    static const std::array<glm::vec4, kCueCount>& Standard();
    static const std::array<glm::vec4, kCueCount>& ColourBlindSafe();

    // The palette the player chose (the standard one when no engine runs).
    static bool SafeChosen();
    static void Choose(bool safe);
    static glm::vec4 Of(Cue cue);
    static const char* Name(Cue cue);
};

}  // namespace vorn

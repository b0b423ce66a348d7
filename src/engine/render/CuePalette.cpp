#include "engine/render/CuePalette.h"

#include "engine/storage/KeyValueStore.h"

namespace vorn {

namespace {

constexpr glm::vec4 Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

}  // namespace

const std::array<glm::vec4, kCueCount>& CuePalette::Standard() {
    static const std::array<glm::vec4, kCueCount> p = {
        glm::vec4(0.15f, 0.85f, 0.3f, 1),  // checkpoint gate: green
        glm::vec4(0.25f, 0.8f, 1.0f, 1),  // nitro crystal: ice blue
        glm::vec4(0.86f, 0.16f, 0.14f, 1),  // dead zone (the curbs at the drop): red
        glm::vec4(1, 0.78f, 0.1f, 1),  // hurdle: yellow
        glm::vec4(0.3f, 0.95f, 0.4f, 1),  // split ahead: green
        glm::vec4(1, 0.3f, 0.25f, 1),  // split behind: red
        Rgb(120, 125, 140),  // locked: grey
        Rgb(255, 204, 46),  // unlocked: gold
        Rgb(232, 1, 1),  // frame rate under 25: red
        Rgb(232, 218, 1),  // 25 to 44: yellow
        Rgb(55, 232, 1),  // 45 and over: green
    };
    return p;
}

const std::array<glm::vec4, kCueCount>& CuePalette::ColourBlindSafe() {
    // Chosen so that cues shown together (the track's four, the two splits, the two level states,
    // the three frame-rate bands) differ by lightness as well as hue: apart under every common
    // colour blindness, and still close to the standard hues for everyone else.
    static const std::array<glm::vec4, kCueCount> p = {
        Rgb(75, 194, 160),  // checkpoint: teal
        Rgb(53, 107, 175),  // nitro: deep blue
        Rgb(201, 29, 40),  // dead zone: red
        Rgb(255, 219, 34),  // hurdle: yellow
        Rgb(90, 230, 255),  // split ahead: light cyan
        Rgb(230, 80, 30),  // split behind: orange
        Rgb(120, 125, 140),  // locked: grey
        Rgb(250, 215, 90),  // unlocked: gold
        Rgb(205, 17, 20),  // frame rate low: red
        Rgb(255, 244, 35),  // middle: yellow
        Rgb(16, 190, 139),  // high: teal
    };
    return p;
}

bool CuePalette::SafeChosen() { return PlayerPrefs::GetInt(kKey, 0) != 0; }

void CuePalette::Choose(bool safe) {
    PlayerPrefs::SetInt(kKey, safe ? 1 : 0);
    PlayerPrefs::Save();
}

glm::vec4 CuePalette::Of(Cue cue) {
    const auto& p = SafeChosen() ? ColourBlindSafe() : Standard();
    return p[static_cast<std::size_t>(cue)];
}

const char* CuePalette::Name(Cue cue) {
    static const char* const names[kCueCount] = {
        "checkpoint", "nitro",          "dead zone",         "hurdle",         "split ahead", "split behind", "locked",
        "unlocked",   "frame rate low", "frame rate middle", "frame rate high"};
    int i = static_cast<int>(cue);
    return i >= 0 && i < kCueCount ? names[i] : "";
}

}  // namespace vorn

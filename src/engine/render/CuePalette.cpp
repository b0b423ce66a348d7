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
        Rgb(191, 199, 217),  // locked: the lock's pale grey
        Rgb(255, 204, 46),  // unlocked: gold
        Rgb(232, 1, 1),  // frame rate under 25: red
        Rgb(232, 218, 1),  // 25 to 44: yellow
        Rgb(55, 232, 1),  // 45 and over: green
    };
    return p;
}

const std::array<glm::vec4, kCueCount>& CuePalette::ColourBlindSafe() {
    // Every pair of the eleven differs by a CIEDE2000 of at least 20.5 for normal sight and under
    // full protanopia, deuteranopia and tritanopia, whether or not the two are ever on screen
    // together. A dichromat keeps lightness and one opponent axis, so most pairs are held apart by
    // lightness; that is why the colours drawn in the world are dark and those drawn as text or
    // icons on dark panels are light (docs/rendering.md, "Cue colours").
    static const std::array<glm::vec4, kCueCount> p = {
        Rgb(54, 49, 57),  // checkpoint banner: charcoal, against the sky
        Rgb(16, 49, 160),  // nitro crystal: deep blue
        Rgb(87, 31, 0),  // dead-zone curbs: dark brown, striped with white
        Rgb(120, 102, 86),  // hurdle: taupe, striped
        Rgb(47, 194, 142),  // split ahead: teal
        Rgb(250, 103, 1),  // split behind: orange
        Rgb(222, 253, 244),  // locked: pale, like the standard lock
        Rgb(255, 253, 19),  // unlocked: yellow
        Rgb(198, 64, 255),  // frame rate low: violet
        Rgb(228, 177, 255),  // middle: lilac
        Rgb(125, 136, 149),  // high: grey, nothing to mind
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

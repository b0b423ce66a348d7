/*
 * Turns a graphics preset into the five look fields and back, and moves the settings between
 * memory and the key-value store. One table serves both directions: ApplyPreset copies a row out,
 * and preset() searches for the row equal to the current fields, so the preset is derived and not
 * kept as a field. Load checks each stored integer on its own and takes the preset first, so a
 * stored part overrides it. Store writes the same eleven keys that Load reads.
 */
#include "engine/render/GraphicsSettings.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace vorn {

namespace {

// Rows are indexed by the GraphicsPreset value, so Low, Medium and High must stay 0, 1 and 2 in
// the table's order.
struct Look {
    int renderScale, shadowMapSize;
    bool outlines, screenEffects;
    int particles;
};

// LOW and MEDIUM give up first what costs the software rasteriser most: pixels, then the shadow
// map, then the full-screen pass.
constexpr Look kLooks[] = {
    {50, 0, false, false, 25},  // LOW
    {67, 1024, true, false, 50},  // MEDIUM
    {100, 2048, true, true, 100},  // HIGH: the game's own look
};

// Accepts listed values only: 1500 fails for shadows although it lies between 1024 and 2048.
template <class T, std::size_t N>
bool OneOf(const T (&values)[N], int v) {
    return std::find(std::begin(values), std::end(values), v) != std::end(values);
}

}  // namespace

void GraphicsSettings::ApplyPreset(GraphicsPreset p) {
    // Custom is 3, one past the last row, so it must leave before the table is indexed.
    if (p == GraphicsPreset::Custom) return;
    const Look& k = kLooks[static_cast<int>(p)];
    renderScale = k.renderScale;
    shadowMapSize = k.shadowMapSize;
    outlines = k.outlines;
    screenEffects = k.screenEffects;
    particles = k.particles;
}

// The display parts keep their member defaults. Custom leaves the look at its defaults too, and
// those equal the HIGH row.
GraphicsSettings GraphicsSettings::ForPreset(GraphicsPreset p) {
    GraphicsSettings s;
    s.ApplyPreset(p);
    return s;
}

GraphicsPreset GraphicsSettings::preset() const {
    // All five look fields must match. LOW with its particles raised from 25 to 50 matches no row
    // and gives Custom.
    for (int i = 0; i < 3; ++i) {
        const Look& k = kLooks[i];
        if (renderScale == k.renderScale && shadowMapSize == k.shadowMapSize && outlines == k.outlines &&
            screenEffects == k.screenEffects && particles == k.particles)
            return static_cast<GraphicsPreset>(i);
    }
    return GraphicsPreset::Custom;
}

void GraphicsSettings::Load(const KeyValueStore& store, Log& log) {
    // A missing key is skipped silently. A refused value is logged and leaves the field as it
    // stands, which by then may be the preset's value.
    auto take = [&](const char* key, auto valid, auto apply) {
        if (!store.HasKey(key)) return;
        int v = store.GetInt(key);
        if (valid(v))
            apply(v);
        else
            log.Warning(std::string("graphics: ") + key + " " + std::to_string(v) +
                        " is out of range; kept the default");
    };
    auto flag = [](int v) { return v == 0 || v == 1; };
    // The preset first (CUSTOM sets nothing), then each part over it.
    take(
        "GraphicsPreset", [](int v) { return v >= 0 && v <= 3; },
        [&](int v) { ApplyPreset(static_cast<GraphicsPreset>(v)); });
    // From the defaults, a stored preset 0 and a stored scale of 80 take the scale from 100 to 50
    // to 80, after which preset() reports Custom.
    take(
        "GraphicsRenderScale", [](int v) { return v >= kMinRenderScale && v <= 100; }, [&](int v) { renderScale = v; });
    take(
        "GraphicsShadows", [](int v) { return OneOf(kShadowSizes, v); }, [&](int v) { shadowMapSize = v; });
    take("GraphicsOutlines", flag, [&](int v) { outlines = v != 0; });
    take("GraphicsScreenEffects", flag, [&](int v) { screenEffects = v != 0; });
    take(
        "GraphicsParticles", [](int v) { return v >= kMinParticles && v <= 100; }, [&](int v) { particles = v; });
    take("GraphicsVsync", flag, [&](int v) { vsync = v != 0; });
    take(
        "GraphicsFrameCap", [](int v) { return OneOf(kFrameCaps, v); }, [&](int v) { frameCap = v; });
    take(
        "GraphicsWindowMode", [](int v) { return v >= 0 && v <= 2; },
        [&](int v) { windowMode = static_cast<WindowMode>(v); });
    // Width and height are checked apart from each other and against limits, not against
    // kWindowSizes.
    take(
        "GraphicsWindowWidth", [](int v) { return v >= kMinWindowWidth && v <= kMaxWindowSide; },
        [&](int v) { windowWidth = v; });
    take(
        "GraphicsWindowHeight", [](int v) { return v >= kMinWindowHeight && v <= kMaxWindowSide; },
        [&](int v) { windowHeight = v; });
}

void GraphicsSettings::Store(KeyValueStore& store) const {
    // A look that matches no row is stored as 3, which Load accepts without changing anything; the
    // part keys then restore the look.
    store.SetInts({{"GraphicsPreset", static_cast<int>(preset())},
                   {"GraphicsRenderScale", renderScale},
                   {"GraphicsShadows", shadowMapSize},
                   {"GraphicsOutlines", outlines ? 1 : 0},
                   {"GraphicsScreenEffects", screenEffects ? 1 : 0},
                   {"GraphicsParticles", particles},
                   {"GraphicsVsync", vsync ? 1 : 0},
                   {"GraphicsFrameCap", frameCap},
                   {"GraphicsWindowMode", static_cast<int>(windowMode)},
                   {"GraphicsWindowWidth", windowWidth},
                   {"GraphicsWindowHeight", windowHeight}});
}

const char* GraphicsSettings::PresetName(GraphicsPreset p) {
    switch (p) {
        case GraphicsPreset::Low: return "LOW";
        case GraphicsPreset::Medium: return "MEDIUM";
        case GraphicsPreset::High: return "HIGH";
        case GraphicsPreset::Custom: break;
    }
    return "CUSTOM";
}

const char* GraphicsSettings::WindowModeName(WindowMode m) {
    switch (m) {
        case WindowMode::Windowed: break;
        case WindowMode::Borderless: return "BORDERLESS";
        case WindowMode::Fullscreen: return "FULLSCREEN";
    }
    return "WINDOWED";
}

std::optional<GraphicsPreset> GraphicsSettings::ParsePreset(std::string_view text) {
    std::string t(text);
    // The cast comes first because tolower is undefined for negative char values.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "low") return GraphicsPreset::Low;
    if (t == "medium") return GraphicsPreset::Medium;
    if (t == "high") return GraphicsPreset::High;
    // The word "custom" ends here too, since it names no look to apply.
    return std::nullopt;
}

}  // namespace vorn

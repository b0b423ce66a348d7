#pragma once
// Layers and layer masks. Every object sits on one of 32 layers (GameObject::layer); a mask has
// bit n set for layer n. Ray casts test a mask; pairs of layers can be kept from colliding
// (Physics::IgnoreLayerCollision). Layer names are fixed for the engine's own layers and may be
// given for the rest by the game.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vorn {

using LayerMask = std::uint32_t;

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;

    static constexpr LayerMask kNothing = 0;
    static constexpr LayerMask kEverything = 0xFFFFFFFFu;
    // What a ray cast without a mask hits: every layer but "Ignore Raycast".
    static constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

    static constexpr LayerMask Mask(int layer) { return (layer >= 0 && layer < kCount) ? (1u << layer) : 0u; }
    static constexpr LayerMask Mask(std::initializer_list<int> layers) {
        LayerMask m = 0;
        for (int l : layers) m |= Mask(l);
        return m;
    }
    static constexpr bool Contains(LayerMask mask, int layer) { return (mask & Mask(layer)) != 0; }

    // Names: -1 / "" for unknown ones.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Names a layer from 8 up (the lower ones are the engine's); false when out of range.
    static bool SetName(int layer, std::string_view name);
    // The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace vorn

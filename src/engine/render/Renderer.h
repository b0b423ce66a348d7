#pragma once
// Draws its object's mesh with a list of materials, one per sub-mesh. The materials are shared:
// changing one changes every renderer that uses it. material() gives this renderer its own copy of
// the first material (made on first use and whenever the first slot was replaced since), which is
// what game code changes for per-object effects; ownMaterial(slot) does the same for any slot.
#include <memory>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/ui/Material.h"

namespace vorn {

class Renderer : public Behaviour {
public:
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    // The first material, shared; null when there is none.
    std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of the first material; null (with a warning) when there is none.
    std::shared_ptr<Material> material();
    // This renderer's own copy of the material in a slot, made on first use and whenever the slot
    // was replaced since; null (with a warning) for an empty or missing slot. material() is slot 0.
    std::shared_ptr<Material> ownMaterial(std::size_t slot);

private:
    std::vector<std::shared_ptr<Material>> instances_;  // per slot; what the slot held when copied
};

class MeshRenderer final : public Renderer {};

}  // namespace vorn

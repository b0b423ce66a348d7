#pragma once
// Builds the navigation mesh of the static colliders under its object when it is enabled and
// makes it the engine's current one; takes it away again when disabled (if still current).
#include <memory>

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/objects/Behaviour.h"

namespace vorn {

class NavMeshSurface final : public Behaviour {
public:
    NavMeshBuildSettings settings;
    LayerMask layers = Layers::kEverything;
    bool childrenOnly = true;  // else every static collider of the loaded scenes

    // Builds now and makes the result current; false when nothing walkable came of it.
    bool Build();
    const std::shared_ptr<NavMesh>& navMesh() const { return mesh_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<NavMesh> mesh_;
};

}  // namespace vorn

/*
 * Turns static colliders into a mesh and shares ownership of it with the engine's navigation, so
 * it lives until both let go.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/Navigation.h"
#include "engine/objects/GameObject.h"

namespace vorn {

bool NavMeshSurface::Build() {
    Engine& e = Engine::Current();
    TriangleMesh geometry = NavMeshBuilder::CollectGeometry(layers, childrenOnly ? &gameObject() : nullptr);
    mesh_ = NavMeshBuilder::Build(geometry, settings, e.log);
    if (!mesh_) return false;
    e.navigation().SetNavMesh(mesh_);
    return true;
}

void NavMeshSurface::OnEnable() {
    if (!Build()) Engine::Current().log.Warning("navigation surface " + name() + ": no navigation mesh was built");
}

void NavMeshSurface::OnDisable() {
    Engine& e = Engine::Current();
    // navigationIfMade() comes first because navigation() makes the system on first use. Comparing
    // pointers leaves in place a mesh that something else has made current since.
    if (mesh_ && e.navigationIfMade() && e.navigation().navMesh() == mesh_.get()) e.navigation().SetNavMesh(nullptr);
}

}  // namespace vorn

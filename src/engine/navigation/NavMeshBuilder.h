#pragma once
// Builds a navigation mesh with Recast from a track's static geometry, tile by tile.
#include <memory>

#include "engine/physics/Layers.h"
#include "engine/physics/TriangleMesh.h"

namespace vorn {

class GameObject;
class Log;
class NavMesh;

// Lengths in units, angles in degrees. The defaults suit cars on stunt tracks: wide agents,
// ramps up to 40°, kerbs of half a unit.
struct NavMeshBuildSettings {
    float cellSize = 0.4f;
    float cellHeight = 0.2f;
    float agentHeight = 1.5f;
    float agentRadius = 0.8f;
    float agentMaxClimb = 0.5f;
    float agentMaxSlope = 40;
    float regionMinSize = 8;  // cells (per side)
    float regionMergeSize = 20;  // cells (per side)
    float edgeMaxLength = 12;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6;  // cells
    float detailSampleMaxError = 1;  // cell heights
    int tileSize = 64;  // cells per tile side
};

class NavMeshBuilder {
public:
    // The world triangles of the enabled, non-trigger colliders without a body (static geometry)
    // on the mask's layers: under root (itself included), or in every loaded scene.
    static TriangleMesh CollectGeometry(LayerMask layers = Layers::kEverything, const GameObject* root = nullptr);
    // Null (logged) when nothing walkable came of it.
    static std::shared_ptr<NavMesh> Build(const TriangleMesh& geometry, const NavMeshBuildSettings& settings, Log& log);
};

}  // namespace vorn

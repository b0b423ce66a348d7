#pragma once
// Holds the mesh a MeshRenderer on the same object draws. The mesh is shared: several filters
// (every copy of a prop) may hold the same one.
#include <memory>

#include "engine/objects/Component.h"
#include "engine/render/Mesh.h"

namespace vorn {

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace vorn

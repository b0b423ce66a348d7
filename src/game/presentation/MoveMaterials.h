#pragma once
// Scrolls a material's main texture along one axis at a steady speed, by the game's scaled time.
#include <memory>

#include "engine/objects/Behaviour.h"
#include "engine/ui/Material.h"

namespace vorn {

class MoveMaterials final : public Behaviour {
public:
    enum class MaterialType { Standard = 0, LWRP = 1 };  // main texture "_MainTex" or "_BaseMap"
    enum class Axis { X = 0, Y = 1 };

    MaterialType materialType = MaterialType::Standard;
    std::shared_ptr<Material> Mat;
    Axis moveAxis = Axis::X;
    float Speed = 0;  // texture units per second

    void Update() override;
};

}  // namespace vorn

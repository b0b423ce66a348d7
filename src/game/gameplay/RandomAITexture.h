#pragma once
// Gives the shared opponent material one of the designer's textures at random on the first frame.
// The material is an asset: every object drawn with it changes, and the last opponent to start
// decides.
#include <memory>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/ui/Material.h"

namespace vorn {

class RandomAITexture final : public Behaviour {
public:
    std::shared_ptr<Material> mat;
    std::vector<std::shared_ptr<Texture>> texArr;

    void Start() override;
};

}  // namespace vorn

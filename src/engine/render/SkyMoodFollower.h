#pragma once
// Keeps the scene's fog, ambient light and sun in the mood of whatever skybox RenderSettings holds
// (see SkyMood): when the game swaps the sky, the rest of the look follows before the frame draws.
#include <memory>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class Light;
class Material;

class SkyMoodFollower final : public Behaviour {
public:
    Ref<Light> sun;  // the first directional light when empty

    void LateUpdate() override;

private:
    std::weak_ptr<Material> applied_;
    bool any_ = false;
};

}  // namespace vorn

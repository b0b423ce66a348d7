#pragma once
// One selectable vehicle of a gameplay scene.
#include <memory>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectTemplate.h"
#include "engine/ui/Sprite.h"

namespace vorn {

struct Gameplay_PlayerProps {
    ObjectTemplate player;  // the vehicle
    Ref<GameObject> playerControls;  // its on-screen driving controls
    std::vector<std::shared_ptr<Texture>> playerTextures;  // liveries; not applied here
};

}  // namespace vorn

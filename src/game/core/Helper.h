#pragma once
// Material helpers shared by the game.
#include <glm/glm.hpp>

namespace vorn {

class GameObject;

class Helper {
public:
    // Gives every material whose name contains "_Body", on the renderers of refObject and its
    // active descendants, the main colour refColor. Each renderer gets its own copies first, so
    // other objects sharing the material keep their colour. Other materials are left alone.
    static void SetColors(GameObject* refObject, const glm::vec4& refColor);
};

}  // namespace vorn

#include "game/core/Helper.h"

#include "engine/objects/GameObject.h"
#include "engine/render/Renderer.h"

namespace vorn {

void Helper::SetColors(GameObject* refObject, const glm::vec4& refColor) {
    if (!refObject) return;
    for (Renderer* renderer : refObject->GetComponentsInChildren<Renderer>()) {
        // Only the body slots are copied: a renderer's other materials stay shared.
        for (std::size_t i = 0; i < renderer->materials.size(); ++i) {
            const auto& slot = renderer->materials[i];
            if (!slot || slot->name.find("_Body") == std::string::npos) continue;
            if (auto own = renderer->ownMaterial(i)) own->color = refColor;
        }
    }
}

}  // namespace vorn

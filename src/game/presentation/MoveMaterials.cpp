#include "game/presentation/MoveMaterials.h"

#include "engine/time/Time.h"

namespace vorn {

void MoveMaterials::Update() {
    if (!Mat) return;
    const char* property = nullptr;
    switch (materialType) {
        case MaterialType::Standard: property = "_MainTex"; break;
        case MaterialType::LWRP: property = "_BaseMap"; break;
    }
    if (!property) return;
    // From the time since start rather than summed steps, so the offset never drifts.
    float offset = static_cast<float>(Time::time()) * Speed;
    switch (moveAxis) {
        case Axis::X: Mat->SetTextureOffset(property, glm::vec2(offset, 0)); break;
        case Axis::Y: Mat->SetTextureOffset(property, glm::vec2(0, offset)); break;
    }
}

}  // namespace vorn

// The static physics facade, layer names, and the small records' helpers.
#include "engine/physics/Physics.h"

#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vorn {

// ---- facade ---------------------------------------------------------------------------------

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    // The engine is looked up on each call and nothing is cached here, so the facade follows
    // whichever engine is current.
    return Engine::Current().physics().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    // The hit details are dropped; this overload only answers whether something was hit.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

glm::vec3 Physics::gravity() { return Engine::Current().physics().gravity(); }
void Physics::SetGravity(const glm::vec3& g) { Engine::Current().physics().SetGravity(g); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The world records the pair in both directions, so the order of a and b does not matter. A
    // layer out of range is logged and changes nothing.
    Engine::Current().physics().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return Engine::Current().physics().GetIgnoreLayerCollision(a, b);
}
void Physics::SyncTransforms() { Engine::Current().physics().SyncTransforms(); }

// ---- layers ---------------------------------------------------------------------------------

namespace {
constexpr int kFirstGameLayer = 8;
std::array<std::string, Layers::kCount>& LayerNames() {
    // Built on first use, so the table is ready even for a call made during static initialisation.
    // Layers not listed keep an empty name.
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n{};
        n[Layers::kDefault] = "Default";
        n[Layers::kTransparentFX] = "TransparentFX";
        n[Layers::kIgnoreRaycast] = "Ignore Raycast";
        n[Layers::kWater] = "Water";
        n[Layers::kUI] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match layer 3.
    if (name.empty()) return -1;
    auto& names = LayerNames();
    // The lowest layer wins when names repeat: with layer 9 also called "Water", the answer is
    // still 4.
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    // An out-of-range layer gives the same empty string as an unnamed one.
    if (layer < 0 || layer >= kCount) return "";
    return LayerNames()[static_cast<std::size_t>(layer)];
}

bool Layers::SetName(int layer, std::string_view name) {
    // Layers 0 to 7 are refused, including 3, 6 and 7, which have no name.
    if (layer < kFirstGameLayer || layer >= kCount) return false;
    LayerNames()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m = 0;
    // An unknown name becomes -1, for which Mask returns 0. "Water" and "UI" give 16 | 32 = 48,
    // with or without an unknown name beside them.
    for (auto n : names) m |= Mask(NameToLayer(n));
    return m;
}

// ---- records --------------------------------------------------------------------------------

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

Transform* RaycastHit::transform() const {
    // The body comes first, so for a collider on a child of its body this is not the transform of
    // gameObject().
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

bool Collision::CompareTag(std::string_view tag) const { return gameObject && gameObject->CompareTag(tag); }

}  // namespace vorn

#pragma once
// What a ray cast found. The pointers are valid for the frame of the cast; keep a Ref to hold on.
#include <glm/glm.hpp>

namespace vorn {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any

    GameObject* gameObject() const;  // the collider's object
    Transform* transform() const;  // the body's transform if it has one, else the collider's
};

}  // namespace vorn

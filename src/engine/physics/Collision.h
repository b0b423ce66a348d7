#pragma once
// A collision reported to OnCollisionEnter: the other side of the contact and where it touched.
// Built for the call only; the pointers are valid during it.
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace vorn {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0};
    glm::vec3 normal{0};  // from the other collider toward this one
    float separation = 0;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;  // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;  // the other body's transform, else the other collider's
    glm::vec3 relativeVelocity{0};  // other minus this, at the first contact
    glm::vec3 impulse{0};  // total impulse the solver applied in the step
    std::vector<ContactPoint> contacts;

    bool CompareTag(std::string_view tag) const;  // the other collider's object's tag
};

}  // namespace vorn

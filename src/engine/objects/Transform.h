#pragma once
// Position, rotation and scale of a GameObject, with its parent and ordered children.
//
// Axes: x right, y up, z forward. Rotations are quaternions; Euler angles are in degrees and
// applied z, then x, then y (roll, pitch, yaw), and read back in [0, 360). World values are derived
// from the parent chain and cached until something above changes.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/objects/Component.h"

namespace vorn {

enum class Space { World, Self };

class Transform final : public Component {
public:
    // Local form.
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World form.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 localToParentMatrix() const;  // the local position, rotation and scale as one matrix
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Child by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Rises with every change of any Transform's pose or parent, so that caches of world poses
    // (the physics world's) can skip a look when nothing moved.
    static std::uint64_t changeCount() { return changes_; }
    // Rises whenever this Transform's world pose or scale may have changed (its own change or one
    // above it). Read after localToWorldMatrix(): an unchanged stamp then means an unchanged pose.
    std::uint64_t poseStamp() const { return stamp_; }
    // The same count for watched Transforms only (the physics world watches its colliders' and
    // bodies'): a change above a watched Transform counts when the change reaches it, which it
    // does whenever the watched one was clean (its localToWorldMatrix() read since it last moved).
    static std::uint64_t watchedChangeCount() { return watchedChanges_; }
    void Watch() { watched_ = true; }
    // Rises only when this Transform's own local pose, scale or parent changes (not for a move
    // above it): a pose relative to an ancestor is unchanged while the stamps between kept still.
    std::uint64_t localStamp() const { return localStamp_; }
    // The newest localStamp() from this Transform up to `ancestor` (excluded); `reached` tells
    // whether the ancestor was above it (else the walk went to the top).
    std::uint64_t NewestLocalStampBelow(const Transform& ancestor, bool* reached = nullptr) const;

    // Euler conversions in the engine's convention, exposed for tests and tools.
    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1};
    mutable bool dirty_ = true;
    std::uint64_t stamp_ = 0;
    bool watched_ = false;
    std::uint64_t localStamp_ = 0;
    inline static std::uint64_t changes_ = 0;
    inline static std::uint64_t watchedChanges_ = 0;
};

}  // namespace vorn

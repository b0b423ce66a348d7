/*
 * Stores each transform's pose relative to its parent and derives the world values by walking up
 * the parent chain. World-space setters convert their argument into the parent's space and end in
 * the local setters, which store the value and call MarkDirty. That invalidates the cached
 * matrices below, and localToWorldMatrix rebuilds them on the next read. Change stamps come from
 * one counter shared by all transforms, so stamps of different transforms can be compared.
 * Hierarchy edits keep the parent pointer and the parent's child list in step.
 */
#include "engine/objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/objects/GameObject.h"
#include "engine/objects/World.h"

namespace vorn {

namespace {
// fmod keeps the sign, so -90 becomes 270. Results within 1e-4 of 360 snap to 0, so a rounding
// error such as -0.00001 reads as 0 and not as almost a full turn.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}
}  // namespace

// The rightmost factor acts first, so qy * qx * qz rolls, then pitches, then yaws. ToEuler relies
// on this same order.
glm::quat Transform::FromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // In this product the third column's y is -sin(x). Rounding can push it slightly past 1, where
    // asin would give NaN, hence the clamp.
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        z = 0;
        // Only yaw minus roll can be recovered when x is 90: (90, 30, 10) reads back as (90, 20,
        // 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
    // Copied after MarkDirty, which has just drawn the new stamp. Descendants get new pose stamps
    // from that call but keep their local ones.
    localStamp_ = stamp_;
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
    localStamp_ = stamp_;
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
    localStamp_ = stamp_;
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

glm::mat4 Transform::localToParentMatrix() const {
    return glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
        glm::scale(glm::mat4(1), localScale_);
}

std::uint64_t Transform::NewestLocalStampBelow(const Transform& ancestor, bool* reached) const {
    std::uint64_t newest = 0;
    const Transform* t = this;
    // Stops at the ancestor without counting it. If the ancestor is not above, t ends null and the
    // result covers the whole chain up to the root.
    for (; t && t != &ancestor; t = t->parent_) newest = std::max(newest, t->localStamp_);
    if (reached) *reached = t != nullptr;
    return newest;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        glm::mat4 local = localToParentMatrix();
        // The recursion cleans every ancestor before this one, which upholds the rule MarkDirty
        // depends on: a clean transform has only clean ancestors.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return glm::normalize(q);
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }

// Multiplies scales per axis and ignores rotations, so it is only approximate when a rotated child
// sits under a non-uniformly scaled parent.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(p, 1)));
}

void Transform::SetRotation(const glm::quat& q) {
    if (!parent_) {
        SetLocalRotation(q);
        return;
    }
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(glm::inverse(parent_->rotation()) * q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // Self turns delta by the world rotation but does not scale it, so its length stays in world
    // units.
    if (space == Space::Self)
        SetPosition(position() + rotation() * delta);
    else
        SetPosition(position() + delta);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat r = FromEuler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // With up almost parallel to the direction (within about 0.8°) the cross product below nearly
    // vanishes, so z stands in as up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // Build a basis whose z is the direction, y as close to up as possible.
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 realUp = glm::cross(dir, right);
    glm::mat3 basis(right, realUp, dir);
    SetRotation(glm::quat_cast(basis));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Leaves the local pose and the cached matrix untouched; SetParent recomputes the pose and marks
// it dirty afterwards.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    localStamp_ = ++changes_;
    ++GameObject::structureChanges_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A transform cannot become its own descendant.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;
    // World pose and active state must be read before detaching, since both depend on the old
    // parent.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();
    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        ++GameObject::structureChanges_;
    }
    if (worldPositionStays) {
        localPosition_ = wp;
        localRotation_ = wr;
        localScale_ = ws;
        if (parent_) {
            localPosition_ = glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(wp, 1));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            glm::vec3 ps = parent_->lossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's
            // scale is 0 keeps the world value, avoiding a division by zero.
            localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                    ps.z != 0 ? ws.z / ps.z : ws.z);
        }
    }
    MarkDirty();
    localStamp_ = stamp_;
    // Comes last so that the object sees the new parent link along with its earlier active state.
    gameObject().OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions after removal. Moving A to 3 in A, B, C leaves B, C, clamps to 2
    // and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    ++GameObject::structureChanges_;
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Takes the first child with a matching name at each level and never backtracks to a later one of
// the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::MarkDirty() {
    // Stamped before the early return, so a second move of an already dirty transform is still
    // noticed.
    stamp_ = ++changes_;
    if (watched_) ++watchedChanges_;
    // A dirty transform's descendants are all dirty already: a clean child implies a clean parent.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

}  // namespace vorn

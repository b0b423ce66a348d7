#pragma once
// Conversions between the engine's glm values and Bullet's. Internal to the physics, vehicle and
// benchmark code; game code never sees Bullet types.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vorn {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeBtTransform(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace vorn

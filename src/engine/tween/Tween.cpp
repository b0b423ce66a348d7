/*
 * Passes each static call on to the Tweens manager of the engine that is current at that moment
 * and returns its result unchanged. Nothing is checked, logged or stored here: null objects, bad
 * durations and bad targets are dealt with by the manager. The starting calls return a TweenHandle
 * for further settings, while the others look up or stop tweens by object. Object references,
 * point lists and callbacks arrive by value and are moved along, so a caller's own copy is left
 * alone.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/Engine.h"

namespace vorn {

namespace {
// Looked up on every call rather than kept, so a call reaches whichever engine is current then.
Tweens& Current() { return Engine::Current().tweens; }
}  // namespace

TweenHandle Tween::Move(Ref<GameObject> object, const glm::vec3& to, double seconds) {
    return Current().Move(std::move(object), to, seconds);
}
TweenHandle Tween::MoveLocal(Ref<GameObject> object, const glm::vec3& to, double seconds) {
    return Current().MoveLocal(std::move(object), to, seconds);
}
// The three one-axis calls share MoveLocalAxis and differ only in the axis. The other two
// components are left to whatever else moves the object, so an X and a Y tween can run together.
TweenHandle Tween::MoveLocalX(Ref<GameObject> object, float to, double seconds) {
    return Current().MoveLocalAxis(std::move(object), TweenAxis::X, to, seconds);
}
TweenHandle Tween::MoveLocalY(Ref<GameObject> object, float to, double seconds) {
    return Current().MoveLocalAxis(std::move(object), TweenAxis::Y, to, seconds);
}
TweenHandle Tween::MoveLocalZ(Ref<GameObject> object, float to, double seconds) {
    return Current().MoveLocalAxis(std::move(object), TweenAxis::Z, to, seconds);
}
TweenHandle Tween::MovePath(Ref<GameObject> object, std::vector<glm::vec3> points, double seconds) {
    return Current().MovePath(std::move(object), std::move(points), seconds);
}
TweenHandle Tween::Rotate(Ref<GameObject> object, const glm::vec3& eulerDegrees, double seconds) {
    return Current().Rotate(std::move(object), eulerDegrees, seconds);
}
TweenHandle Tween::RotateLocal(Ref<GameObject> object, const glm::vec3& eulerDegrees, double seconds) {
    return Current().RotateLocal(std::move(object), eulerDegrees, seconds);
}
TweenHandle Tween::Scale(Ref<GameObject> object, const glm::vec3& to, double seconds) {
    return Current().Scale(std::move(object), to, seconds);
}
TweenHandle Tween::PunchPosition(Ref<GameObject> object, const glm::vec3& amount, double seconds, int oscillations) {
    return Current().PunchPosition(std::move(object), amount, seconds, oscillations);
}
TweenHandle Tween::PunchScale(Ref<GameObject> object, const glm::vec3& amount, double seconds, int oscillations) {
    return Current().PunchScale(std::move(object), amount, seconds, oscillations);
}
TweenHandle Tween::PunchRotation(Ref<GameObject> object, const glm::vec3& degrees, double seconds, int oscillations) {
    return Current().PunchRotation(std::move(object), degrees, seconds, oscillations);
}
TweenHandle Tween::ShakePosition(Ref<GameObject> object, const glm::vec3& amount, double seconds, std::uint32_t seed,
                                 float shakesPerSecond) {
    return Current().ShakePosition(std::move(object), amount, seconds, seed, shakesPerSecond);
}
TweenHandle Tween::ShakeRotation(Ref<GameObject> object, const glm::vec3& degrees, double seconds, std::uint32_t seed,
                                 float shakesPerSecond) {
    return Current().ShakeRotation(std::move(object), degrees, seconds, seed, shakesPerSecond);
}
// With no object to tie it to, this tween is out of reach of the object-based Cancel and Find
// below; keep the handle to stop it early.
TweenHandle Tween::Value(float from, float to, double seconds, std::function<void(float)> onUpdate) {
    return Current().Value(from, to, seconds, std::move(onUpdate));
}
TweenHandle Tween::Value(Ref<GameObject> object, float from, float to, double seconds,
                         std::function<void(float)> onUpdate) {
    return Current().Value(std::move(object), from, to, seconds, std::move(onUpdate));
}

// The object pointer serves only as a key to compare with; null matches no tween and gives 0.
int Tween::Cancel(const GameObject* object) { return Current().Cancel(object); }
int Tween::Cancel(const GameObject* object, TweenKind kind) { return Current().Cancel(object, kind); }
std::vector<TweenHandle> Tween::Find(const GameObject* object) { return Current().Find(object); }
std::vector<TweenHandle> Tween::Find(const GameObject* object, TweenKind kind) { return Current().Find(object, kind); }
bool Tween::IsTweening(const GameObject* object) { return Current().IsTweening(object); }
bool Tween::IsTweening(const GameObject* object, TweenKind kind) { return Current().IsTweening(object, kind); }

}  // namespace vorn

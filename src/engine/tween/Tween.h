/*
 * Offers game code a static, stateless front for starting, finding and cancelling tweens. A
 * starting call returns a TweenHandle, on which ease, delay, looping and callbacks are then
 * chained. A refused request, such as one with a null object, gives a handle that is not running,
 * and chaining on it has no effect.
 */
#pragma once
// Tween: the game's shorthand for the running engine's Tweens (Engine::Current().tweens).
// Every call behaves exactly as the manager's operation of the same name; see Tweens.h.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Tweens.h"

namespace vorn {

class Tween {
public:
    // There is nothing to hold in an instance, so making one is ruled out.
    Tween() = delete;

    static TweenHandle Move(Ref<GameObject> object, const glm::vec3& to, double seconds);
    static TweenHandle MoveLocal(Ref<GameObject> object, const glm::vec3& to, double seconds);
    static TweenHandle MoveLocalX(Ref<GameObject> object, float to, double seconds);
    static TweenHandle MoveLocalY(Ref<GameObject> object, float to, double seconds);
    static TweenHandle MoveLocalZ(Ref<GameObject> object, float to, double seconds);
    static TweenHandle MovePath(Ref<GameObject> object, std::vector<glm::vec3> points, double seconds);
    static TweenHandle Rotate(Ref<GameObject> object, const glm::vec3& eulerDegrees, double seconds);
    static TweenHandle RotateLocal(Ref<GameObject> object, const glm::vec3& eulerDegrees, double seconds);
    static TweenHandle Scale(Ref<GameObject> object, const glm::vec3& to, double seconds);
    // Values of oscillations below 1 are raised to 1 with a warning.
    static TweenHandle PunchPosition(Ref<GameObject> object, const glm::vec3& amount, double seconds,
                                     int oscillations = 3);
    static TweenHandle PunchScale(Ref<GameObject> object, const glm::vec3& amount, double seconds,
                                  int oscillations = 3);
    static TweenHandle PunchRotation(Ref<GameObject> object, const glm::vec3& degrees, double seconds,
                                     int oscillations = 3);
    // Shakes with equal seed, duration and rate follow the same pattern, so objects that should
    // shake differently need different seeds.
    static TweenHandle ShakePosition(Ref<GameObject> object, const glm::vec3& amount, double seconds,
                                     std::uint32_t seed = 0, float shakesPerSecond = 20);
    static TweenHandle ShakeRotation(Ref<GameObject> object, const glm::vec3& degrees, double seconds,
                                     std::uint32_t seed = 0, float shakesPerSecond = 20);
    static TweenHandle Value(float from, float to, double seconds, std::function<void(float)> onUpdate);
    // The object only bounds the tween's lifetime and makes it findable; its transform is not
    // touched.
    static TweenHandle Value(Ref<GameObject> object, float from, float to, double seconds,
                             std::function<void(float)> onUpdate);

    // Returns how many tweens were cancelled. Their completion callbacks do not run.
    static int Cancel(const GameObject* object);
    static int Cancel(const GameObject* object, TweenKind kind);
    static std::vector<TweenHandle> Find(const GameObject* object);
    static std::vector<TweenHandle> Find(const GameObject* object, TweenKind kind);
    static bool IsTweening(const GameObject* object);
    static bool IsTweening(const GameObject* object, TweenKind kind);
};

}  // namespace vorn

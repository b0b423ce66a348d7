#pragma once
// Moves a level prop on a fixed cycle: a platform sliding to and fro across the road, or an arm
// swinging about its pivot. Its own timed routine sets the pose once per physics step, from the
// number of steps since the prop started (the level's clock), never from frame time: the same
// level run again, or a replay re-simulated, meets the prop in the same place at the same step.
// The object carries a kinematic Rigidbody, so what is in its way is shoved with the velocity of
// the move; a sliding platform also carries the cars whose wheels stand on it.
//
// The motion eases like a pendulum: offset = amplitude · sin(2π · (t / period + phase)).
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/objects/Behaviour.h"

namespace vorn {

class Rigidbody;

enum class LevelMotion { Slide, Swing };

class LevelMover final : public Behaviour {
public:
    LevelMotion motion = LevelMotion::Slide;
    glm::vec3 origin{0};  // world pose at the middle of the cycle (a swing's pivot)
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 axis{1, 0, 0};  // slide: world direction of travel; swing: world axis it turns about
    float amplitude = 0;  // slide: units to either side; swing: degrees to either side
    float period = 4;  // seconds of physics time per full back-and-forth
    float phase = 0;  // 0..1: where in the cycle the prop starts

    // The pose `seconds` of physics time into the cycle.
    void PoseAt(double seconds, glm::vec3& position, glm::quat& rot) const;
    std::uint64_t steps() const { return steps_; }

    // Back to the start of the cycle and placed there (after the fields are set).
    void Restart();
    void Start() override;

private:
    Routine Move();
    void Place(bool moveBody);
    void Carry(Rigidbody& body, const glm::vec3& by);

    std::uint64_t steps_ = 0;
};

}  // namespace vorn

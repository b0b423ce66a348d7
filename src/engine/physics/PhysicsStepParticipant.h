#pragma once
// Something the physics world calls around each Bullet step (the vehicles): after the step hooks
// of the behaviours and before Bullet integrates, then after it. Participants register with the
// world while they are enabled and must unregister before they go.
namespace vorn {

class PhysicsStepParticipant {
public:
    virtual ~PhysicsStepParticipant() = default;
    virtual void BeforePhysicsStep(float dt) = 0;
    virtual void AfterPhysicsStep(float dt) = 0;
};

}  // namespace vorn

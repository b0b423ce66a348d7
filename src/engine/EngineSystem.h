#pragma once
// A part of the engine that joins the frame loop at fixed points (Engine.h gives their order).
// Systems are owned by whoever adds them and must be removed before they go.

namespace vorn {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput() {}
    virtual void FixedStep(double /*dt*/) {}  // after the FixedUpdate hooks of a step
    virtual void AfterUpdate(double /*dt*/) {}  // after routines and tweens, before LateUpdate
    virtual void Render() {}
    virtual void EndFrame() {}  // after destruction; the last thing in a frame
};

}  // namespace vorn

#pragma once
// The chase camera: a rig that follows a vehicle from behind and above.
//
//   <rig>         ChaseCamera: placed behind the car each frame, looking at it
//     Pivot       the pivot switch moves this (dramatic angles), eased over pivotSwitchTime
//       Camera    the Camera component (tagged "MainCamera"): switch it off to cut away
//
// The follow keeps the road ahead in view: the camera rides high behind the car and aims at a
// point ahead of it, so the car sits low in the frame and the road beyond it shows above the
// roof. The heading follows the car's with a lag, the camera tilts with slopes only while the
// wheels are down, and in the air it holds the last heading instead of spinning with the car. It
// pulls in before walls (at once, easing back out), widens its view with speed (unless the field
// of view is fixed), orbits while the player drags the touch-drag area (or AutoRotate is called),
// and swings back behind the car once it drives on. While the vehicles are halted
// (VehicleSettings) it stands still. A target that jumps far (a respawn) is met at once, and so is
// the car whenever the camera comes back on (the hand-over after an intro, the end of a cut-away):
// from behind, looking along the road. Every follow eases by a time constant on the scaled clock,
// as the car moves; the pivot swing and the orbit's return run on the real clock.
//
// On a road that leans far from level (a loop, a wall) the view turns with the road instead: the
// camera's up becomes the car's, and it rides above the way the car came, so that inside a loop
// it stays on the road's open side rather than behind the road curving up over the car. It eases
// into that frame as the road tilts and back to the level chase once the car is level again.
#include <deque>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "engine/physics/Layers.h"

namespace vorn {

class Camera;
class TouchDragArea;
class VehicleController;

class ChaseCamera final : public Behaviour {
public:
    Ref<VehicleController> playerCar;  // empty: the active player vehicle
    float distance = 7.0f;
    float height = 3.5f;
    float lookHeight = 1.2f;
    float lookAhead = 6.0f;  // units ahead of the car the view aims at
    float followSmoothTime = 0.1f;  // seconds
    float headingSmoothTime = 0.3f;  // seconds; doubled in the air
    float slopeTilt = 0.25f;  // of the car's pitch the camera follows on the ground; more drops
        // it behind the car up a ramp, where the car hides the lip
    float minFieldOfView = 55;
    float maxFieldOfView = 72;  // at the car's top speed
    bool useFixedFieldOfView = false;
    float fixedFieldOfView = 60;
    float orbitAngleOffset = 0;  // degrees the view turns clockwise round the car (at 90 it looks
        // across the car from its left); drags and auto-rotation
    float orbitPitch = 0;  // degrees above the normal view, from drags
    float orbitReturnDelay = 1.5f;  // seconds untouched before it swings back behind
    float orbitReturnSpeed = 90;  // degrees per second, while the car drives
    float dragSensitivity = 0.25f;  // degrees per UI pixel
    float pivotSwitchTime = 0.35f;  // real seconds to swing to a new pivot; 0 at once
    // Degrees the car's up leans off the vertical at which the view starts turning with the road,
    // and at which it has turned all the way; the banks and ramps of an ordinary road stay below.
    float roadFrameFrom = 35;
    float roadFrameFull = 60;
    float roadFrameTime = 0.25f;  // seconds to ease into or out of the road's frame
    bool avoidObstacles = true;
    LayerMask obstacleLayers = Layers::kDefaultRaycastLayers;
    Ref<TouchDragArea> dragArea;

    Camera* camera() const;
    Transform* pivot() const;
    VehicleController* target() const;

    // The pivot switch: the pivot's local pose; zero and identity restore the normal view.
    void SetPivot(const glm::vec3& localPosition, const glm::quat& localRotation);
    void ResetPivot() { SetPivot(glm::vec3(0), glm::quat(1, 0, 0, 0)); }
    // Orbits around the car at `speed` degrees per second, for this frame.
    void AutoRotate(float speed);
    // Jumps to the follow pose at once.
    void SnapToTarget();

    void Awake() override;
    void LateUpdate() override;

private:
    glm::vec3 DesiredPosition(const VehicleController& car, float& fov) const;
    void Place(const glm::vec3& position, const VehicleController& car, float dt);
    glm::vec3 LookPoint(const VehicleController& car) const;
    // The road-frame follow: where the car was `back` units ago along its way, and its up there.
    void Remember(const glm::vec3& position, const glm::vec3& up);
    glm::vec3 Behind(float back, const glm::vec3& carPosition, const glm::vec3& carForward, glm::vec3& upThere) const;
    void UpdateRoadFrame(const glm::vec3& carUp, bool onWheels, float dt);

    struct TrailSample {
        glm::vec3 position;
        glm::vec3 up;
    };

    Ref<Transform> pivot_;
    Ref<Camera> camera_;
    bool placed_ = false;
    glm::vec3 position_{0};
    glm::vec3 velocity_{0};
    glm::vec3 lastTarget_{0};
    float yaw_ = 0;
    float yawVelocity_ = 0;
    float tilt_ = 0;
    float pull_ = -1;  // how far the camera stands from the look point after a wall; −1: free
    bool viewing_ = false;  // the camera component was on last frame
    float idle_ = 0;  // seconds since the last drag or auto-rotation
    bool rotatedThisFrame_ = false;
    glm::vec3 pivotFromPosition_{0}, pivotToPosition_{0};
    glm::quat pivotFromRotation_{1, 0, 0, 0}, pivotToRotation_{1, 0, 0, 0};
    float pivotBlend_ = 1;
    std::deque<TrailSample> trail_;  // newest first, a sample every little way
    float roadFrame_ = 0;  // 0: the level chase; 1: turned with the road
    glm::vec3 carUp_{0, 1, 0};  // the car's up, eased
    glm::vec3 up_{0, 1, 0};  // the camera's up: the vertical turned towards carUp_ by roadFrame_
    glm::vec3 tiltAxis_{1, 0, 0};  // the last axis the vertical turned about
    float airborne_ = 0;  // seconds since the wheels were last down
};

}  // namespace vorn

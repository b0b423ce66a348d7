#pragma once
// A trigger zone over a jump: when the player's car enters it, time slows down, the chase camera
// swings to one of the designer's pivot poses (or cuts to a side camera that watches the car) and
// a voice-over plays with its caption. After resetTime of scaled time (10 s of real time at the
// default slow motion) the view and the time scale come back, and the zone is ready again.
//
// The side camera shows the car side-on, which hides the road ahead: it is cut to only while the
// car flies (the driver can do nothing about the road then), and the chase camera comes back as
// soon as a wheel touches down.
//
// The reset waits in scaled time, so a pause holds it; resuming the game sets the time scale to 1,
// not back to the slow motion. The routine belongs to this behaviour.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace vorn {

class ChaseCamera;
class Vorn_GameController;

class CameraAngleChanger final : public Behaviour {
public:
    static constexpr int kMaxVoiceOvers = 3;  // the captions there are

    // Designer-set.
    Ref<GameObject> sideCamera;
    std::vector<Ref<Transform>> cameraPositionsToReach;  // local pivot poses; at least one
    float resetTime = 2;  // scaled seconds
    float slowDownTimeScale = 0.2f;
    bool stopFollowing = false;
    std::vector<std::shared_ptr<AudioClip>> voiceOvers;  // at most three

    // Set by code.
    Ref<ChaseCamera> playerCamera;
    Ref<Vorn_GameController> gameController;
    bool canDetect = true;
    int randomIndex = 0;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void LateUpdate() override;

    void ResetCamera();

private:
    Routine ResetAfter(double seconds);
    void SetFollowing(bool on);
    bool cutAway_ = false;  // the side camera is showing
};

}  // namespace vorn

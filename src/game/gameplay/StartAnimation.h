#pragma once
// The intro of a gameplay scene: a cut sequence of designer-placed cameras with sounds before the
// player gets the controls. An animation timeline on the same object calls the public operations
// at their times (StartAnim, one SwitchCamera per cut, PlaySound for the count, EnableCameras for
// the hand-over); a control may skip the rest by calling EnableCameras. In the race mode it also
// places one opponent per spawn point, held at the start (can-control cleared) until the
// hand-over releases them together with the player.
//
// The sound after each cut waits in scaled time (a pause holds it). The routine belongs to this
// behaviour: the hand-over deactivates the intro object, which ends it.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectTemplate.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"

namespace vorn {

class StartAnimation final : public Behaviour {
public:
    static constexpr int kRaceMode = 3;

    // Designer-set.
    Ref<Camera> _MainCam;  // the chase camera, off during the intro
    Ref<GameObject> VehicleControls;  // the on-screen driving controls, hidden until the hand-over
    std::vector<Ref<AudioSource>> _Sounds;
    std::vector<Ref<GameObject>> _AnimCams;  // in cut order
    std::vector<ObjectTemplate> aiPrefabs;
    std::vector<Ref<Transform>> aiSpawnPoints;  // same index as aiPrefabs
    double soundDelay = 0.5;  // scaled seconds from a cut to its sound
    bool isRaceStart = false;

    // Set by code.
    int soundCount = 0;
    int camCount = -1;
    std::vector<Ref<GameObject>> aiCars;

    void Start() override;

    void InitializeGame();
    void StartAnim();
    void SwitchCamera();
    void PlaySound();
    void EnableCameras();

private:
    Routine PlayNow();
    void CreateOpponents();
};

}  // namespace vorn

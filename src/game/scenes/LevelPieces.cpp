/*
 * Builds the gameplay objects that go with a road: trigger zones, route and spawn markers, and the
 * finish sequence. Each function creates named objects under the parent it is given, adds the
 * component that does the work and wires its references, so the result is ready when it returns.
 * Zones share TriggerVolume, and the extra cameras share ShotCamera, which leaves them inactive
 * until something switches to them. Headings pass through Yaw, so every piece turns the same way
 * for the same number of degrees.
 */
#include "game/scenes/LevelPieces.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationTimeline.h"
#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/gameplay/AIBrakeZone.h"
#include "game/gameplay/AIWaypointsContainer.h"
#include "game/gameplay/CameraAngleChanger.h"
#include "game/scenes/ContentSounds.h"
#include "game/gameplay/FinishAnimation.h"

namespace vorn::LevelPieces {

namespace {

// Yaw(90) turns forward (0, 0, 1) into (1, 0, 0), and right (1, 0, 0) into (0, 0, -1).
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// The box takes the full size in the object's own axes, so after the turn by the heading its x
// lies across the road and its z along it.
GameObject& TriggerVolume(const std::string& name, Transform* parent, const glm::vec3& center, const glm::vec3& size,
                          float heading) {
    GameObject& o = GameObject::Create(name, parent);
    o.transform().SetPositionAndRotation(center, Yaw(heading));
    auto* box = o.AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return o;
}

// An inactive camera object at `at` looking at `target`, drawn over the chase camera.
GameObject& ShotCamera(const std::string& name, Transform* parent, const glm::vec3& at, const glm::vec3& target) {
    GameObject& o = GameObject::Create(name, parent);
    o.transform().SetPosition(at);
    o.transform().LookAt(target);
    o.AddComponent<Camera>()->depth = 1;
    o.SetActive(false);
    return o;
}

}  // namespace

// Child i and list entry i both come from points[i], so the driving order is the order of the
// input. No points give a container with an empty list.
AIWaypointsContainer& Waypoints(Transform* parent, const std::vector<glm::vec3>& points) {
    GameObject& o = GameObject::Create("AIWaypointsContainer", parent);
    auto* c = o.AddComponent<AIWaypointsContainer>();
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject& w = GameObject::Create("Waypoint_" + std::to_string(i), &o.transform());
        w.transform().SetPosition(points[i]);
        c->waypoints.emplace_back(&w.transform());
    }
    return *c;
}

GameObject& BrakeZone(Transform* parent, const glm::vec3& center, const glm::vec3& size, float heading,
                      float targetSpeed) {
    GameObject& o = TriggerVolume("AIBrakeZone", parent, center, size, heading);
    o.AddComponent<AIBrakeZone>()->targetSpeed = targetSpeed;
    return o;
}

// The index becomes part of the name, so two points with the same index under one parent would
// share a name.
GameObject& SpawnPoint(Transform* parent, int index, const glm::vec3& at, float heading) {
    GameObject& o = GameObject::Create(kSpawnPointPrefix + std::to_string(index), parent);
    o.transform().SetPositionAndRotation(at, Yaw(heading));
    return o;
}

std::vector<std::shared_ptr<AudioClip>> VoiceOvers() {
    return {ContentSounds::Clip("voice_amazing"), ContentSounds::Clip("voice_impressive"),
            ContentSounds::Clip("voice_rock_on")};
}

CameraAngleChanger& CameraAngleZone(Transform* parent, const glm::vec3& center, const glm::vec3& size, float heading,
                                    bool stopFollowing, std::vector<std::shared_ptr<AudioClip>> voiceOvers) {
    GameObject& o = TriggerVolume("CameraAngleChanger", parent, center, size, heading);
    auto* zone = o.AddComponent<CameraAngleChanger>();
    zone->stopFollowing = stopFollowing;
    zone->voiceOvers = std::move(voiceOvers);
    // Pivot poses, local to the chase camera rig: beside and above the car, turned a little
    // toward it, so that the flight looks grand while the road ahead stays in view over the car.
    struct Pose {
        glm::vec3 position;
        glm::vec3 euler;
    };
    // The yaw is opposite in sign to the side offset: 2.5 to the right turns 8 degrees left, and
    // 2.5 to the left turns 8 degrees right.
    const Pose poses[] = {{{2.5f, 0.5f, -1.0f}, {0, -8, 0}}, {{-2.5f, 1.0f, -1.5f}, {2, 8, 0}}};
    for (std::size_t i = 0; i < std::size(poses); ++i) {
        GameObject& p = GameObject::Create("CameraPosition_" + std::to_string(i), &o.transform());
        p.transform().SetLocalPosition(poses[i].position);
        p.transform().SetLocalRotation(Transform::FromEuler(poses[i].euler));
        zone->cameraPositionsToReach.emplace_back(&p.transform());
    }
    // The side camera stands 14 units to the right of the zone and 3 above its centre. With
    // heading 0 and centre (0, 10, 50) that is (14, 13, 50), looking back at the centre.
    glm::vec3 right = Yaw(heading) * glm::vec3(1, 0, 0);
    GameObject& side = ShotCamera("sideCamera", &o.transform(), center + right * 14.0f + glm::vec3(0, 3, 0), center);
    zone->sideCamera = &side;
    return *zone;
}

FinishAnimation& FinishSequence(GameObject& finish, const glm::vec3& display, float heading) {
    GameObject& root = GameObject::Create("FinishSequence", &finish.transform());
    // Switched off before any component is added, so the timeline below, which plays on enable,
    // can't start while the sequence is still being built.
    root.SetActive(false);
    auto* anim = root.AddComponent<FinishAnimation>();

    // The car is shown 1.35 above its display pose: the pose sits that much under the road.
    GameObject& stand = GameObject::Create("CarDisplay", &root.transform());
    // The stand drops by 0.05 less than the display height, so the car comes to rest that little
    // bit above the display point.
    stand.transform().SetPositionAndRotation(display - glm::vec3(0, FinishAnimation::kDisplayHeight - 0.05f, 0),
                                             Yaw(heading));
    GameObject& point = GameObject::Create("carPoint", &stand.transform());
    point.transform().SetLocalPosition(glm::vec3(0));
    anim->carPoint = &point.transform();

    glm::quat q = Yaw(heading);
    // The shots are laid out in the car's own frame, forward, right and up, so they keep their
    // framing at any heading.
    glm::vec3 f = q * glm::vec3(0, 0, 1), r = q * glm::vec3(1, 0, 0), up(0, 1, 0);
    glm::vec3 car = display + up * 0.8f;

    GameObject& driver = GameObject::Create("carDriver", &root.transform());
    // The driver stands 2.2 to the car's right and is turned 90 degrees left of its heading, which
    // faces the car. At heading 0 that is x + 2.2, looking along -x.
    driver.transform().SetPositionAndRotation(display + r * 2.2f, Yaw(heading - 90));
    GameObject& figure = GameObject::Create("DriverFigure", &driver.transform());
    auto* pose = figure.AddComponent<Animator>();
    pose->states = {"Idle", "Cheer", "Sulk"};
    pose->transitions = {{"", "Cheer", "IsWin"}, {"", "Sulk", "IsDefeat"}};
    driver.SetActive(false);
    anim->carDriver = &driver;

    // The sequence's own controller: which of the two the finish chose.
    auto* sequence = root.AddComponent<Animator>();
    sequence->states = {"Waiting", "Victory", "Defeat"};
    // Both transitions start from Waiting and none leaves Victory or Defeat, so the first result
    // taken stands.
    sequence->transitions = {{"Waiting", "Victory", "IsWin"}, {"Waiting", "Defeat", "IsDefeat"}};

    // With display at the origin and heading 0, the car's aim point is (0, 0.8, 0) and the first
    // camera stands at (2, 1.4, 6), ahead of the car and a little to its right.
    anim->victoryCams = {&ShotCamera("VictoryCam_0", &root.transform(), car + f * 6.0f + r * 2.0f + up * 0.6f, car),
                         &ShotCamera("VictoryCam_1", &root.transform(), car + r * 5.0f + up * 1.5f, car + r * 1.5f),
                         &ShotCamera("VictoryCam_2", &root.transform(), car - f * 6.0f + up * 5.0f - r * 4.0f, car)};
    anim->defeatCams = {&ShotCamera("DefeatCam_0", &root.transform(), car + f * 3.5f + up * 0.2f, car + up * 0.8f),
                        &ShotCamera("DefeatCam_1", &root.transform(), car + up * 14.0f - f * 4.0f, car)};

    auto* timeline = root.AddComponent<AnimationTimeline>();
    timeline->playOnEnable = true;
    // The events hold a Ref and test it, so a cut that falls due after the component is gone does
    // nothing.
    Ref<FinishAnimation> self(anim);
    for (double t : kFinishCutTimes)
        timeline->events.push_back({t, "SwitchCamera", [self] {
                                        if (self) self->SwitchCamera();
                                    }});
    // The length must reach past the last cut or that cut would not play: 3.2 + 0.5 gives 3.7
    // seconds.
    timeline->length = kFinishCutTimes[std::size(kFinishCutTimes) - 1] + 0.5;
    return *anim;
}

}  // namespace vorn::LevelPieces

/*
 * Builds the two camera set-ups of a gameplay scene and wires them together. ChaseRig has to run
 * first, since Intro takes its rig and looks up the camera inside it. Intro then makes the cut
 * cameras, sounds, caption and skip button, and lays their use out as timed events: the events
 * call StartAnimation for cuts and sounds, and IntroCue for the count and the hand-over to
 * driving.
 */
#include "game/scenes/GameplayCameras.h"

#include <string>

#include "engine/anim/AnimationTimeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/TouchDragArea.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/gameplay/CamRotation.h"
#include "game/gameplay/StartAnimation.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/ContentSounds.h"
#include "game/scenes/IntroCue.h"
#include "game/scenes/OpponentCars.h"
#include "game/scenes/SceneUi.h"

namespace vorn::GameplayCameras {

ChaseCamera& ChaseRig(Transform* canvas) {
    // The rig's parts are made here, not on its Awake, so that the intro can hold the camera.
    GameObject& rig = GameObject::Create("Main Camera");
    // Three levels, rig, pivot and camera: the ChaseCamera sits on the top object and the Camera
    // on the lowest, so code holding the rig has to search its children for the view.
    GameObject& pivot = GameObject::Create("Pivot", &rig.transform());
    GameObject& view = GameObject::Create("Camera", &pivot.transform());
    view.tag = Camera::kMainCameraTag;
    view.AddComponent<Camera>();
    auto* chase = rig.AddComponent<ChaseCamera>();
    GameObject& drag = SceneUi::Rect("mobileUIDrag", canvas);
    auto* area = drag.AddComponent<TouchDragArea>();
    chase->dragArea = area;
    // The auto-orbit is switched off while driving: turning on its own, the view would leave the
    // road. A designer may switch it on for a showcase.
    auto* orbit = drag.AddComponent<CamRotation>();
    orbit->cC_Camera = chase;
    orbit->SetEnabled(false);
    return *chase;
}

IntroCue& Intro(Vorn_GameController& gc, ChaseCamera& chase, Transform* canvas, Transform* sounds) {
    GameObject& go = GameObject::Create("StartAnimation");
    // Switched off before any component is added, because the timeline below plays on enable and
    // would otherwise start while the scene is still being built.
    go.SetActive(false);
    auto* anim = go.AddComponent<StartAnimation>();
    anim->_MainCam = chase.GetComponentInChildren<Camera>(true);
    for (int i = 0; i < 4; ++i) {
        GameObject& cam = GameObject::Create("IntroCam_" + std::to_string(i), &go.transform());
        cam.AddComponent<Camera>()->depth = 1;
        cam.SetActive(false);
        anim->_AnimCams.emplace_back(&cam);
    }
    // Cue order: the sting, a swish after each cut, the count and the go. Outside the intro
    // object, so that the hand-over does not cut the last one short.
    struct Cue {
        const char* name;
        const char* clip;
    };
    // The nine entries match the nine timeline events one for one: the start, four cuts, three
    // counts and the go. Adding a cut or count time without a sound at the same place here shifts
    // every later cue.
    static const Cue kSounds[] = {
        {"introSting", "nitro_start"},     {"cutSwish_0", "select"},          {"cutSwish_1", "select"},
        {"cutSwish_2", "select"},          {"cutSwish_3", "select"},          {"countBeep_3", "countdown_beep"},
        {"countBeep_2", "countdown_beep"}, {"countBeep_1", "countdown_beep"}, {"goBeep", "countdown_go"}};
    for (const Cue& cue : kSounds) {
        auto* s = GameObject::Create(cue.name, sounds).AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = ContentSounds::Clip(cue.clip);
        anim->_Sounds.emplace_back(s);
    }
    for (int n = 0; n < OpponentCars::kCount; ++n) anim->aiPrefabs.push_back(OpponentCars::Template(n));

    // A separate object, not a child of the inactive intro object, so it stays active while the
    // intro waits to be started.
    GameObject& cueObject = GameObject::Create("IntroCue");
    auto* cue = cueObject.AddComponent<IntroCue>();
    cue->controller = &gc;
    cue->intro = anim;
    // The callbacks below hold these references and test them before each call, so an event or a
    // press that comes after either component is gone does nothing.
    Ref<IntroCue> self(cue);
    Ref<StartAnimation> intro(anim);
    Text* count = SceneUi::Label("introCount", canvas, "", 120, {400, 160}, {0, 60});
    count->gameObject().SetActive(false);
    cue->countText = count;
    Button* skip = SceneUi::BoundButton("EnableCameras", canvas, "SKIP",
                                        [self] {
                                            if (self) self->Skip();
                                        },
                                        {200, 60}, {540, -320});
    skip->gameObject().SetActive(false);
    cue->skipButton = &skip->gameObject();

    auto* timeline = go.AddComponent<AnimationTimeline>();
    timeline->playOnEnable = true;
    timeline->events.push_back({0.0, "StartAnim", [intro] {
                                    if (intro) intro->StartAnim();
                                }});
    // The first cut is at 0.0, the same time as StartAnim, which is therefore pushed ahead of it.
    for (double t : kCutTimes)
        timeline->events.push_back({t, "SwitchCamera", [intro] {
                                        if (intro) intro->SwitchCamera();
                                    }});
    static const char* kCount[] = {"3", "2", "1"};
    // Captions and times pair by index, so i = 0 gives "Count3" at 5.5 s; a fourth time would read
    // past the end of kCount. The lambda may keep the bare caption pointer because string literals
    // live as long as the program.
    for (std::size_t i = 0; i < std::size(kCountTimes); ++i) {
        const char* caption = kCount[i];
        timeline->events.push_back({kCountTimes[i], std::string("Count") + caption, [intro, self, caption] {
                                        if (intro) intro->PlaySound();
                                        if (self) self->Count(caption);
                                    }});
    }
    timeline->events.push_back({kGoTime, "EnableCameras", [intro, self] {
                                    if (intro) intro->PlaySound();
                                    if (self) self->HandOver();
                                }});
    // The timeline ends exactly on its last event, the hand-over at 8.5 s, one second after the
    // "1".
    timeline->length = kGoTime;
    return *cue;
}

}  // namespace vorn::GameplayCameras

/*
 * Holds the start of a run until a car exists, prepares and activates the intro, and ends it
 * through HandOver, which takes effect once. What the intro wants shown is kept in two flags, and
 * Apply combines them with the pause state, on each change and again every frame from Update. Cue
 * sets started_ just before it activates the intro, and Skip does nothing until then. A HandOver
 * that comes during Cue's wait makes Cue return without activating anything.
 */
#include "game/scenes/IntroCue.h"

#include <string>

#include "engine/time/Time.h"
#include "engine/vehicle/VehicleController.h"
#include "game/gameplay/StartAnimation.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/LevelPieces.h"

namespace vorn {

namespace {

VehicleController* PlayerCar(const Vorn_GameController* gc) {
    return gc && gc->activeCar ? gc->activeCar->GetComponent<VehicleController>() : nullptr;
}

}  // namespace

void IntroCue::Start() { StartRoutine(Cue(), "IntroCue"); }

bool IntroCue::Paused() const {
    if (Time::timeScale() == 0) return true;
    const Vorn_GameController* gc = controller.get();
    return gc && gc->gameplay_UI.pausePanel && gc->gameplay_UI.pausePanel->activeSelf();
}

// Compares before it sets, so SetActive is called only on a real change although this runs every
// frame.
void IntroCue::Apply() {
    const bool paused = Paused();
    if (countText && countText->gameObject().activeSelf() != (captionDue_ && !paused))
        countText->gameObject().SetActive(captionDue_ && !paused);
    if (skipButton && skipButton->activeSelf() != (skipDue_ && !paused)) skipButton->SetActive(skipDue_ && !paused);
}

void IntroCue::ShowCaption(bool on) {
    captionDue_ = on;
    Apply();
}

void IntroCue::ShowSkip(bool on) {
    skipDue_ = on;
    Apply();
}

void IntroCue::Update() { Apply(); }

Routine IntroCue::Cue() {
    // Real time, so a time scale of zero can't hold the deadline back. A missing controller ends
    // the wait at once.
    const double giveUp = Time::realtimeSinceStartup() + kLevelWait;
    co_await WaitUntil(
        [this, giveUp] { return !controller || controller->activeCar || Time::realtimeSinceStartup() >= giveUp; });
    StartAnimation* anim = intro.get();
    if (!anim || handedOver_) co_return;
    // Points are looked up from 0 until the first missing number, so numbering must have no gap:
    // 0, 1, 3 gives two points. A list that is already filled stays as it is.
    if (anim->aiSpawnPoints.empty()) {
        for (int i = 0;; ++i) {
            GameObject* point = GameObject::Find(LevelPieces::kSpawnPointPrefix + std::to_string(i));
            if (!point) break;
            anim->aiSpawnPoints.emplace_back(&point->transform());
        }
    }
    if (controller && !anim->VehicleControls) anim->VehicleControls = controller->PlayerControls();
    // Held at the start like the opponents: the keyboard drives even while the controls are hidden.
    if (VehicleController* car = PlayerCar(controller.get())) car->canControl = false;
    PlaceCameras();
    started_ = true;
    ShowSkip(true);
    // Last, because activation starts the timeline: the cameras, spawn points and controls must be
    // in place by then.
    anim->gameObject().SetActive(true);
}

void IntroCue::PlaceCameras() {
    StartAnimation& anim = *intro;
    VehicleController* car = PlayerCar(controller.get());
    glm::vec3 p(0), f(0, 0, 1), r(1, 0, 0);
    if (car) {
        p = car->transform().position();
        f = car->transform().forward();
        f.y = 0;
        // A car pointing straight up or down has almost no heading left once flattened, and
        // normalizing that would give invalid numbers, so +Z stands in.
        f = glm::length(f) > 1e-3f ? glm::normalize(f) : glm::vec3(0, 0, 1);
        r = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f));
    }
    const glm::vec3 up(0, 1, 0);
    // Round the car: its face, its flank, the track from high above, and behind it for the count.
    const glm::vec3 at[] = {p + f * 7.0f + r * 2.0f + up * 1.0f, p + r * 6.0f - f * 1.0f + up * 1.5f,
                            p - f * 10.0f + up * 14.0f, p - f * 8.0f + up * 2.5f};
    // Pairs with `at` by index. For a car at the origin facing +Z, camera 0 stands at (2, 1, 7)
    // and looks at (0, 0.7, 0).
    const glm::vec3 look[] = {p + up * 0.7f, p + up * 0.7f, p + f * 15.0f, p + f * 6.0f + up * 1.0f};
    for (std::size_t i = 0; i < anim._AnimCams.size(); ++i) {
        GameObject* cam = anim._AnimCams[i].get();
        if (!cam) continue;
        // A pose object in the scene wins over the computed one. A camera with neither, index 4 or
        // above, keeps its own place.
        if (GameObject* pose = GameObject::Find(LevelPieces::kIntroCameraPrefix + std::to_string(i))) {
            cam->transform().SetPositionAndRotation(pose->transform().position(), pose->transform().rotation());
        } else if (i < std::size(at)) {
            cam->transform().SetPosition(at[i]);
            cam->transform().LookAt(look[i]);
        }
    }
}

void IntroCue::Count(const char* caption) {
    if (!countText) return;
    countText->text = caption;
    ShowCaption(true);
}

void IntroCue::HandOver() {
    if (handedOver_) return;
    // Set before the rest, so a skip followed by the timeline's last event can't start play twice.
    handedOver_ = true;
    ShowSkip(false);
    if (controller) controller->StartPlaying();
    if (VehicleController* car = PlayerCar(controller.get())) car->canControl = true;
    if (intro) intro->EnableCameras();
    Count("GO!");
    if (countText) StartRoutine(HideGo(), "HideGo");
}

void IntroCue::Skip() {
    if (!started_ || Time::timeScale() == 0) return;
    HandOver();
}

Routine IntroCue::HideGo() {
    // A pause doesn't stop this wait: if it outlasts the wait, the caption is no longer due on
    // resume.
    co_await WaitRealSeconds(kGoShown);
    ShowCaption(false);
}

}  // namespace vorn

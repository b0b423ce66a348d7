/*
 * Keeps one entry per car body touching the pad and speeds those cars up in the physics step. The
 * trigger callbacks count colliders in and out; FixedUpdate works from that list after dropping
 * bodies that no longer exist.
 */
#include "game/gameplay/BoostPad.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleController.h"

namespace vorn {

void BoostPad::OnTriggerEnter(Collider& other) {
    Rigidbody* rb = other.attachedRigidbody();
    // Only cars: a knocked hurdle sliding over the pad keeps its own pace.
    if (!rb || rb->isKinematic || !rb->GetComponent<VehicleController>()) return;
    // A car with several colliders enters once for each; later ones only raise the count, so the
    // push is not doubled and the sound does not restart.
    for (OnPad& p : onPad_)
        if (p.body.get() == rb) {
            ++p.contacts;
            return;
        }
    onPad_.push_back({rb, 1});
    if (AudioSource* s = source.get(); s && sound) s->PlayOneShot(sound);
}

void BoostPad::OnTriggerExit(Collider& other) {
    Rigidbody* rb = other.attachedRigidbody();
    for (OnPad& p : onPad_)
        if (p.body.get() == rb) --p.contacts;
    std::erase_if(onPad_, [](const OnPad& p) { return !p.body || p.contacts <= 0; });
}

void BoostPad::FixedUpdate() {
    std::erase_if(onPad_, [](const OnPad& p) { return !p.body; });
    glm::vec3 ahead = transform().forward();
    auto dt = static_cast<float>(Time::fixedDeltaTime());
    float want = speed / 3.6f;
    for (OnPad& p : onPad_) {
        Rigidbody* rb = p.body.get();
        float now = glm::dot(rb->velocity(), ahead);
        if (now >= want) continue;
        // At the default settings with a 0.02 s step, a car at 41 m/s gains min(1, 0.67) and ends
        // at 41.67.
        float gain = std::min(push * dt, want - now);
        rb->AddForce(ahead * gain, ForceMode::VelocityChange);
    }
}

}  // namespace vorn

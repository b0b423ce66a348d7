// Camera selection and matrices, render settings, renderer materials, particle play state.
#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace vorn {

// ---- render settings ------------------------------------------------------------------------

RenderSettings& RenderSettings::Current() { return Engine::Current().renderSettings; }

// ---- camera ---------------------------------------------------------------------------------

Camera* Camera::main() {
    for (GameObject* o : Engine::Current().world.FindAllWithTag(kMainCameraTag))
        for (Camera* c : o->GetComponents<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Engine::Current().world.FindObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // Lowest depth first; the stable sort keeps cameras of equal depth in the order the world
    // listed them.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

glm::mat4 Camera::ViewMatrix() const {
    // x right, y up, z forward is left-handed: view space keeps z forward.
    const Transform& t = transform();
    glm::vec3 p = t.position();
    return glm::lookAtLH(p, p + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // An aspect that is not finite or not positive, as from a window of zero height, falls back to
    // 16:9. The clip planes are repaired too, so that far lies beyond near: near 0.3 with far 0.1
    // becomes 0.3 and 1.3.
    float a = (std::isfinite(aspect) && aspect > 0) ? aspect : 16.0f / 9.0f;
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    float n = nearClipPlane > 0 ? nearClipPlane : 0.01f;
    float f = farClipPlane > n ? farClipPlane : n + 1;
    return glm::perspectiveLH_NO(glm::radians(fov), a, n, f);
}

// ---- renderer -------------------------------------------------------------------------------

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

std::shared_ptr<Material> Renderer::material() { return ownMaterial(0); }

// Clones a slot's material on the first request and puts the clone in the slot, so edits through
// it leave other users of the shared material alone. Later calls find slot and instance equal and
// return the same clone; a material assigned since then differs and is cloned afresh. Returns null
// for an absent or empty slot, so callers must check.
std::shared_ptr<Material> Renderer::ownMaterial(std::size_t slot) {
    if (slot >= materials.size() || !materials[slot]) {
        Engine::Current().log.Warning("renderer " + name() + " has no material" +
                                      (slot ? " in slot " + std::to_string(slot) : std::string()));
        return nullptr;
    }
    if (instances_.size() < materials.size()) instances_.resize(materials.size());
    if (materials[slot] != instances_[slot]) {
        instances_[slot] = materials[slot]->Clone();
        materials[slot] = instances_[slot];
    }
    return instances_[slot];
}

// ---- particle system ------------------------------------------------------------------------

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // Active descendants, this one first.
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>()) fn(*p);
}

void ParticleSystem::PlaySelf() {
    if (!isActiveAndEnabled()) {
        Engine::Current().log.Warning("particle system " + name() +
                                      ": Play ignored, the system is disabled or inactive");
        return;
    }
    // Resuming leaves time_ and playFrame_ alone, so the cycle carries on from where it was held.
    if (paused_) {
        paused_ = false;
        playing_ = true;
        return;
    }
    // Playing again mid-cycle changes nothing; a restart needs Stop first.
    if (playing_) return;
    if (!(duration > 0))
        Engine::Current().log.Warning("particle system " + name() + ": duration " + std::to_string(duration) +
                                      " is not positive; it ends at once");
    playing_ = true;
    time_ = 0;
    playFrame_ = Engine::Current().time.FrameCount();
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // The clear count stays as it is, so emission ends but living particles are left to age
        // out in the simulator.
        p.playing_ = p.paused_ = false;
        p.time_ = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // playing_ stays true under a pause, and a stopped system cannot become paused.
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { ++p.clearCount_; });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    playing_ = paused_ = false;
    time_ = 0;
}

void ParticleSystem::Update() {
    if (!playing_ || paused_) return;
    Time& t = Engine::Current().time;
    // Time runs from the frame after Play, whichever side of this Update it was called.
    if (t.FrameCount() == playFrame_) return;
    double dt = (useUnscaledTime ? t.UnscaledDeltaTime() : t.DeltaTime()) * std::max(0.0f, simulationSpeed);
    time_ += dt;
    constexpr double kEps = 1e-9;
    // The tolerance ends the cycle on the intended frame when the summed steps land a hair short
    // of the duration.
    if (time_ + kEps < duration) return;
    if (looping && duration > 0) {
        // Overshoot carries into the next cycle: with duration 5, a time of 5.02 becomes 0.02, and
        // a long frame reaching 12 becomes 2.
        time_ = std::fmod(time_, static_cast<double>(duration));
        // A time accepted through the tolerance is still below the duration, so fmod leaves it
        // there; without this reset, time() would report the end of the old cycle for another
        // frame.
        if (duration - time_ < kEps) time_ = 0;
    } else {
        playing_ = false;
        time_ = duration;
    }
}

}  // namespace vorn

/*
 * Builds a see-through double of the car and moves it along a recorded run. Create hangs copies of
 * the car's meshes under one root, so placing the root carries them all. Each LateUpdate takes the
 * time from the recorder and sets the root to the pose At blends for it.
 */
#include "game/gameplay/ReplayGhost.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/ReplayRecorder.h"

namespace vorn {

bool ReplayGhost::Wanted() { return Engine::Current().prefs.GetInt(kSettingKey, 1) != 0; }

ReplayGhost* ReplayGhost::Create(GameObject& car, const ReplayRun& best, ReplayRecorder& clock) {
    if (best.poses.empty()) return nullptr;
    GameObject& root = GameObject::Create("ReplayGhost");
    // The car's meshes where they sit on the car, each with see-through copies of its materials.
    glm::mat4 toCar = glm::inverse(car.transform().localToWorldMatrix());
    for (MeshRenderer* r : car.GetComponentsInChildren<MeshRenderer>()) {
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        GameObject& part = GameObject::Create("ReplayGhostPart", &root.transform());
        // The part's place relative to the car becomes its local place under the root, so recorded
        // car poses fit the root unchanged.
        glm::mat4 local = toCar * r->transform().localToWorldMatrix();
        part.transform().SetLocalPosition(glm::vec3(local[3]));
        glm::mat3 axes(local);
        // The column lengths are the scale; they are divided out because quat_cast needs a pure
        // rotation.
        glm::vec3 scale(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
        for (int k = 0; k < 3; ++k)
            if (scale[k] > 0) axes[k] /= scale[k];
        part.transform().SetLocalRotation(glm::quat_cast(axes));
        part.transform().SetLocalScale(scale);
        part.AddComponent<MeshFilter>()->sharedMesh = filter->sharedMesh;
        auto* drawn = part.AddComponent<MeshRenderer>();
        drawn->castShadows = false;
        for (const auto& m : r->materials) {
            // A copy per slot keeps the tint off the car's own materials; an empty slot still gets
            // one, so the slots stay in order.
            auto see = std::make_shared<Material>(m ? *m : Material("Ghost"));
            see->color = glm::vec4(0.75f, 0.9f, 1.0f, kAlpha);
            drawn->materials.push_back(std::move(see));
        }
    }
    auto* ghost = root.AddComponent<ReplayGhost>();
    ghost->poses = best.poses;
    ghost->clock = &clock;
    // Placed at once, so it does not stand at the origin until its first LateUpdate.
    ReplayPose first = ghost->At(0);
    root.transform().SetPosition(first.position);
    root.transform().SetRotation(first.rotation);
    return ghost;
}

ReplayPose ReplayGhost::At(double seconds) const {
    if (poses.empty()) return {};
    double at = std::max(0.0, seconds) / ReplayRun::kPoseEvery;
    auto i = static_cast<std::size_t>(std::floor(at));
    // Also covers a single pose. With three poses, at = 1.25 blends a quarter of the way from pose
    // 1 to pose 2; from 2 on, the last is held.
    if (i + 1 >= poses.size()) return poses.back();
    float f = static_cast<float>(at - static_cast<double>(i));
    ReplayPose p;
    p.position = glm::mix(poses[i].position, poses[i + 1].position, f);
    p.rotation = glm::slerp(poses[i].rotation, poses[i + 1].rotation, f);
    return p;
}

void ReplayGhost::LateUpdate() {
    ReplayRecorder* c = clock.get();
    if (!c) return;
    ReplayPose p = At(c->sinceHandOver());
    transform().SetPosition(p.position);
    transform().SetRotation(p.rotation);
}

}  // namespace vorn

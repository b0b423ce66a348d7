#include "game/scenes/GameplayLook.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleStyle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyMood.h"
#include "engine/render/SkyMoodFollower.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/presentation/SoundManager.h"
#include "game/scenes/Content.h"
#include "game/scenes/SceneSounds.h"

namespace vorn::GameplayLook {

namespace {
// The race music's source volume; the music group's gain sets it against the rest.
constexpr float kRaceMusicVolume = 0.35f;
}  // namespace

std::vector<std::shared_ptr<Material>> Skies() {
    std::vector<std::shared_ptr<Material>> skies;
    for (int i = 0; i < 4; ++i) skies.push_back(SkyMood::MakeSky(i));
    return skies;
}

glm::vec4 VehicleColor(int n) {
    static const glm::vec4 kRed{0.9f, 0.14f, 0.1f, 1};
    auto json = Content::ReadJson("vehicles.json");
    if (!json || !json->contains("vehicles") || !(*json)["vehicles"].is_array()) return kRed;
    const auto& list = (*json)["vehicles"];
    if (n < 0 || static_cast<std::size_t>(n) >= list.size()) return kRed;
    const auto& entry = list[static_cast<std::size_t>(n)];
    const auto c = entry.is_object() ? entry.value("color", nlohmann::json()) : nlohmann::json();
    if (!c.is_array() || c.size() != 4) return kRed;
    for (const auto& v : c)
        if (!v.is_number()) return kRed;
    return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
}

// Replaces the object's local rotation but leaves its position alone, so the caller may place the
// flame before or after this call. The end colour has alpha 0, so particles fade out instead of
// popping away.
void NitroFlame(GameObject& flame) {
    flame.transform().SetLocalEulerAngles({0, 180, 0});
    auto* style = flame.AddComponent<ParticleStyle>();
    style->rate = 220;
    style->lifetime = 0.28f;
    style->speed = 7;
    style->spread = 8;
    style->startSize = 0.55f;
    style->endSize = 0.1f;
    style->startColor = {0.5f, 0.7f, 1.0f, 0.9f};
    style->endColor = {1.0f, 0.45f, 0.1f, 0.0f};
    style->additive = true;
    style->localSpace = true;
    flame.AddComponent<ParticleSystem>();
    flame.SetActive(false);
}

void Dress(Vorn_GameController& gc, GameObject& cam) {
    GameObject::Create("SkyMood").AddComponent<SkyMoodFollower>()->sun = gc.directionalLight;

    // The camera follows the player's car; a scene that brings its own rig keeps it.
    if (!cam.GetComponentInParent<ChaseCamera>()) {
        GameObject& rig = GameObject::Create("ChaseCameraRig");
        GameObject& pivot = GameObject::Create("Pivot", &rig.transform());
        cam.transform().SetParent(&pivot.transform(), false);
        cam.transform().SetLocalPosition(glm::vec3(0));
        cam.transform().SetLocalEulerAngles(glm::vec3(0));
        rig.AddComponent<ChaseCamera>();
    }
    if (Camera* c = cam.GetComponent<Camera>()) c->farClipPlane = std::max(c->farClipPlane, 1500.0f);

    SceneSounds::Fill(gc.soundProps);
    // A scene that brings its own manager keeps it. Only this scene counts: on a retry the
    // scene being left is still loaded while this one is built, and its manager goes with it.
    auto managers = FindObjectsOfType<SoundManager>(true);
    bool own = std::any_of(managers.begin(), managers.end(),
                           [&](SoundManager* m) { return m->gameObject().scene() == cam.scene(); });
    if (!own) {
        auto* music = GameObject::Create("SoundManager").AddComponent<SoundManager>();
        if (auto clip = SceneSounds::Clip("music_race")) music->backgroundMusic.push_back(clip);
        music->musicVolume = kRaceMusicVolume;
    }
}

}  // namespace vorn::GameplayLook
